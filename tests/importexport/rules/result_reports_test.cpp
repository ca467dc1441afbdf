/*
 * Checks two report runs that turn an import's outcome into rows for a printed form: one takes
 * memo text split into lines, the other takes findings and merges them by parcel, code and line.
 * Each test fills a run through SaveErrors, reads back its rows and record count, and then calls
 * ViewReport, which hands the rows to the installed prints. A recorder must be constructed before
 * ViewReport, which throws without one.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "importexport/rules/results/general_memo_exec.h"
#include "importexport/rules/results/specials_import_error_exec.h"
#include "platform/report/table.h"
#include "support/reportframework/rules/recording_form_prints.h"

namespace {

TEST(GeneralMemoExecTest, EachMemoLineIsARecordAndTheLinesAreTheCount) {
  struct Case {
    std::string Memo;
    std::vector<std::string> Lines;
  };
  // A newline at the end closes the last line and adds no empty one, while an empty line inside
  // the text is kept. The second memo therefore gives three lines, the last of them empty, and the
  // leading blank of " TAXROLL.W24" survives.
  const std::vector<Case> cases = {
      {"", {}},
      {"/exports/ROLL-W24.zip\r\n TAXROLL.W24\r\n\r\n", {"/exports/ROLL-W24.zip", " TAXROLL.W24", ""}},
      {"1\n2\n\n4\n5\n6\n\n8\n9\n10", {"1", "2", "", "4", "5", "6", "", "8", "9", "10"}},
  };
  for (const Case& c : cases) {
    TVNSQVGeneralMemoExec run("/reports/other/GeneralMemo.rtm");
    EXPECT_EQ(run.GetReportRecordCount(), 50) << "before the memo is loaded";
    run.SaveErrors(MemoLines(c.Memo));
    EXPECT_EQ(run.GetReportRecordCount(), static_cast<int>(c.Lines.size())) << c.Memo;
    ASSERT_EQ(run.Rows().size(), c.Lines.size()) << c.Memo;
    for (size_t i = 0; i < c.Lines.size(); ++i) EXPECT_EQ(run.Rows().value(i, "Message").AsText(), c.Lines[i]);
  }
}

TEST(GeneralMemoExecTest, TheMemoPrintsThroughTheInstalledPrintsOverAnEmptyParcelsQuery) {
  TVNSQVGeneralMemoExec run("/reports/other/GeneralMemo.rtm");
  run.SaveErrors({"a", "", "b"});
  // This has to come before the recorder below is constructed, since that object installs itself
  // as the prints.
  EXPECT_THROW(run.ViewReport(), std::runtime_error) << "no prints installed";
  TRecordingFormPrints prints;
  run.ViewReport();
  ASSERT_EQ(prints.Runs.size(), 1u);
  EXPECT_EQ(prints.Runs[0].TemplatePath, "/reports/other/GeneralMemo.rtm");
  EXPECT_EQ(prints.Runs[0].Mode, "VIEW");
  EXPECT_EQ(prints.Runs[0].Tables, std::vector<std::string>{"ppDBErrors:3"});
  EXPECT_TRUE(run.Executed());
  EXPECT_EQ(run.ParcelsSQL(), "Select * from View_Parcels WHERE ParcelNbr='*X*X*X*' and 1=0");
}

// Joins one record's columns with bars so that a single string comparison covers them all. Money
// is written with two decimals, and an empty column shows as nothing between two bars.
std::string SpecialRecord(const report::Table& rows, size_t row) {
  std::string text;
  bool first = true;
  for (const char* column :
       {"TaxPeriod", "ParcelNbr", "TaxID", "Sourceline", "Imported", "Rejected", "Description", "NbrAdded",
        "NbrUpdated", "NbrDeleted", "NbrErrors", "NbrBlanks", "NbrRead", "ImportType"}) {
    const report::Value value = rows.value(row, column);
    std::string cell;
    if (value.Type() == report::ValueType::Integer)
      cell = std::to_string(value.AsInteger());
    else if (value.Type() == report::ValueType::Money)
      cell = value.AsMoney().ToFixed(2);
    else
      cell = value.AsText();
    text += (first ? "" : "|") + cell;
    first = false;
  }
  return text;
}

TEST(SpecialsImportErrorExecTest, FindingsOfOneParcelCodeAndLineShareARecordWithTheTotalsInEach) {
  TVNSJXSpecialsImportErrorExec run("/reports/other/ETIFAError.rtm");
  EXPECT_EQ(run.GetReportRecordCount(), 50) << "without a list";
  run.Totals = {3, 1, 0, 2, 1, 7};
  // The first and fourth rows share parcel, code and line, so they become one record with both
  // texts, although other rows stand between them. The row without a parcel gives no record, and
  // the last differs by its code. An "N" amount lands under Rejected, a "Y" amount under Imported,
  // and "(2.00)" reads as -2.00.
  const std::vector<TSpecialsFindingRow> rows = {
      {"12-345-1", "DDA", "$125.50", "Parcel not in tax roll", "N", "4"},
      {"", "", "", "a row without a parcel", "N", "5"},
      {"12-345-1", "DDA", "$125.50", "Amount is not valid", "N", "4"},
      {"12-345-2", "DDA", "$1,010.00", "", "Y", "6"},
      {"12-345-1", "TIFA", "(2.00)", "Levy code changed", "Y", "4"},
  };
  size_t started = 0;
  std::vector<size_t> steps;
  run.OnStart = [&](size_t total) { started = total; };
  run.OnStep = [&](size_t row) { steps.push_back(row); };
  run.SaveErrors("", rows, false);
  EXPECT_EQ(run.GetReportRecordCount(), 5);
  // The callbacks count the five rows handed in, not the three records made of them.
  EXPECT_EQ(started, 5u);
  EXPECT_EQ(steps.size(), 5u);
  ASSERT_EQ(run.Rows().size(), 3u);
  EXPECT_EQ(SpecialRecord(run.Rows(), 0),
            "|12-345-1|DDA|4|0.00|125.50|Parcel not in tax roll.  Amount is not valid|3|1|0|2|1|7|TIFA");
  EXPECT_EQ(SpecialRecord(run.Rows(), 1), "|12-345-2|DDA|6|1010.00|0.00||3|1|0|2|1|7|TIFA");
  EXPECT_EQ(SpecialRecord(run.Rows(), 2), "|12-345-1|TIFA|4|-2.00|0.00|Levy code changed|3|1|0|2|1|7|TIFA");

  TVNSJXSpecialsImportErrorExec district("/reports/other/ETIFAError.rtm");
  district.SaveErrors("S24", {rows[3]}, true);
  ASSERT_EQ(district.Rows().size(), 1u);
  EXPECT_EQ(SpecialRecord(district.Rows(), 0), "S24|12-345-2|DDA|6|1010.00|0.00||0|0|0|0|0|0|DISTRICT");
  // A second SaveErrors replaces the earlier rows, and an empty list counts as 0, not as the 50 of
  // a run never filled.
  district.SaveErrors("S24", {}, true);
  EXPECT_EQ(district.GetReportRecordCount(), 0);
  EXPECT_EQ(district.Rows().size(), 0u);

  TRecordingFormPrints prints;
  run.ViewReport();
  ASSERT_EQ(prints.Runs.size(), 1u);
  EXPECT_EQ(prints.Runs[0].Tables, std::vector<std::string>{"ppDBErrors:3"});
  EXPECT_EQ(run.ParcelsSQL(), "Select * from View_Parcels WHERE 1=0");
}

}  // namespace
