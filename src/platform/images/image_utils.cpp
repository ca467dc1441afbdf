/*
 * Stores pictures, images and documents in an image folder and hands back the name to keep for
 * them. Saving and copying follow one path: under the image lock a generator gives the sub-folder,
 * PrepareImageSubFolder checks and creates it, a numbered name is chosen, the file is written and
 * FileWritten reports it. AssignImageFile sits on top and decides between linking, moving and
 * copying. UseSecuredImagePath selects which of two root folders all of this works on, and
 * DeferredChanges, when set, collects the placed files and the sources to delete until the edit
 * ends.
 */
#include "platform/images/image_utils.h"

#include <sys/stat.h>

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <algorithm>
#include <array>
#include <filesystem>

#include "foundation/services/files/file_errors.h"
#include "foundation/services/files/file_names.h"
#include "foundation/services/files/file_system.h"
#include "ground/values/text_basics.h"
#include "platform/images/image_file_changes.h"
#include "platform/images/image_lock.h"
#include "platform/images/new_files.h"
#include "platform/images/numbered_file_names.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kImagePathMissing =
    "The default image path was not found, and could not be automatically created.  Please check that the "
    "default image path is configured to a legal path in setup and that you have appropriate network rights to "
    "create the path if it does not exist.";

// Folder with a trailing "/"; an empty folder (none configured) stays empty.
std::string WithTrailingSlash(const std::string& folder) {
  // Adding the slash to an empty folder would turn "not configured" into "/", the root of the file
  // system.
  return folder.empty() || folder.back() == '/' ? folder : folder + "/";
}

// Whether Part occurs in Text; an empty Part occurs nowhere.
bool Contains(const std::string& text, const std::string& part) {
  // Searching for an empty text succeeds at position 0, so without the first test an unconfigured
  // secured folder would seem to contain every file.
  return !part.empty() && text.find(part) != std::string::npos;
}

bool IsExecutableFile(const std::string& fileName) {
  struct stat info {};
  // One execute bit is enough, whether for owner, group or others. Folders, and names that cannot
  // be looked up, answer false.
  return stat(fileName.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH));
}

// A folder below the image folder must stay below it.
void CheckStaysBelowImageFolder(const std::string& sub) {
  // Whole path parts are compared: "a..b" passes, while "a/../b" is refused even though it would
  // end up below the folder.
  for (const auto& part : fs::path(sub)) {
    if (part == "..") {
      throw EQorFileError("The image sub-folder \"" + sub + "\" does not lie below the image folder.");
    }
  }
}

// The folder with its links followed, without a trailing separator.
fs::path ResolvedFolder(const std::string& folder, std::error_code& error) {
  // The weak form also accepts a path whose last folders do not exist yet, which the check before
  // creation needs.
  fs::path resolved = fs::weakly_canonical(folder, error);
  // A trailing "/" counts as an empty last part, which would spoil the part-by-part comparison in
  // CheckResolvesBelow.
  if (!resolved.has_filename()) resolved = resolved.parent_path();
  return resolved;
}

// Folder, its links followed, lies in or below ImageFolder (links followed too).
void CheckResolvesBelow(const std::string& imageFolder, const std::string& folder, const std::string& sub) {
  std::error_code error;
  const fs::path root = ResolvedFolder(imageFolder, error);
  const fs::path target = error ? fs::path() : ResolvedFolder(folder, error);
  // The target lies in or below the root when the comparison uses up all parts of the root. With
  // root /img, /img/2024 passes and /images fails, because parts are compared and not characters.
  // A path that cannot be resolved is refused as well.
  if (error || std::mismatch(root.begin(), root.end(), target.begin(), target.end()).first != root.end())
    throw EQorFileError("The image sub-folder \"" + sub + "\" does not lie below the image folder.");
}

void CreateFolder(const std::string& folder) {
  if (!ForceDirectories(folder)) throw EQorFileError("Unable to create directory " + folder + ".");
}

}  // namespace

