/*
 * Checks what the user chose before a load and returns the message to show, or an empty text when
 * there is nothing to say.
 */
#include "importexport/rules/taxroll/load_setup.h"

#include <algorithm>

#include "taxrules/rules/taxperiods/tax_period_codes.h"

std::string NewTaxPeriodRefusal(const std::string& period, int serverYear) {
  // The form is checked first, so a year is taken only from a code that passed.
  if (!IsValidTaxPeriod(period, false))
    return "Please enter the tax period as a single character for season W, S or V, followed by a 2-digit year. "
           "For example: S08";
  if (TaxPeriodToYear(period) > serverYear) return "Import not allowed for years in the future.";
  return {};
}

std::string ImportFilesWarning(const std::vector<TDateTime>& importableFileDates, TDateTime today) {
  if (importableFileDates.empty())
    return "No files were found that are valid for importing for the selected tax unit and taxperiod.";
  // The comparison is strict: a file exactly 30 days old passes, one of 31 days triggers the
  // warning, and one such file is enough.
  const bool stale = std::any_of(importableFileDates.begin(), importableFileDates.end(),
                                 [today](TDateTime date) { return today - date > StaleImportFileDays; });
  if (!stale) return {};
  return "Some files are over " + std::to_string(StaleImportFileDays) +
         " days old. Ensure correct files are selected before proceeding.";
}
