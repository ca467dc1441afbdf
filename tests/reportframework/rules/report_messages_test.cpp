/*
 * Checks how the message records of report templates are found, laid out as a table, cloned, saved
 * and deleted. The helpers write rows straight into the two message tables; a test then fetches a
 * record with FindByReportName, hands its pointer to the business rules object and reads the
 * outcome from the loaded table, the record or the database. The rules object works on the
 * caller's record, so keys drawn while saving show up in the object the test holds.
 */
#include <gtest/gtest.h>

#include "foundation/services/files/program_info.h"
#include "reportframework/rules/report_messages.h"
#include "support/reportframework/rules/report_db_fixture.h"

namespace {

class ReportMessagesTest : public ReportDbTest {
 protected:
  // The arguments are pasted into the SQL text, so an apostrophe in one of them must arrive
  // doubled.
  void AddRecord(int id, const std::string& file, const std::string& app) {
    Commit("insert into SY_RPT_MSG_REPORTS (REPORT_ID, REPORT_FILENAME, REPORT_FILENAME_UPPER, SOURCEAPP) values (" +
           std::to_string(id) + ", '" + file + "', upper('" + file + "'), '" + app + "')");
  }
  void AddMessage(int reportID, const std::string& type, const std::string& text) {
    // Each line goes in with MESSAGE_ID 0, yet the clone test counts distinct ids for all lines,
    // so the 0 must not survive as the stored key.
    Commit("insert into SY_RPT_MSG_DETAILS (MESSAGE_ID, REPORT_ID, MESSAGE_TYPE, MESSAGE_DESC) values (0, " +
           std::to_string(reportID) + ", '" + type + "', '" + text + "')");
  }
};

TEST_F(ReportMessagesTest, EachMessageTypeIsAColumnOfTheOneRow) {
  AddRecord(1, "standard/taxbills/Bill.rtm", "QV");
  AddMessage(1, "TAXBILL", "Pay on time");
  AddMessage(1, "FOOTER", "Thank you");
  // Folder and file name differ in letter case from the stored name, so this finds the record only
  // if the lookup ignores case.
  auto record = TTblSyRptMsgReport::FindByReportName("STANDARD/TAXBILLS/bill.rtm");
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->GetReportId(), 1);
  report::Table table;
  bool hasMessages = false;
  TVNSTblSyRptMsgReportsBusinessRules(record.get()).LoadMessagesForReport(table, hasMessages);
  EXPECT_TRUE(hasMessages);
  ASSERT_EQ(table.columns().size(), 2u);
  // TAXBILL was added first, so the columns do not follow the order of insertion.
  EXPECT_EQ(table.columns()[0].name, "FOOTER");
  ASSERT_EQ(table.size(), 1u);
  // The stored text gets one line break before it and two after it, and a column is found by its
  // name in either letter case.
  EXPECT_EQ(table.value(0, "FOOTER").AsText(), "\r\nThank you\r\n\r\n");
  EXPECT_EQ(table.value(0, "taxbill").AsText(), "\r\nPay on time\r\n\r\n");
}

TEST_F(ReportMessagesTest, WithoutMessagesTheTableKeepsItsNoMessageLayout) {
  AddRecord(2, "standard/Empty.rtm", "QV");
  auto record = TTblSyRptMsgReport::FindByReportName("standard/Empty.rtm");
  // A record without lines and a null record must give the same result, so both go through the
  // same checks. The flag starts as true to prove that the call clears it.
  for (TTblSyRptMsgReport* wrapped : {record.get(), static_cast<TTblSyRptMsgReport*>(nullptr)}) {
    report::Table table;
    bool hasMessages = true;
    TVNSTblSyRptMsgReportsBusinessRules(wrapped).LoadMessagesForReport(table, hasMessages);
    EXPECT_FALSE(hasMessages);
    ASSERT_EQ(table.columns().size(), 1u);
    EXPECT_EQ(table.columns()[0].name, "NoMsgs");
    EXPECT_EQ(table.size(), 0u);
  }
}

TEST_F(ReportMessagesTest, AProgramOfAShortNameFindsItsOwnRecordAndOthersFindOneOrNone) {
  AddRecord(3, "standard/Twice.rtm", "QV");
  AddRecord(4, "standard/Twice.rtm", "JX");
  // The program name is shared by the whole process, so it is put back before the assertions,
  // which could leave the test early.
  const std::string program = ProgramFileName();
  EXPECT_EQ(TTblSyRptMsgReport::FindByReportName("standard/Twice.rtm"), nullptr) << "two records, no filter";
  SetProgramFileName("/opt/tax/QV");
  auto own = TTblSyRptMsgReport::FindByReportName("standard/Twice.rtm");
  SetProgramFileName(program);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->GetReportId(), 3);
}

