/*
 * Checks the row classes of an import batch and the clean-up of two kinds of imported values,
 * parcel numbers and street fractions. No database is needed: a test fills an object or a value
 * list, calls the conversion and compares the resulting text.
 */
#include <gtest/gtest.h>

#include "ground/values/string_list.h"
#include "importexport/rules/batches/import_fractions.h"
#include "importexport/rules/batches/import_parcel_numbers.h"
#include "importexport/rules/batches/tbl_imp_batch.h"
#include "importexport/rules/batches/vns_imp_tsum.h"

namespace {

TEST(ImportBatchRows, ImportTypeCodesAndUnsupportedFormats) {
  const std::pair<int, const char*> codes[] = {{1, "QOR"}, {2, "HLV"}, {3, "OST"},  {4, "BRN"},  {5, "BSA"}, {6, "MAV"},
                                               {7, "BS2"}, {8, "MAN"}, {10, "ASC"}, {11, "BS3"}, {15, "PRL"}};
  for (const auto& [number, code] : codes) {
    TTblImpBatch batch;
    batch.SetImportTypeEnum(number);
    EXPECT_EQ(batch.GetImporttype(), code) << number;
  }
  // The refused numbers include the gap at 9, between the accepted 8 and 10. The batch starts as
  // "QOR" so that the check after the exception can show that a refused number leaves the stored
  // code as it was.
  for (int number : {0, 9, 12, 40, 121}) {
    TTblImpBatch batch;
    batch.SetImporttype("QOR");
    try {
      batch.SetImportTypeEnum(number);
      ADD_FAILURE() << number << " accepted";
    } catch (const EImportFormatError& error) {
      EXPECT_STREQ(error.what(), "Import format not supported at this time.");
    }
    EXPECT_EQ(batch.GetImporttype(), "QOR") << number;
  }
}

TEST(ImportBatchRows, StagedSummaryStatusDescriptions) {
  struct Case {
    const char* status;
    const char* pending;
    const char* applied;
  };
  // Applying a row changes its wording by status: "F" turns from pending into applied with
  // changes, while "P" ends as applied without change. An unknown or empty status gives an empty
  // description in both states.
  const Case cases[] = {{"C", "Rejected", "Rejected (applied)"},
                        {"E", "Error", "Error (applied)"},
                        {"F", "Pending (changes)", "Applied (changes)"},
                        {"P", "Pending", "Applied (no change)"},
                        {"S", "Skipped", "Skipped (applied)"},
                        {"X", "", ""},
                        {"", "", ""}};
  for (const Case& c : cases) {
    TVNSImpTSum row;
    row.SetStatus(c.status);
    row.SetApplied(false);
    EXPECT_EQ(row.GetAppliedyn(), "N");
    EXPECT_EQ(row.GetStatusDesc(), c.pending) << c.status;
    row.SetApplied(true);
    EXPECT_EQ(row.GetAppliedyn(), "Y");
    EXPECT_EQ(row.GetStatusDesc(), c.applied) << c.status;
  }
}

TEST(ImportParcelNumbers, PrefixRulesAndMasks) {
  struct Case {
    const char* rule;
    const char* parcel;
    const char* preprocessed;
  };
  // A plain rule is put in front of the parcel, and "**" removes the text after it instead, but
  // only where the parcel starts with it: "12-345" becomes "345" and "99-345" stays. Trailing
  // blanks go, leading ones stay, and a blank parcel gets no prefix. "!" applies the mask, after
  // any removal: "912345678" loses its 9 and then becomes "12-345-678".
  const Case cases[] = {
      {"123-", "45-678  ", "123-45-678"}, {"**12-", "12-345", "345"},
      {"**12-", "99-345", "99-345"},      {"**12-", "12-  ", ""},
      {"", "  45-678  ", "  45-678"},     {"123-", "   ", ""},
      {"!", "12345678", "12-345-678"},    {"!**9", "912345678", "12-345-678"},
  };
  for (const Case& c : cases) {
    TImportParcelNumbers numbers;
    numbers.ParcelNumPrefix = c.rule;
    numbers.FullParcelNbrFormat = "99-999-999;1;_";
    numbers.BlankNumberLength = 10;
    EXPECT_EQ(numbers.PreprocessParcelNum(c.parcel), c.preprocessed) << c.rule << " " << c.parcel;
  }
  TImportParcelNumbers numbers;
  numbers.ParcelNumPrefix = "12";
  numbers.FullParcelNbrFormat = "99-999-999;1;_";
  numbers.BlankNumberLength = 10;
  EXPECT_EQ(numbers.MaskParcelNbr("345678"), "12-345-678");
  EXPECT_EQ(numbers.MaskParcelNbrConditional("345 678"), "12-345-678");
}

TEST(ImportFractions, DosFractionCharactersAreWrittenOut) {
  struct Case {
    const char* number;
    const char* name;
    const char* fixedNumber;
    const char* fraction;
    const char* fixedName;
  };
  // A fraction character behind the house number moves to FRACTIONAL; one in the street name is
  // written out in place, with a blank before it unless there is one. "A\xAB" and "B" are separate
  // literals because B would otherwise be read as another hex digit. The last name has 38
  // characters and would grow to 42 with " 1/2", so it is cut to 40 and ends in " 1".
  const Case cases[] = {
      {"12\xAB", "MAIN", "12", "1/2", "MAIN"},
      {" 7\xAC ", "OAK", "7", "1/4", "OAK"},
      {"12", "MAIN\xAB", "12", "", "MAIN 1/2"},
      {"12", "MAIN \xAC ST", "12", "", "MAIN 1/4 ST"},
      {"",
       "A\xAB"
       "B",
       "", "", "A 1/2B"},
      {"1", "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKL\xAB", "1", "", "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKL 1"},
  };
  for (const Case& c : cases) {
    TStringList values;
    values.SetValue("STREETNBR", c.number);
    values.SetValue("STREETNAME", c.name);
    FixImportFractions(values);
    SCOPED_TRACE(c.fixedName);
    EXPECT_EQ(values.Values("FRACTIONAL"), c.fraction);
    EXPECT_EQ(values.Values("STREETNAME"), c.fixedName);
    EXPECT_EQ(values.Values("STREETNBR"), c.fixedNumber);
  }
}

}  // namespace
