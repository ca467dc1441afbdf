/*
 * Measures free disk space and words it, with the space needed, as a message for the user. Unknown
 * space travels as -1 from FreeRoom to NoRoomText, which then changes its wording.
 */
#include "foundation/services/files/disk_room.h"

#include <sys/statvfs.h>

#include <climits>

int64_t FreeRoom(const std::string& folder) {
  struct statvfs info {};
  if (statvfs(folder.empty() ? "." : folder.c_str(), &info) != 0) return -1;
  // f_bavail counts the blocks open to ordinary users, in units of f_frsize.
  const unsigned long long bytes = static_cast<unsigned long long>(info.f_bavail) * info.f_frsize;
  return bytes > static_cast<unsigned long long>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(bytes);
}

std::string MegabytesText(int64_t bytes) {
  if (bytes < 0) bytes = 0;
  // Adding 999999 rounds up: 12000001 bytes give "13 MB", while 0 stays "0 MB".
  return std::to_string((bytes + 999999) / 1000000) + " MB";
}

int64_t RoomForDatabaseCopy(int64_t size) {
  return size + size / 10;
}

std::string NoRoomText(const std::string& disk, const std::string& what, int64_t needed, int64_t free) {
  std::string text = "There is not enough room on the disk of " + disk + " for " + what;
  if (needed > 0) text += ": it needs about " + MegabytesText(needed);
  if (free >= 0) return text + (needed > 0 ? ", and " : ": ") + MegabytesText(free) + " are free.";
  return text + (needed > 0 ? "; " : ": ") + "how much is free there cannot be told from this computer.";
}
