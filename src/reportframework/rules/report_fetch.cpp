#include "reportframework/rules/report_fetch.h"

#include <new>
#include <stdexcept>

#include "ground/values/qor_strings_chars.h"
#include "reportframework/rules/report_progress.h"

report::FillResult FetchReportRows(report::RowSource& source, report::Table& rows, int packetSize,
                                   TReportProgress& progress) {
  try {
    return rows.fill(source, static_cast<size_t>(packetSize), [&progress](size_t rowsSoFar) {
      progress.StepTo(static_cast<int>(rowsSoFar));
      return progress.CancelState() != TReportProgress::Cancelled;
    });
  } catch (const std::bad_alloc&) {
    throw std::runtime_error("Out of memory");
  } catch (const std::exception& error) {
    if (LowerCase(error.what()).find("out of memory") == std::string::npos) throw;
    throw std::runtime_error(error.what());
  }
}
