#pragma once

class QWidget;
class TQORMaskEdit;

// A parcel-number edit for partial numbers: the partial mask of the system
// options, and their change, click and exit handlers joined to it.
TQORMaskEdit* NewPartialParcelNbrEdit(QWidget* parent, const char* name);
