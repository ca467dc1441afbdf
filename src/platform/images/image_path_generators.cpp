#include "platform/images/image_path_generators.h"

#include <ctime>

#include "platform/images/image_utils.h"

std::string TQorImageRelativeFilePathGenerator::Execute() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return std::to_string(local.tm_year + 1900) + "/" + std::to_string(local.tm_mon + 1) + "/" +
         std::to_string(local.tm_mday) + "/";
}

std::string TQorImageMoveFilePathGenerator::Execute() {
  return utils_.ImageDirIs();
}
