#pragma once

#include <string>
#include <utility>
#include <vector>

// The files of one export run, written under temporary names in their
// folder and put in place together: a run that fails part way leaves the
// files of the previous run as they were and no temporary file behind.
class TWebExportFileSet {
 public:
  explicit TWebExportFileSet(std::string folder);
  // Removes the temporary files of a set that was not committed.
  ~TWebExportFileSet();
  TWebExportFileSet(const TWebExportFileSet&) = delete;
  TWebExportFileSet& operator=(const TWebExportFileSet&) = delete;

  // A new, empty temporary file in the folder for the file Name; its name.
  // Raises EQorFileError when none can be made.
  std::string Stage(const std::string& name);
  // Renames the temporary files to their names, in the order staged.
  // Raises EQorFileError naming the file whose rename failed.
  void CommitAll();

 private:
  void RemoveStaged();

  std::string folder_;
  std::vector<std::pair<std::string, std::string>> staged_;  // file name, temporary name
};
