#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/images/image_path_generators.h"

class QImage;
class TImageFileChanges;
class TQorImageUtils;

enum class TQorImageFileFormat { Bitmap, Jpeg };

// How AssignImageFile takes a file into the image folders; any other value
// copies.
enum TQorImageAttachMode : int { iamCopy = 0, iamMove = 1, iamLink = 2 };

// Called with the full name of a file already in the target folder when a
// moved file has the same name.
using TQorFileExistsEvent = std::function<void(TQorImageUtils& sender, const std::string& fullFileName)>;

// Parcel images and attached documents in the shared image folders: which
// files are images, which attachments are refused, numbered names for new
// files, and copying, moving or linking files when they are attached. Every
// step that picks a number and writes the file runs under the image lock, so
// two workstations sharing the folder never pick the same number. Folders end
// in "/"; names answered relative to the image folder are taken below it.
class TQorImageUtils {
 public:
  TQorImageUtils(const std::string& imagePath, const std::string& securedImagePath);
  virtual ~TQorImageUtils();
  TQorImageUtils(const TQorImageUtils&) = delete;
  TQorImageUtils& operator=(const TQorImageUtils&) = delete;

  const std::string& ImagePath() const { return imagePath_; }
  const std::string& SecuredImagePath() const { return securedImagePath_; }
  // The full name of the last picture saved by AutosaveImage or AutosaveImageToTemp.
  const std::string& LastSavedFile() const { return lastSavedFile_; }

  TQorFileExistsEvent OnFileExists;
  // When true, the secured folder is the image folder.
  bool UseSecuredImagePath = false;
  // When set, the files this utility writes are recorded there and the
  // sources it would delete after a move or a copy between the folders are
  // recorded instead of deleted (the owner's edit decides their fate).
  TImageFileChanges* DeferredChanges = nullptr;

  // Take ownership of Generator, in place of the one held.
  void SetImageRelativeFilePathGenerator(std::unique_ptr<TQorImageRelativeFilePathGenerator> generator);
  void SetImageMoveFilePathGenerator(std::unique_ptr<TQorImageMoveFilePathGenerator> generator);

  // SecuredImagePath when UseSecuredImagePath, otherwise ImagePath.
  std::string ImageDirIs() const;

  // ".JPG" and ".BMP" files, in any case (".jpeg" is a document).
  static bool IsImage(const std::string& fileName);
  // Bitmap for ".BMP", JPEG for ".JPG" and ".JPEG", in any case; any other
  // extension raises EQorFileError.
  static TQorImageFileFormat GetFileFormat(const std::string& fileName);
  // False for a full path (one beginning with "/").
  static bool IsRelativePath(const std::string& path);
  // True when Folder is a full path to an existing folder.
  static bool IsValidImageFolder(const std::string& folder);
  // Raises EQorFileError "For security reasons, executable files may not be
  // attached" for programs: ".EXE", ".BAT", ".COM", ".CMD", ".SH", ".DESKTOP"
  // and ".RUN" files in any case, and files marked executable.
  static void ValidateAttachmentType(const std::string& fileName);

  // FileName less the image folder when it begins with it, otherwise unchanged.
  std::string FileNameWithoutDefaultImagePath(const std::string& fileName) const;
  // Creates the image folder when it is missing; raises EQorFileError when
  // that cannot be done.
  void DoImagePathsExist() const;

  // The next numbered name in Folder: "8.jpg" (or ".bmp") ...
  virtual std::string GetNewFileName(const std::string& folder, bool isBitmap);
  // ... or the number with the extension of FileName as it is written.
  virtual std::string GetNewDocumentName(const std::string& folder, const std::string& fileName);

  // Saves Picture under the next number in the copy sub-folder of the image
  // folder, as a bitmap or as a JPEG of quality 100. FileName is answered
  // relative to the image folder.
  virtual void AutosaveImage(const QImage& picture, bool isBitmap, std::string& fileName);
  // Saves Picture as a new "scan_" file in the temporary folder; FileName is
  // its full name.
  virtual void AutosaveImageToTemp(const QImage& picture, bool isBitmap, std::string& fileName);

  // Copy FileName under the next number into the copy sub-folder of the image
  // folder; NewName is the copy's name relative to the image folder. A copy
  // that fails (a file of that number appeared meanwhile, the disk is full)
  // raises EQorFileError, leaves no partial file and answers nothing.
  virtual void CopyFileAndReturnNewFileName(const std::string& fileName, std::string& newName);
  virtual void CopyDocumentAndReturnNewDocumentName(const std::string& fileName, std::string& newName);
  // Copies FileName, under its own name, into the move folder. A file of that
  // name already there is never replaced: OnFileExists is told of it and the
  // copy gets the next number instead. Copied tells whether FileName may now
  // be deleted: false when the move folder already holds that very file.
  virtual void CopyFileorDocumentToImageDirectory(const std::string& fileName, std::string& newName, bool& copied);

  // Attaches FileName by Mode and answers the name to store: the file's own
  // name when linked, otherwise the name below the image folder. A file already
  // stored under StoredName in the right folder is left as it is.
  void AssignImageFile(const std::string& fileName, std::string& storedName, int mode);

 private:
  // The folder below the image folder for Sub, created with its parents.
  std::string PrepareImageSubFolder(const std::string& sub) const;
  void CopyNumbered(const std::string& fileName, std::string& newName,
                    const std::function<std::string(const std::string& folder)>& newFileName);
  void SavePicture(const QImage& picture, bool isBitmap, const std::string& fullName);
  void FileWritten(const std::string& fullName);
  void RemoveSource(const std::string& fileName);

  std::string imagePath_;
  std::string securedImagePath_;
  std::string lastSavedFile_;
  std::unique_ptr<TQorImageRelativeFilePathGenerator> copyGenerator_;
  std::unique_ptr<TQorImageMoveFilePathGenerator> moveGenerator_;
};
