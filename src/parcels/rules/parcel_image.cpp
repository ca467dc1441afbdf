/*
 * Decides where a parcel's image files are placed and keeps the resulting name in the row.
 * AssignImageFile sets up a TQorImageUtils from the system options, installs the two parcel
 * generators and lets it place the file. Both generators ask ParcelImageSubFolder and fall back to
 * their base class when it has no folder to offer. GetImageFile goes the other way, from the
 * stored name to a path.
 */
#include "parcels/rules/parcel_image.h"

#include <algorithm>

#include "foundation/services/logging/trace.h"
#include "ground/values/qor_strings_flags.h"
#include "ground/values/qor_sys_utils.h"
#include "ground/values/text_basics.h"
#include "data/storage/storage.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"

std::string StoredImageName(const std::string& name) {
  std::string stored = name;
  std::replace(stored.begin(), stored.end(), '\\', '/');
  return stored;
}

std::string ParcelImageSubFolder(const std::string& parcelNbr) {
  // Trimmed again after the conversion, so that a number of which only blanks are left counts as
  // empty.
  const std::string cleaned = Trim(ConvertToValidPathName(Trim(parcelNbr)));
  if (cleaned.empty() || cleaned == "." || cleaned == "..") return "";
  return "parcels/" + cleaned + "/";
}

std::string TVNSParcelImageCopyRelativeFilePathGenerator::Execute() {
  const std::string sub = ParcelImageSubFolder(FParcelNbr);
  return sub.empty() ? TQorImageRelativeFilePathGenerator::Execute() : sub;
}

std::string TVNSParcelImageMoveFilePathGenerator::Execute() {
  const std::string sub = ParcelImageSubFolder(FParcelNbr);
  return sub.empty() ? TQorImageMoveFilePathGenerator::Execute() : sub;
}

void ConfigureParcelImageUtils(TQorImageUtils& utils, const std::string& parcelNbr) {
  utils.SetImageRelativeFilePathGenerator(std::make_unique<TVNSParcelImageCopyRelativeFilePathGenerator>(parcelNbr));
  utils.SetImageMoveFilePathGenerator(std::make_unique<TVNSParcelImageMoveFilePathGenerator>(utils, parcelNbr));
}

std::string TTblParcelImage::GetImageFile() const {
  const std::string name = StoredImageName(GetImagefilename());
  // Empty names and full paths return before the system options are read.
  if (name.empty() || !TQorImageUtils::IsRelativePath(name)) return name;
  return TCachedSysOption().GetSysImagePath() + name;
}

bool TTblParcelImage::GetIsSecureYnBool() const { return StrYNToBoolean(GetIssecureyn()); }

void TTblParcelImage::SetIsSecureYnBool(bool value) { SetIssecureyn(value ? "Y" : "N"); }

void TTblParcelImage::AssignImageFile(const std::string& fileName) {
  TCachedSysOption options;
  TQorImageUtils utils(options.GetSysImagePath(), options.GetSysSecuredImagePath());
  utils.OnFileExists = OnFileExists;
  utils.DeferredChanges = FileChanges;
  // The secure flag and the parcel number are read now, so both must be set on the row before this
  // call.
  utils.UseSecuredImagePath = GetIsSecureYnBool();
  ConfigureParcelImageUtils(utils, GetParcelnbr());
  const int mode =
      TQorImageUtils::IsImage(fileName) ? options.GetCopyModeForImages() : options.GetCopyModeForDocuments();
  std::string stored = StoredImageName(GetImagefilename());
  Trace("Old Name = " + stored);
  // `stored` goes in as the old name and comes back as the new one, which is then written to the
  // row.
  utils.AssignImageFile(fileName, stored, mode);
  SetImagefilename(stored);
  Trace("New Name = " + GetImageFile());
}

void RegisterParcelImageRowClass(TStorage& storage) { storage.ParcelimageClass = RowClass<TTblParcelImage>(); }
