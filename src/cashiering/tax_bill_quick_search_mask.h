#pragma once

#include <string>
#include <string_view>

class QLineEdit;

// The Qt input mask of one of the system's edit masks (the grammar of
// taxrules/sysoptions/mask_text.h): its mask characters, literals and blank
// character; whether literals are kept does not matter to an edit.
std::string QtInputMask(std::string_view editMask);

// Puts the system's partial parcel-number mask on the edit and routes its
// changes and exit through the system options' parcel-number handlers. The
// edit's displayed text is then what the bill searches read.
void SetPartialParcelNbrMask(QLineEdit* edit);
