#pragma once

#include <string>

// A private folder (mode 0700) inside the folder that new files go to, on
// the same file system, so that they can be written there whole and then
// renamed into place. While its run lasts the folder is locked; a folder
// whose lock is free belongs to a run that ended without removing it (a
// killed one) and is removed by the next run that stages in that place.
class TStagingFolder {
 public:
  // Raises EQorFileError "Unable to write to <shown>: <reason>" when the
  // folder cannot be made (Shown is Place when empty).
  explicit TStagingFolder(const std::string& place, const std::string& shown = {});
  // Removes the folder with everything still in it.
  ~TStagingFolder();
  TStagingFolder(const TStagingFolder&) = delete;
  TStagingFolder& operator=(const TStagingFolder&) = delete;

  // The folder's full name, ending with "/".
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + name; }

  // Gives the folder the group of File and, for that group, the rights
  // File gives it (read and write become read, write and search), so that
  // whoever may open File may also remove what a killed run left here.
  void ShareLike(const std::string& file);

  // Gives the folder itself the name Target (which must not exist), with the
  // mode of a new folder; it is no longer removed when this object goes.
  // Raises EQorFileError when the rename fails.
  void MoveTo(const std::string& target);

  // Removes the staging folders in Place whose run has ended, whoever made
  // them, as far as this user may; answers how many. Folders of running
  // runs, and anything not made by this class, stay.
  static int RemoveLeftovers(const std::string& place);
  // Whether a name in a folder is one this class gives its folders.
  static bool IsStagingName(const std::string& name);

 private:
  void Remove();

  std::string path_;
  int lock_ = -1;
};
