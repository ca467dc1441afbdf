#include "reports/rules/names/duplicate_addresses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reportframework/rules/report_progress.h"

namespace {

using report::ColumnType;
using report::Value;

// Labels in the report's order: name, then three address lines.
report::Table Labels(const std::vector<std::vector<const char*>>& labels) {
  report::Table table;
  table.defineColumns({{"ParcelNbr", ColumnType::String, 25},
                       {"LabelLine1", ColumnType::String, 60},
                       {"LabelLine2", ColumnType::String, 60},
                       {"LabelLine3", ColumnType::String, 60},
                       {"LabelLine4", ColumnType::String, 60}});
  for (const auto& label : labels) {
    report::RowRef row = table.append();
    for (size_t column = 0; column < label.size(); ++column)
      if (label[column]) row.set(column, Value::Text(label[column]));
    row.post();
  }
  return table;
}

std::string Names(const report::Table& table) {
  std::string names;
  for (size_t row = 0; row < table.size(); ++row)
    names += (names.empty() ? "" : ",") + table.value(row, "LabelLine1").AsText();
  return names;
}

// A progress window whose Cancel is clicked at the given step.
class TCancelAt : public TReportProgress {
 public:
  explicit TCancelAt(int step) : step_(step) {}

 protected:
  void Refresh() override {
    if (++steps_ == step_) CancelButtonClick();
  }

 private:
  int step_;
  int steps_ = 0;
};

// The first label of an address stays; the name line is not compared, the
// letter case and a missing line are.
TEST(DuplicateAddressesTest, TheFirstLabelOfEachAddressStays) {
  report::Table labels = Labels({{"12-345-1", "ANN OWNER", "1 MAIN ST", "SAMPLE MI", nullptr},
                                 {"12-345-1", "BOB AGENT", "1 MAIN ST", "SAMPLE MI", nullptr},
                                 {"12-345-2", "CY OWNER", "1 Main St", "SAMPLE MI", nullptr},
                                 {"12-345-3", "DEE OWNER", "1 MAIN ST", "SAMPLE MI", "USA"},
                                 {"12-345-4", "ED OWNER", "1 MAIN ST", "SAMPLE MI", nullptr}});
  TReportProgress progress;
  EXPECT_TRUE(RemoveDuplicateAddresses(labels, progress));
  EXPECT_EQ(Names(labels), "ANN OWNER,CY OWNER,DEE OWNER");
  EXPECT_EQ(progress.GetLabelCaption(), RemovingDuplicatesHeading);
}

// Cancel ends the removal as cancelled and leaves every label.
TEST(DuplicateAddressesTest, CancelLeavesTheLabelsAsTheyWere) {
  report::Table labels = Labels({{"12-345-1", "ANN OWNER", "1 MAIN ST", "SAMPLE MI", nullptr},
                                 {"12-345-1", "BOB AGENT", "1 MAIN ST", "SAMPLE MI", nullptr},
                                 {"12-345-2", "CY OWNER", "2 MAIN ST", "SAMPLE MI", nullptr}});
  TCancelAt progress(2);
  EXPECT_FALSE(RemoveDuplicateAddresses(labels, progress));
  EXPECT_EQ(Names(labels), "ANN OWNER,BOB AGENT,CY OWNER");
}

}  // namespace
