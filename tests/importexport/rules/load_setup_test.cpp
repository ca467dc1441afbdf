/*
 * Checks two texts shown while a load is set up: the refusal of a typed tax period and the warning
 * about the chosen files. In both, an empty text means there is nothing to object to.
 */
#include "importexport/rules/taxroll/load_setup.h"

#include <gtest/gtest.h>

namespace {

TEST(LoadSetup, TypedPeriodsThatCannotBeLoaded) {
  const std::string notAPeriod =
      "Please enter the tax period as a single character for season W, S or V, followed by a 2-digit year. "
      "For example: S08";
  struct Case {
    const char* period;
    const char* refusal;
  };
  // The current year is given as 2024, so "W24" passes and "W25" is in the future. The season
  // letter must be a capital.
  const Case cases[] = {{"W24", ""},
                        {"V24", ""},
                        {"S23", ""},
                        {"W25", "Import not allowed for years in the future."},
                        {"w24", notAPeriod.c_str()},
                        {"D24", notAPeriod.c_str()},
                        {"W2", notAPeriod.c_str()},
                        {"", notAPeriod.c_str()}};
  for (const Case& c : cases) EXPECT_EQ(NewTaxPeriodRefusal(c.period, 2024), c.refusal) << c.period;
}

TEST(LoadSetup, FilesWarningNamesNoneImportableOrStale) {
  const TDateTime today = EncodeDate(2025, 1, 31);
  EXPECT_EQ(ImportFilesWarning({}, today),
            "No files were found that are valid for importing for the selected tax unit and taxperiod.");
  // January 1 to January 31 is exactly 30 days and still passes; December 31 makes it 31. One old
  // file is enough for the warning, even next to one of today.
  EXPECT_EQ(ImportFilesWarning({today, EncodeDate(2025, 1, 1)}, today), "") << "thirty days is not over";
  EXPECT_EQ(ImportFilesWarning({today, EncodeDate(2024, 12, 31)}, today),
            "Some files are over 30 days old. Ensure correct files are selected before proceeding.");
}

}  // namespace
