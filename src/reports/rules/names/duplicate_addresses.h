#pragma once

#include <string>
#include <vector>

#include "platform/report/table.h"

class TReportProgress;

// The heading of the progress window while duplicates are removed.
inline constexpr const char* RemovingDuplicatesHeading = "Removing duplicates...Click Cancel to Abort";

// Of the rows with the same address (LabelLine2, LabelLine3 and LabelLine4,
// compared exactly, case and all; the name line LabelLine1 is not compared)
// keeps the first in the table's view order, the others are removed. The
// progress window steps once a row; Cancel stops the removal, leaves the
// rows as they were and answers false.
bool RemoveDuplicateAddresses(report::Table& rows, TReportProgress& progress);

// The same over the given columns: of the rows whose texts in them are
// equal (exactly) the first in view order stays, every column kept.
bool RemoveDuplicateRows(report::Table& rows, const std::vector<std::string>& columns, TReportProgress& progress);
