/*
 * Checks the table that lists a report's criteria so that they can be printed with it. Execute
 * reads published name and text pairs, drops the empty ones and fills FilterTable, either as one
 * row with line breaks or as one row per criterion. Later calls can add lines, or save the rows
 * and load them back. The last test covers GetRange, which turns two ends into one text.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "reportframework/rules/report_filters.h"
#include "reportframework/rules/report_param_criteria.h"

namespace {

// Criteria published as fixed texts, in declaration order.
struct FixedProperties : IPublishedProperties {
  // The order of this list is the order in which the filter rows are expected.
  TPropertyTexts texts;
  TPropertyTexts PublishedProperties() const override { return texts; }
};

// Reads the name and value of one row together, so that a mismatch shows both.
std::pair<std::string, std::string> Row(report::Table& table, size_t row) {
  return {table.value(row, "FieldNames").AsText(), table.value(row, "FieldValues").AsText()};
}

TEST(ReportFilters, TheFiltersPipelineShowsOnlyOnceExecuted) {
  TQorReportFilters filters;
  EXPECT_EQ(filters.FiltersPipeline().componentName(), "ppFilters");
  EXPECT_EQ(filters.FiltersPipeline().userName(), "Filters");
  EXPECT_FALSE(filters.GetIsVisible());
  // Running without criteria is allowed. It still makes the pipeline visible and leaves a row to
  // print.
  filters.Execute(nullptr);
  EXPECT_TRUE(filters.GetIsVisible());
  ASSERT_EQ(filters.FilterTable().size(), 1u);
  EXPECT_EQ(Row(filters.FilterTable(), 0), std::make_pair(std::string(), std::string())) << "one row of empty texts";
}

// The name loses an _In ending, other underscores become blanks and a colon is added, so
// TaxPeriod_In shows as TaxPeriod: and Parcel_Range as Parcel Range:. Only an empty text is left
// out; 0 and False are real values and stay.
TEST(ReportFilters, PropertiesShowUnderReadableNamesAndEmptyTextsAreLeftOut) {
  FixedProperties criteria;
  criteria.texts = {{"TaxPeriod_In", "W24"},
                    {"Parcel_Range", "1 to 9"},
                    {"Owner", ""},
                    {"Count", "0"},
                    {"Detailed", PublishedBoolean(false)}};
  TQorReportFilters filters;
  filters.Execute(&criteria);
  ASSERT_EQ(filters.FilterTable().size(), 1u);
  EXPECT_EQ(Row(filters.FilterTable(), 0),
            std::make_pair(std::string("TaxPeriod:\r\nParcel Range:\r\nCount:\r\nDetailed:"),
                           std::string("W24\r\n1 to 9\r\n0\r\nFalse")));

  filters.SingleRow = false;
  // The handler sees the finished name with its colon, which is why it compares with Count: and
  // not Count.
  filters.OnChangeFieldName = [](std::string& name) {
    if (name == "Count:") name = "Parcels:";
  };
  filters.Execute(&criteria);
  // Five properties less the empty Owner give four rows, and the single row of the first run is
  // gone. Count therefore sits at index 2.
  ASSERT_EQ(filters.FilterTable().size(), 4u);
  EXPECT_EQ(Row(filters.FilterTable(), 2), std::make_pair(std::string("Parcels:"), std::string("0")));
  filters.AddLineToFilter("Printed by", "CLERK");
  // A value of blanks adds no row, so the total is four plus the one line for Printed by.
  filters.AddLineToFilter("Blank", "  ");
  EXPECT_EQ(filters.FilterTable().size(), 5u);
}

// Criteria left at their defaults still give three lines, because 0, vnsAll and False are not
// empty texts. A choice is recorded by its name.
TEST(ReportFilters, RunParametersAreRecordedWithTheirIdAndChoices) {
  TQVTaxReportParamCriteria criteria;
  TQorReportFilters filters;
  filters.Execute(&criteria);
  EXPECT_EQ(Row(filters.FilterTable(), 0),
            std::make_pair(std::string("Param User ID:\r\nBankruptcy:\r\nUseAsOfSettlement:"),
                           std::string("0\r\nvnsAll\r\nFalse")));
}

TEST(ReportFilters, AddedLinesJoinTheSingleRowAndSavedRowsComeBack) {
  FixedProperties criteria;
  criteria.texts = {{"Year", "2024"}};
  TQorReportFilters filters;
  filters.Execute(&criteria);
  const std::string saved = filters.SaveData();
  // The rows were saved before this line is added, so loading them must remove it again. Added
  // names are taken as given, without a colon.
  filters.AddLineToFilter("Unit", "01");
  EXPECT_EQ(Row(filters.FilterTable(), 0), std::make_pair(std::string("Year:\r\nUnit"), std::string("2024\r\n01")));
  filters.LoadData(saved);
  ASSERT_EQ(filters.FilterTable().size(), 1u);
  EXPECT_EQ(Row(filters.FilterTable(), 0), std::make_pair(std::string("Year:"), std::string("2024")));
}

TEST(ReportFilters, RowsKeptInAFileComeBackAndAMissingFileChangesNothing) {
  FixedProperties criteria;
  criteria.texts = {{"Year", "2024"}, {"Unit", "01"}};
  TQorReportFilters filters;
  filters.SingleRow = false;
  filters.Execute(&criteria);
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("filters-" + std::to_string(::getpid()) + ".bin");
  filters.SaveDataToFile(file.string());
  filters.SaveDataToFile("  ");  // a blank name keeps nothing and raises nothing

  criteria.texts = {{"Year", "2025"}};
  // Replaces the two saved rows with a single one for 2025, so the later load has something
  // visible to undo.
  filters.Execute(&criteria);
  filters.LoadDataFromFile((file.string() + ".missing"));
  ASSERT_EQ(filters.FilterTable().size(), 1u) << "a missing file leaves the rows as they are";

  filters.LoadDataFromFile(file.string());
  // Removed before the next ASSERT, which would leave the test early on failure.
  std::filesystem::remove(file);
  ASSERT_EQ(filters.FilterTable().size(), 2u);
  EXPECT_EQ(Row(filters.FilterTable(), 0), std::make_pair(std::string("Year:"), std::string("2024")));
  EXPECT_EQ(Row(filters.FilterTable(), 1), std::make_pair(std::string("Unit:"), std::string("01")));
}

// Text ends are trimmed first, so two blank ends count as empty. One filled end is enough for a
// range, and an empty start still leaves the blank before the word, as in " to Z".
TEST(ReportFilters, RangesJoinBothEndsUnlessBothAreEmpty) {
  struct TextCase {
    const char* begin;
    const char* end;
    const char* range;
  } texts[] = {{"", "", ""}, {"  ", " ", ""}, {"", "Z", " to Z"}, {" A ", "B", "A to B"}};
  for (const TextCase& c : texts) EXPECT_EQ(TQorReportFilters::GetRange(c.begin, c.end), c.range) << c.begin;
  // For numbers, zero plays the part of empty, but only when both ends are zero: 0 and 5 give 0 to
  // 5. An empty format prints the plain number.
  struct NumberCase {
    const char* format;
    double begin;
    double end;
    const char* range;
  } numbers[] = {
      {"", 0, 0, ""}, {"", 0, 5, "0 to 5"}, {"#,##0.00", 0, 1234.5, "0.00 to 1,234.50"}, {"", 2.5, 0, "2.5 to 0"}};
  for (const NumberCase& c : numbers)
    EXPECT_EQ(TQorReportFilters::GetRange(c.format, c.begin, c.end), c.range) << c.format << c.end;
}

}  // namespace
