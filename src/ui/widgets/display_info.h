#pragma once

// The colour depth of the primary screen in bits per pixel (0 without a screen).
int BitsPerPixel();

// The version rule for the themed look: the NT family from version 5.1 on,
// counting only minor versions of at least 1 (so 6.0 is not).
bool IsWindowsXPVersion(bool NtFamily, int Major, int Minor);

// Whether the themed look applies; always true for the desktops this program
// runs on.
bool IsWindowsXP();
