/*
 * Names the folders image files go to: the local date for copies, and for moves the owner's image
 * folder, asked anew at each call.
 */
#include "platform/images/image_path_generators.h"

#include "foundation/services/files/local_clock.h"
#include "ground/values/tdatetime.h"
#include "platform/images/image_utils.h"

std::string TQorImageRelativeFilePathGenerator::Execute() {
  const DateParts today = DecodeDate(foundation_clock::LocalNow());
  return std::to_string(today.year) + "/" + std::to_string(today.month) + "/" + std::to_string(today.day) + "/";
}

std::string TQorImageMoveFilePathGenerator::Execute() {
  return utils_.ImageDirIs();
}