TEST_F(ReportMessagesTest, ACloneCopiesTheRecordAndItsMessagesUnderNewKeys) {
  AddRecord(5, "standard/Bill.rtm", "JX");
  AddMessage(5, "TAXBILL", "Pay on time");
  // The doubled apostrophe is SQL quoting; the stored text is O'Brien Twp, and the clone has to
  // carry that single apostrophe through its own insert.
  AddMessage(5, "FOOTER", "O''Brien Twp");
  auto record = TTblSyRptMsgReport::FindByReportName("standard/Bill.rtm");
  ASSERT_NE(record, nullptr);
  TVNSTblSyRptMsgReportsBusinessRules(record.get()).CloneReport("/custom/QV/My Bill.rtm");
  const std::string clone = Lookup("select REPORT_ID from SY_RPT_MSG_REPORTS where REPORT_ID <> 5").value_or("");
  ASSERT_FALSE(clone.empty());
  // The source application turns from JX into QV: a clone belongs to the running program and not
  // to the owner of its source. The upper-case name is made anew from the new path.
  EXPECT_EQ(Lookup("select REPORT_FILENAME || '|' || REPORT_FILENAME_UPPER || '|' || SOURCEAPP from "
                   "SY_RPT_MSG_REPORTS where REPORT_ID = " +
                   clone),
            "/custom/QV/My Bill.rtm|/CUSTOM/QV/MY BILL.RTM|QV");
  EXPECT_EQ(
      SortedColumn("select MESSAGE_TYPE || '=' || MESSAGE_DESC from SY_RPT_MSG_DETAILS where REPORT_ID = " + clone),
      (std::vector<std::string>{"FOOTER=O'Brien Twp", "TAXBILL=Pay on time"}));
  // Two original lines plus two copies make four, and four distinct ids show that the copies did
  // not keep the keys of their sources.
  EXPECT_EQ(Count("select count(*) from SY_RPT_MSG_DETAILS"), 4);
  EXPECT_EQ(Count("select count(distinct MESSAGE_ID) from SY_RPT_MSG_DETAILS"), 4);

  TVNSTblSyRptMsgReportsBusinessRules(record.get()).Delete();
  EXPECT_EQ(Count("select count(*) from SY_RPT_MSG_DETAILS"), 2) << "the original's lines go with it";
}

// Save stores the edited and added lines under the record, and a new record
// under a new key, all as this program's.
TEST_F(ReportMessagesTest, SaveStoresTheRecordAndItsEditedAndAddedLines) {
  AddRecord(6, "standard/Bill.rtm", "JX");
  AddMessage(6, "TAXBILL", "Pay on time");
  auto record = TTblSyRptMsgReport::FindByReportName("standard/Bill.rtm");
  ASSERT_NE(record, nullptr);
  std::vector<TRptMessageDetail>& lines = record->GetSyRptMsgDetails();
  ASSERT_EQ(lines.size(), 1u);
  // This is program text and not SQL, so the apostrophe stays single and Save has to cope with it.
  lines[0].MessageDesc = "Pay by O'Hare's date";
  // The key 0 marks a line that is not stored yet; Save inserts it and writes the drawn key back
  // into this vector.
  lines.push_back({0, "FOOTER", "Thank you"});
  TVNSTblSyRptMsgReportsBusinessRules(record.get()).Save();
  EXPECT_EQ(Lookup("select SOURCEAPP from SY_RPT_MSG_REPORTS where REPORT_ID = 6"), "QV");
  EXPECT_EQ(SortedColumn("select MESSAGE_TYPE || '=' || MESSAGE_DESC from SY_RPT_MSG_DETAILS where REPORT_ID = 6"),
            (std::vector<std::string>{"FOOTER=Thank you", "TAXBILL=Pay by O'Hare's date"}));
  EXPECT_NE(record->GetSyRptMsgDetails()[1].MessageId, 0) << "the added line has its key";

  // Saved twice, nothing is doubled.
  TVNSTblSyRptMsgReportsBusinessRules(record.get()).Save();
  // The first Save left real keys in the lines, so the second one finds them stored and the count
  // stays at 2.
  EXPECT_EQ(Count("select count(*) from SY_RPT_MSG_DETAILS where REPORT_ID = 6"), 2);

  TTblSyRptMsgReport fresh;
  fresh.SetReportFilename("standard/New.rtm");
  fresh.GetSyRptMsgDetails().push_back({0, "TAXBILL", "New text"});
  TVNSTblSyRptMsgReportsBusinessRules(&fresh).Save();
  // The id drawn for the new record is written back into the object, and the queries below depend
  // on it.
  ASSERT_NE(fresh.GetReportId(), 0);
  EXPECT_EQ(Lookup("select REPORT_FILENAME_UPPER || '|' || SOURCEAPP from SY_RPT_MSG_REPORTS where REPORT_ID = " +
                   std::to_string(fresh.GetReportId())),
            "STANDARD/NEW.RTM|QV");
  EXPECT_EQ(
      Lookup("select MESSAGE_DESC from SY_RPT_MSG_DETAILS where REPORT_ID = " + std::to_string(fresh.GetReportId())),
      "New text");
}

}  // namespace
