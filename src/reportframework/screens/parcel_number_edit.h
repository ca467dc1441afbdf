#pragma once

#include <string>

class QWidget;
class TQORMaskEdit;

// Puts the partial parcel-number mask of the system options on the edit (set
// again after the options change) and joins their change, click and exit
// handlers to it once.
void SetPartialParcelNbrMask(TQORMaskEdit* edit);

// A new parcel-number edit for partial numbers, wide enough for the mask.
TQORMaskEdit* NewPartialParcelNbrEdit(QWidget* parent, const char* name);

// The parcel number typed into the edit, empty when nothing is typed. Under a
// mask it is the masked text whole: a position left blank, even the last,
// keeps its blank, so a partly typed number still reads as incomplete.
std::string TypedParcelNbr(const TQORMaskEdit& edit);

// Shows the number in the edit; an emptied edit takes typing at its first
// position.
void ShowParcelNbr(TQORMaskEdit& edit, const std::string& number);