TQorImageUtils::TQorImageUtils(const std::string& imagePath, const std::string& securedImagePath)
    : imagePath_(WithTrailingSlash(imagePath)),
      securedImagePath_(WithTrailingSlash(securedImagePath)),
      copyGenerator_(std::make_unique<TQorImageRelativeFilePathGenerator>()),
      moveGenerator_(std::make_unique<TQorImageMoveFilePathGenerator>(*this)) {}

TQorImageUtils::~TQorImageUtils() = default;

void TQorImageUtils::SetImageRelativeFilePathGenerator(std::unique_ptr<TQorImageRelativeFilePathGenerator> generator) {
  copyGenerator_ = std::move(generator);
}

void TQorImageUtils::SetImageMoveFilePathGenerator(std::unique_ptr<TQorImageMoveFilePathGenerator> generator) {
  moveGenerator_ = std::move(generator);
}

std::string TQorImageUtils::ImageDirIs() const {
  return UseSecuredImagePath ? securedImagePath_ : imagePath_;
}

bool TQorImageUtils::IsImage(const std::string& fileName) {
  const std::string extension = UpperCase(ExtractFileExt(fileName));
  // A .jpeg file does not count here, so AssignImageFile copies it as a document that keeps its
  // own extension.
  return extension == ".JPG" || extension == ".BMP";
}

TQorImageFileFormat TQorImageUtils::GetFileFormat(const std::string& fileName) {
  const std::string extension = ExtractFileExt(fileName);
  const std::string upper = UpperCase(extension);
  if (upper == ".BMP") return TQorImageFileFormat::Bitmap;
  if (upper == ".JPG" || upper == ".JPEG") return TQorImageFileFormat::Jpeg;
  throw EQorFileError("Cannot use image with this file extension, only JPG and BMP are supported.  File extension: " +
                      extension);
}

bool TQorImageUtils::IsRelativePath(const std::string& path) {
  return !path.starts_with('/');
}

bool TQorImageUtils::IsValidImageFolder(const std::string& folder) {
  return !IsRelativePath(folder) && DirectoryExists(folder);
}

void TQorImageUtils::ValidateAttachmentType(const std::string& fileName) {
  // Programs of Windows and of this system.
  static constexpr std::array<const char*, 7> kProgramExtensions{".EXE", ".BAT",     ".COM", ".CMD",
                                                                 ".SH",  ".DESKTOP", ".RUN"};
  const std::string extension = UpperCase(ExtractFileExt(fileName));
  // The two tests complement each other: the execute bit finds a script without an extension, the
  // extension a Windows program that carries no such bit.
  bool refused = IsExecutableFile(fileName);
  for (const char* program : kProgramExtensions) refused = refused || extension == program;
  if (refused) throw EQorFileError("For security reasons, executable files may not be attached");
}

std::string TQorImageUtils::FileNameWithoutDefaultImagePath(const std::string& fileName) const {
  const std::string folder = ImageDirIs();
  // The folder ends in "/", so only whole folder names match: with "/img/", "/img/2024/1/5/7.jpg"
  // becomes "2024/1/5/7.jpg", while "/img2/7.jpg" comes back whole.
  if (!folder.empty() && fileName.starts_with(folder)) return fileName.substr(folder.size());
  return fileName;
}

// Creates the folder when it is missing, and throws only when that fails too.
void TQorImageUtils::DoImagePathsExist() const {
  const std::string folder = ImageDirIs();
  if (DirectoryExists(folder)) return;
  if (!ForceDirectories(folder)) throw EQorFileError(kImagePathMissing);
}

std::string TQorImageUtils::GetNewFileName(const std::string& folder, bool isBitmap) {
  return NextNumberedFileName(folder, isBitmap ? ".bmp" : ".jpg");
}

