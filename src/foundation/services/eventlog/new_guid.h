#pragma once

#include <string>

// A new random GUID in its text form with braces and upper-case hex digits:
// "{3F2504E0-4F89-41D3-9A0C-0305E82C3301}" (38 characters).
std::string NewGuidString();
