#pragma once

#include <QIODevice>
#include <string>
#include <string_view>

namespace report {

// A staged file open for writing. The first failed write is kept and every
// later write refused, so that a writer that ignores its errors (a PDF or
// image writer) cannot hide them from the device that publishes the file.
class StagedOutput : public QIODevice {
 public:
  // Opens StagedName, empty, for the file Path; raises DeviceError.
  StagedOutput(std::string path, const std::string& stagedName);
  ~StagedOutput() override;

  const std::string& path() const { return path_; }
  void put(std::string_view bytes);
  // Writes what is buffered and closes the file; the outcome stays in failure().
  void close() override;
  // Empty when every byte reached the file, else why not.
  std::string failure() const;
  bool isSequential() const override { return true; }

 protected:
  qint64 readData(char* data, qint64 maxSize) override;
  qint64 writeData(const char* data, qint64 size) override;

 private:
  void flushBuffer();

  std::string path_;
  int fd_ = -1;
  std::string buffer_;
  int error_ = 0;
};

}  // namespace report
