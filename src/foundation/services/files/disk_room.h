#pragma once

#include <cstdint>
#include <string>

// Room on a disk, in the words a clerk reads.

// Free bytes this user may write on the disk that holds Folder; -1 when it
// cannot be told (a missing folder).
int64_t FreeRoom(const std::string& folder);

// "13 MB": bytes in whole megabytes, rounded up.
std::string MegabytesText(int64_t bytes);

// The room a copy of a database of Size bytes is given before it is made:
// the size and a tenth more, for what the copy lays out differently.
int64_t RoomForDatabaseCopy(int64_t size);

// "There is not enough room on the disk of <disk> for <what>: it needs about
// 120 MB, and 40 MB are free." A need of 0 or less is left out; a free room
// below 0 is one that cannot be told from this computer.
std::string NoRoomText(const std::string& disk, const std::string& what, int64_t needed, int64_t free);