std::string TQorImageUtils::GetNewDocumentName(const std::string& folder, const std::string& fileName) {
  return NextNumberedFileName(folder, ExtractFileExt(fileName));
}

// Returns the full folder with its trailing "/", so callers can append a file name directly.
std::string TQorImageUtils::PrepareImageSubFolder(const std::string& sub) const {
  CheckStaysBelowImageFolder(sub);
  const std::string folder = WithTrailingSlash(ImageDirIs() + sub);
  // A link among the sub-folders must not lead out of the image folder:
  // checked before anything is created, and again once the folder is there.
  CheckResolvesBelow(ImageDirIs(), folder, sub);
  CreateFolder(folder);
  CheckResolvesBelow(ImageDirIs(), folder, sub);
  return folder;
}

void TQorImageUtils::SavePicture(const QImage& picture, bool isBitmap, const std::string& fullName) {
  // The picture is encoded in memory first, so a failed encoding leaves no half-written file in
  // the folder.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, isBitmap ? "bmp" : "jpeg");
  if (!isBitmap) writer.setQuality(100);
  if (!writer.write(picture)) {
    throw EQorFileError("Unable to save the picture as \"" + fullName + "\". " +
                        writer.errorString().toLatin1().toStdString());
  }
  WriteNewFile(fullName, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
  lastSavedFile_ = fullName;
}

// Must follow each write into the image folder; a file not recorded here would survive a cancelled
// edit.
void TQorImageUtils::FileWritten(const std::string& fullName) {
  if (DeferredChanges) DeferredChanges->FilePlaced(fullName);
}

void TQorImageUtils::RemoveSource(const std::string& fileName) {
  // A deferred source stays on disk until the changes are applied, so a cancelled edit still has
  // it. Without deferral it goes at once, and a failed removal is ignored because the new file is
  // already in place.
  if (DeferredChanges) {
    DeferredChanges->SourceMoved(fileName);
    return;
  }
  std::error_code error;
  fs::remove(fileName, error);
}

void TQorImageUtils::AutosaveImage(const QImage& picture, bool isBitmap, std::string& fileName) {
  // The lock spans choosing the number and writing the file; otherwise two programs could choose
  // the same number. The caller's fileName is set last, so a failure leaves it as it was.
  RunUnderImageLock(ImageDirIs(), [&] {
    const std::string sub = copyGenerator_->Execute();
    const std::string folder = PrepareImageSubFolder(sub);
    const std::string name = GetNewFileName(folder, isBitmap);
    SavePicture(picture, isBitmap, folder + name);
    FileWritten(folder + name);
    fileName = sub + name;
  });
}

// Works outside the image folder, hence without the lock and without recording the file. The
// caller gets the full path: a temporary /tmp/abc.tmp yields /tmp/scan_abc.jpg.
void TQorImageUtils::AutosaveImageToTemp(const QImage& picture, bool isBitmap, std::string& fileName) {
  const std::string temporary = WindowsTempFile();
  const std::string name =
      ChangeFileExt(ExtractFilePath(temporary) + "scan_" + ExtractFileName(temporary), isBitmap ? ".bmp" : ".jpg");
  SavePicture(picture, isBitmap, name);
  fileName = name;
}

// Common body of the image and document copies. The callback runs with the lock held and the
// folder already created, so it can number against the files there; if it throws, nothing has been
// copied and newName is unchanged.
void TQorImageUtils::CopyNumbered(const std::string& fileName, std::string& newName,
                                  const std::function<std::string(const std::string& folder)>& newFileName) {
  DoImagePathsExist();
  RunUnderImageLock(ImageDirIs(), [&] {
    const std::string sub = copyGenerator_->Execute();
    const std::string folder = PrepareImageSubFolder(sub);
    const std::string name = newFileName(folder);
    CopyToNewFile(fileName, folder + name);
    FileWritten(folder + name);
    newName = sub + name;
  });
}

void TQorImageUtils::CopyFileAndReturnNewFileName(const std::string& fileName, std::string& newName) {
  CopyNumbered(fileName, newName, [&](const std::string& folder) {
    // The source's extension only selects the new one; other extensions than those GetFileFormat
    // knows throw here, before the copy.
    return GetNewFileName(folder, GetFileFormat(fileName) == TQorImageFileFormat::Bitmap);
  });
}

void TQorImageUtils::CopyDocumentAndReturnNewDocumentName(const std::string& fileName, std::string& newName) {
  CopyNumbered(fileName, newName, [&](const std::string& folder) { return GetNewDocumentName(folder, fileName); });
}

void TQorImageUtils::CopyFileorDocumentToImageDirectory(const std::string& fileName, std::string& newName,
                                                        bool& copied) {
  copied = true;
  DoImagePathsExist();
  RunUnderImageLock(ImageDirIs(), [&] {
    // The generator may answer an absolute folder, which is used as it stands, or one below the
    // image folder. The stored name keeps that form: the default generator with "/img/" stores
    // a.pdf as "/img/a.pdf", not "a.pdf".
    const std::string sub = WithTrailingSlash(moveGenerator_->Execute());
    std::string target = sub;
    if (IsRelativePath(sub)) {
      target = PrepareImageSubFolder(sub);
    } else {
      CreateFolder(target);
    }
    std::string name = ExtractFileName(fileName);
    // Such a name would make the target a folder instead of a file.
    if (name.empty() || name == "." || name == "..") throw EQorFileError("\"" + fileName + "\" is no file to move.");
    std::error_code error;
    if (fs::exists(target + name, error)) {
      // This compares the files themselves, not their names, so a source reached through a link or
      // another spelling is recognised too.
      if (fs::equivalent(fileName, target + name, error)) {
        // The file is there already: nothing to copy, and it must stay.
        copied = false;
        newName = sub + name;
        return;
      }
      // The handler is only told of the clash and cannot choose the name. Unless it throws, the
      // file gets a numbered name with the same extension and the existing file is kept.
      if (OnFileExists) OnFileExists(*this, target + name);
      name = GetNewDocumentName(target, name);
    }
    CopyToNewFile(fileName, target + name);
    FileWritten(target + name);
    // AssignImageFile deletes the source on the strength of this flag, so the disk is asked again.
    copied = fs::exists(target + name, error);
    newName = sub + name;
  });
}

void TQorImageUtils::AssignImageFile(const std::string& fileName, std::string& storedName, int mode) {
  const bool inSecuredFolder = Contains(fileName, securedImagePath_);
  // A secured image taken from outside the secured folder, or a public one
  // taken from inside it, crosses between the folders.
  const bool crossesFolders = UseSecuredImagePath ? !inSecuredFolder : inSecuredFolder;
  // Choosing the stored file again needs no work: with "/img/" as folder, "/img/2024/1/5/7.jpg"
  // matches the stored "2024/1/5/7.jpg". A file that crosses between the folders is taken even
  // then.
  const bool mustTake = FileNameWithoutDefaultImagePath(fileName) != storedName || crossesFolders;
  switch (mode) {
    case iamLink:
      storedName = fileName;
      return;
    case iamMove:
      if (mustTake) {
        bool copied = false;
        CopyFileorDocumentToImageDirectory(fileName, storedName, copied);
        // When source and target are one file, removing the source would lose the only copy.
        if (copied) RemoveSource(fileName);
      }
      return;
    default:
      if (!mustTake) return;
      if (IsImage(fileName)) {
        CopyFileAndReturnNewFileName(fileName, storedName);
      } else {
        CopyDocumentAndReturnNewDocumentName(fileName, storedName);
      }
      // A copy normally leaves its source alone, but a file that changes folders must not remain
      // in the old one as well. A failed copy throws before this, so the source survives.
      if (crossesFolders) RemoveSource(fileName);
      return;
  }
}
