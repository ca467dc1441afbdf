#pragma once

class TStringList;

// Street numbers and names of delivered files may carry the one-character
// fractions of the DOS code page (0xAB one half, 0xAC one quarter): a number
// ending in one loses it to FRACTIONAL, a name gets it written out ("MAIN 1/2")
// and is cut to 40 characters. Works on a contact's name=value lines.
void FixImportFractions(TStringList& values);
