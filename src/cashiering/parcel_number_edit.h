#pragma once

class QWidget;
class TQORMaskEdit;

// Puts the partial parcel-number mask of the system options on the edit (set
// again after the options change) and joins their change, click and exit
// handlers to it once.
void SetPartialParcelNbrMask(TQORMaskEdit* edit);

// A new parcel-number edit for partial numbers, wide enough for the mask.
TQORMaskEdit* NewPartialParcelNbrEdit(QWidget* parent, const char* name);
