#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/models/rows/sy_rpt_msg_details.h"
#include "data/models/rows/sy_rpt_msg_reports.h"
#include "platform/report/table.h"

class TStorage;

// One message line of a report template: its type (the column it fills in
// the report's "ReportMessages" table) and its text.
struct TRptMessageDetail {
  int32_t MessageId = 0;  // 0: a line not stored yet
  std::string MessageType;
  std::string MessageDesc;
};

// A message line row of SY_RPT_MSG_DETAILS.
class TTblSyRptMsgDetail : public TCustomSyRptMsgDetail {};

// The message record of a report template: a SY_RPT_MSG_REPORTS row, keyed by
// the upper-case file name (relative to the report files path for a
// standard report), with its message lines from SY_RPT_MSG_DETAILS loaded on
// first use. The records handed out are copies of the rows read; the rules'
// Save writes them back.
class TTblSyRptMsgReport : public TCustomSyRptMsgReport {
 public:
  // The one record of the file name for this program (by its base name when
  // that is at most two characters, else for any program); none when there
  // is none or more than one.
  static std::unique_ptr<TTblSyRptMsgReport> FindByReportName(const std::string& fileName);
  // Every record of the source application, by upper-case file name.
  static std::vector<std::unique_ptr<TTblSyRptMsgReport>> ReportsOfApp(const std::string& sourceApp);

  // The message lines in order of type. Lines may be edited and added; Save
  // stores them under this record.
  std::vector<TRptMessageDetail>& GetSyRptMsgDetails();
  // Drops the loaded lines; the next call reads them again.
  void ResetOwned() { FDetails.reset(); }

  // The template's caption when the file exists, else the file name.
  std::string GetTheReportCaption() const;
  bool GetIsAStandardReport() const;
  bool GetDoesReportExist() const;
  // The report's folder as its readable alias; custom folders "Custom." first.
  std::string GetTheDirectoryAlias() const;
  // The [ReportSortOrder] key of the folder: "00" when it is not listed, and
  // "99" for a custom folder unless the first line names it.
  std::string GetDirSortOrder() const;

 private:
  friend class TVNSTblSyRptMsgReportsBusinessRules;
  std::string TemplatePath() const;
  std::optional<std::vector<TRptMessageDetail>> FDetails;
};

// Makes TTblSyRptMsgReport and TTblSyRptMsgDetail the storage's
// SY_RPT_MSG_REPORTS and SY_RPT_MSG_DETAILS row classes.
void RegisterReportMessageRowClasses(TStorage& storage);

// The key a template's messages are found by: its name in lower case, below
// the report files path for a standard report.
std::string ReportMessageKey(const std::string& templateFileName);

// The rules of one message record (or none).
class TVNSTblSyRptMsgReportsBusinessRules {
 public:
  explicit TVNSTblSyRptMsgReportsBusinessRules(TTblSyRptMsgReport* record = nullptr) : FRecord(record) {}

  // Gives the table one Memo column per message type, in order, and one row
  // whose values are CR LF, the text, CR LF CR LF; without a record, the
  // single column "NoMsgs" and no row. hasMessages tells whether a type was there.
  void LoadMessagesForReport(report::Table& table, bool& hasMessages);
  // Copies the record and its lines under new keys for the file, in one commit.
  void CloneReport(const std::string& newFileName);
  // Stores the record as this program's, and its lines when they were
  // loaded: new ones (and a new record) get their keys. Inside the storage's
  // work the rows join it; otherwise they are applied at once.
  void Save();
  // Deletes the record and its lines at once.
  void Delete();

 private:
  void PostRecord(TStorage& store);

  TTblSyRptMsgReport* FRecord;
};
