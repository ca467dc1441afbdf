#pragma once

#include "platform/report/row_source.h"
#include "platform/report/table.h"

class TReportProgress;

// The fetch loop of every report run: the source's rows into the table in
// packets of packetSize, the progress put at the rows fetched after each
// packet and its Cancel read there. Cancelled keeps the rows fetched so far.
// An error that says "out of memory" is raised again as a plain error.
report::FillResult FetchReportRows(report::RowSource& source, report::Table& rows, int packetSize,
                                   TReportProgress& progress);
