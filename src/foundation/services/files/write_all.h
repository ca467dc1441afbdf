#pragma once

#include <string>

// Writes the whole text to a file descriptor, retrying short and interrupted
// writes; false when the system refuses.
bool WriteAll(int fd, const std::string& text);
