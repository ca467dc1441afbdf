#pragma once

#include <string>
#include <string_view>

// A reversible scrambling of a stored text, kept so that the stored form stays
// readable by the program. It hides a text from a casual glance only: anyone
// with the program can undo it, so it is no protection for a secret.

// A text of the same length whose characters may take any code 0 to 255.
std::string EncryptString(std::string_view text);
// DecryptString(EncryptString(x)) == x for every text x.
std::string DecryptString(std::string_view scrambled);
