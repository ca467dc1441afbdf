#pragma once

#include <string>

class TQorImageUtils;

// Answers the sub-folder of the image folder, with a trailing "/", that
// copied files go to. This one answers today's date as "year/month/day/"
// without leading zeros (2024/1/5/).
class TQorImageRelativeFilePathGenerator {
 public:
  virtual ~TQorImageRelativeFilePathGenerator() = default;
  virtual std::string Execute();
};

// Answers the folder that moved files go to: an absolute folder, or one taken
// below the image folder. This one answers the image folder of its owner.
class TQorImageMoveFilePathGenerator {
 public:
  explicit TQorImageMoveFilePathGenerator(const TQorImageUtils& utils) : utils_(utils) {}
  virtual ~TQorImageMoveFilePathGenerator() = default;
  virtual std::string Execute();

 protected:
  const TQorImageUtils& Utils() const { return utils_; }

 private:
  const TQorImageUtils& utils_;
};
