/*
 * Saves loader messages as records of the e-payment error report and runs the report through
 * recorded prints. SaveErrors fills the table and sets the count that the report then uses.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "cashiering/rules/epayment_error_exec.h"
#include "platform/report/table.h"
#include "support/reportframework/rules/recording_form_prints.h"

namespace {

// Joins five columns with "|", writing an integer column such as BatchNbr as digits. The separator
// depends on text already gathered, so TaxPeriod must not be empty.
std::string ErrorRecord(const report::Table& errors, size_t row) {
  std::string text;
  for (const char* column : {"TaxPeriod", "AgentName", "BatchNbr", "ParcelNbr", "Message"}) {
    const report::Value value = errors.value(row, column);
    text += (text.empty() ? "" : "|") +
            (value.Type() == report::ValueType::Integer ? std::to_string(value.AsInteger()) : value.AsText());
  }
  return text;
}

const std::vector<TEscrowMessageRow> kPostingMessages = {
    {"12-345-1", "WARNING:Payment Amount is greater than the amount due by 10.00."},
    {"99-999-9", "ERROR:Not a valid parcel number."},
    {"12-345-2", "WARNING:Parcel is in import file twice."},
};

TEST(EPayErrorExecTest, EachMessageRowBecomesARecordWithTheBatchAndIsCounted) {
  TVNSQVEPayErrorExec run("/reports/other/EPayError.rtm");
  EXPECT_EQ(run.GetReportRecordCount(), 50) << "before any list was saved";
  run.SaveErrors("W24", "FIRST BANK", kPostingMessages, 7);
  EXPECT_EQ(run.GetReportRecordCount(), 3);
  ASSERT_EQ(run.Errors().size(), 3u);
  EXPECT_EQ(ErrorRecord(run.Errors(), 0),
            "W24|FIRST BANK|7|12-345-1|WARNING:Payment Amount is greater than the amount due by 10.00.");
  EXPECT_EQ(ErrorRecord(run.Errors(), 1), "W24|FIRST BANK|7|99-999-9|ERROR:Not a valid parcel number.");

  // A fresh run, so that 0 is seen to come from saving an empty list and not from the 50 it starts
  // with.
  TVNSQVEPayErrorExec quiet("/reports/other/EPayError.rtm");
  quiet.SaveErrors("W24", "FIRST BANK", {}, 8);
  EXPECT_EQ(quiet.GetReportRecordCount(), 0) << "a load without messages";
  EXPECT_EQ(quiet.Errors().size(), 0u);
}

TEST(EPayErrorExecTest, ARowThatCannotBeStoredLeavesTheRecordsAndTheCountAsTheyWere) {
  TVNSQVEPayErrorExec run("/reports/other/EPayError.rtm");
  run.SaveErrors("W24", "FIRST BANK", {kPostingMessages[0]}, 7);
  // The faulty row is the last of three: two good rows come before the failure, and neither may
  // stay. The one record saved earlier must survive.
  std::vector<TEscrowMessageRow> broken = kPostingMessages;
  broken[2].ParcelNbr = std::string(26, '9');  // longer than any parcel number
  EXPECT_THROW(run.SaveErrors("W24", "FIRST BANK", broken, 8), std::exception);
  EXPECT_EQ(run.Errors().size(), 1u);
  EXPECT_EQ(run.GetReportRecordCount(), 1);
}

TEST(EPayErrorExecTest, TheReportRunsOverTheErrorsThroughTheInstalledPrints) {
  TVNSQVEPayErrorExec run("/reports/other/EPayError.rtm");
  run.SaveErrors("W24", "FIRST BANK", kPostingMessages, 7);
  EXPECT_THROW(run.ViewReport(), std::runtime_error) << "no prints installed";

  // Creating this object installs the prints, which is why the same ViewReport call threw just
  // before.
  TRecordingFormPrints prints;
  run.ViewReport();
  run.EditReport();
  ASSERT_EQ(prints.Runs.size(), 2u);
  EXPECT_EQ(prints.Runs[0].TemplatePath, "/reports/other/EPayError.rtm");
  EXPECT_EQ(prints.Runs[0].Mode, "VIEW");
  // The table's name and its number of rows, the three saved messages.
  EXPECT_EQ(prints.Runs[0].Tables, std::vector<std::string>{"ppDBErrors:3"});
  EXPECT_EQ(prints.Runs[1].Mode, "EDIT");
  EXPECT_TRUE(run.Executed());
  EXPECT_EQ(run.ParcelsSQL(), "Select * from View_Parcels WHERE 1=0");
}

}  // namespace
