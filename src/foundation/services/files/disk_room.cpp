#include "foundation/services/files/disk_room.h"

#include <sys/statvfs.h>

#include <climits>

int64_t FreeRoom(const std::string& folder) {
  struct statvfs info {};
  if (statvfs(folder.empty() ? "." : folder.c_str(), &info) != 0) return -1;
  const unsigned long long bytes = static_cast<unsigned long long>(info.f_bavail) * info.f_frsize;
  return bytes > static_cast<unsigned long long>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(bytes);
}

std::string MegabytesText(int64_t bytes) {
  if (bytes < 0) bytes = 0;
  return std::to_string((bytes + 999999) / 1000000) + " MB";
}

int64_t RoomForDatabaseCopy(int64_t size) {
  return size + size / 10;
}
