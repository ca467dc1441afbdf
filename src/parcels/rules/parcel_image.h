#pragma once

#include <string>

#include "data/models/rows/parcelimages.h"
#include "platform/images/image_path_generators.h"
#include "platform/images/image_utils.h"

class TImageFileChanges;
class TStorage;

// Stored names may have been written with "\": read as "/". A name beginning
// with "/" is a full path; any other is taken below its image folder.
std::string StoredImageName(const std::string& name);

// "parcels/<parcel number without the characters files may not have>/"; the
// empty text when nothing, ".", or ".." is left of it, so that no parcel
// number names a folder outside the image folder.
std::string ParcelImageSubFolder(const std::string& parcelNbr);

// Copied files of a parcel go to its sub-folder, or to today's dated one.
class TVNSParcelImageCopyRelativeFilePathGenerator : public TQorImageRelativeFilePathGenerator {
 public:
  explicit TVNSParcelImageCopyRelativeFilePathGenerator(std::string parcelNbr) : FParcelNbr(std::move(parcelNbr)) {}
  std::string Execute() override;

 private:
  std::string FParcelNbr;
};

// Moved files of a parcel go to its sub-folder, or to the image folder itself.
class TVNSParcelImageMoveFilePathGenerator : public TQorImageMoveFilePathGenerator {
 public:
  TVNSParcelImageMoveFilePathGenerator(const TQorImageUtils& utils, std::string parcelNbr)
      : TQorImageMoveFilePathGenerator(utils), FParcelNbr(std::move(parcelNbr)) {}
  std::string Execute() override;

 private:
  std::string FParcelNbr;
};

// Installs the two parcel generators on Utils.
void ConfigureParcelImageUtils(TQorImageUtils& utils, const std::string& parcelNbr);

// A PARCELIMAGES row: a picture or document of a parcel, its file kept in the
// image folder (or the secured one for a secure row).
class TTblParcelImage : public TCustomParcelimage {
 public:
  // "" for no file, a full path as it is, otherwise the image folder in front.
  std::string GetImageFile() const;
  void SetImageFile(const std::string& value) { SetImagefilename(value); }
  bool GetIsSecureYnBool() const;
  void SetIsSecureYnBool(bool value);

  // Told of a moved file whose name is already taken in the target folder.
  TQorFileExistsEvent OnFileExists;
  // When set, the files placed and the sources moved are left to the edit.
  TImageFileChanges* FileChanges = nullptr;

  // Places FileName into the image folders by the copy mode of images or of
  // documents (copy, move or link) and stores the name answered.
  void AssignImageFile(const std::string& fileName);
};

// PARCELIMAGES rows are TTblParcelImage rows.
void RegisterParcelImageRowClass(TStorage& storage);
