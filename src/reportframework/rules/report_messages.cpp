/*
 * Finds, loads, copies, saves and deletes the message records of report templates, and turns a
 * record's lines into a one-row table for the report. Lookups return detached copies of storage
 * rows, so edits reach the database only through the rules class, which posts them back by key.
 * The lines are read on first use and held in the record, and Save looks at that held set to
 * decide whether lines are written at all. The folder alias and sort order are worked out on each
 * call from the stored file name and the App option file.
 */
#include "reportframework/rules/report_messages.h"

#include <filesystem>

#include "foundation/services/files/file_names.h"
#include "foundation/services/files/program_info.h"
#include "foundation/services/logging/trace.h"
#include "foundation/services/options/option_files.h"
#include "ground/values/qor_strings_chars.h"
#include "ground/values/qor_strings_sql.h"
#include "ground/values/text_basics.h"
#include "data/models/rows/sy_rpt_msg_details.h"
#include "data/models/rows/sy_rpt_msg_reports.h"
#include "reportframework/rules/own_transaction.h"
#include "reportframework/rules/report_files.h"
#include "reportframework/rules/report_order.h"
#include "reportframework/rules/report_utils.h"
#include "data/storage/model_frame.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "data/storage/work_guards.h"
#include "taxrules/rules/lookups/tax_utilities.h"

namespace {


// The program's code for its message records: its base name in upper case
// when that has at most two characters, else none (no filter).
std::string MessageApplicationCode() {
  // The length is tested after trimming: a base name "tx" gives "TX", while "taxes" gives the
  // empty string and so no filter.
  const std::string code = UpperCase(Trim(BaseName(ProgramFileName())));
  return code.size() > 2 ? std::string() : code;
}

std::unique_ptr<TTblSyRptMsgReport> RecordOf(const TCustomSyRptMsgReport& row) {
  auto record = std::make_unique<TTblSyRptMsgReport>();
  record->Clone(row);
  return record;
}

// Passing an error_code makes a failed check come back as false instead of throwing, so a bad path
// counts as no file.
bool IsFile(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

}  // namespace

void RegisterReportMessageRowClasses(TStorage& storage) {
  storage.SyRptMsgReportClass = RowClass<TTblSyRptMsgReport>();
  storage.SyRptMsgDetailClass = RowClass<TTblSyRptMsgDetail>();
}

std::string ReportMessageKey(const std::string& templateFileName) {
  std::string key = LowerCase(templateFileName);
  // The key is already in lower case, so the path must be lowered too or Replace would not find
  // it.
  if (IsStandardReport(templateFileName, true)) key = Replace(key, LowerCase(GetReportFilesPath()), "");
  return key;
}

// Working rows are tried only when there is a program code, and the first match there ends the
// search before any query is made. The comparison uses the upper-case name, so the caller's
// spelling does not matter.
std::unique_ptr<TTblSyRptMsgReport> TTblSyRptMsgReport::FindByReportName(const std::string& fileName) {
  const std::string upper = UpperCase(fileName);
  const std::string code = MessageApplicationCode();
  TStorage& store = *Storage();
  if (!code.empty()) {
    const TSyRptMsgReports& cached = *store.SyRptMsgReportsWorking;
    for (int i = 0; i < cached.Count(); ++i) {
      const TCustomSyRptMsgReport& row = *cached.GetItem(i);
      if (row.GetReportFilenameUpper() == upper && row.GetSourceapp() == code) return RecordOf(row);
    }
  }
  std::string where = "Report_FileNAme_Upper = " + ToSqlString(upper);
  if (!code.empty()) where += " and SourceApp = " + ToSqlString(code);
  TModelFrame frame(store);
  // Two rows are asked for so that a second match shows up: Count() is then 2 and the result is
  // null, just as when nothing matches.
  const TSyRptMsgReports* rows = store.TSyRptMsgReports_ByCreateFirstPage(2, where, "");
  return rows->Count() == 1 ? RecordOf(*rows->GetItem(0)) : nullptr;
}

std::vector<std::unique_ptr<TTblSyRptMsgReport>> TTblSyRptMsgReport::ReportsOfApp(const std::string& sourceApp) {
  std::vector<std::unique_ptr<TTblSyRptMsgReport>> records;
  TStorage& store = *Storage();
  TModelFrame frame(store);
  // The page size is the largest 32-bit integer, so the first page is in effect the whole result.
  const TSyRptMsgReports* rows = store.TSyRptMsgReports_ByCreateFirstPage(
      2147483647, "SourceApp = " + ToSqlString(sourceApp), "Report_FileName_Upper");
  for (int i = 0; i < rows->Count(); ++i) records.push_back(RecordOf(*rows->GetItem(i)));
  return records;
}

std::vector<TRptMessageDetail>& TTblSyRptMsgReport::GetSyRptMsgDetails() {
  if (!FDetails) {
    // Lines are gathered in a local vector and moved into FDetails only at the end, so a read that
    // throws leaves the record unloaded and the next call tries again. An empty result is kept as
    // well, which spares a record without lines from being queried each time.
    std::vector<TRptMessageDetail> details;
    TModelFrame frame(*Storage());
    const TSyRptMsgDetails* rows = Storage()->TSyRptMsgDetails_ByCreateFirstPage(
        2147483647, "Report_id = " + std::to_string(GetReportId()), "Message_Type");
    for (int i = 0; i < rows->Count(); ++i) {
      const TCustomSyRptMsgDetail& row = *rows->GetItem(i);
      details.push_back({row.GetMessageId(), row.GetMessageType(), row.GetMessageDesc()});
    }
    FDetails = std::move(details);
  }
  return *FDetails;
}

// Both the existence test and the caption go through this path, so they judge the same file.
std::string TTblSyRptMsgReport::TemplatePath() const {
  return GetIsAStandardReport() ? ResolveReportPath(GetReportFilename(), GetReportFilesPath())
                                : ReportPathFromStored(GetReportFilename());
}

std::string TTblSyRptMsgReport::GetTheReportCaption() const {
  const std::string path = TemplatePath();
  return IsFile(path) ? GetReportCaption(path) : GetReportFilename();
}

bool TTblSyRptMsgReport::GetIsAStandardReport() const {
  return IsStandardReport(GetReportFilename(), true);
}

bool TTblSyRptMsgReport::GetDoesReportExist() const { return IsFile(TemplatePath()); }

std::string TTblSyRptMsgReport::GetTheDirectoryAlias() const {
  // The folder is lowered before the root paths are cut off, because those are lowered as well.
  // For a standard report, what remains might be "standard/tax bills/", which becomes "tax bills"
  // and, with no alias listed, "Tax Bills". The same remainder "tax bills" of a custom report
  // gives "Custom.Tax Bills".
  std::string folder = LowerCase(ExtractFilePath(ReportPathFromStored(GetReportFilename())));
  const bool standard = GetIsAStandardReport();
  folder = Replace(folder, LowerCase(standard ? GetReportFilesPath() : GetReportMetadataPath()), "");
  if (standard) folder = Replace(folder, "standard/", "");
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  const std::string alias = GetDirectoryAlias(folder, '/');
  return standard ? alias : "Custom." + alias;
}

std::string TTblSyRptMsgReport::GetDirSortOrder() const {
  TStringList lines;
  // Without an option file the list stays empty, the loop does not run, and even a custom folder
  // gets "00".
  if (AppOptionsFile) AppOptionsFile->ReadSectionValues("ReportSortOrder", lines);
  const std::string alias = GetTheDirectoryAlias();
  const bool custom = LowerCase(alias).find("custom.") != std::string::npos;
  for (int i = 0; i < lines.Count(); ++i) {
    Trace(lines[i]);
    if (lines.ValueFromIndex(i) == alias) return lines.Names(i);
    // This stands after the comparison, so a custom folder is checked against the first line and
    // then leaves the loop.
    if (custom) return "99";
  }
  return "00";
}

void TVNSTblSyRptMsgReportsBusinessRules::LoadMessagesForReport(report::Table& table, bool& hasMessages) {
  hasMessages = false;
  // The table is replaced first, so columns and rows from an earlier load cannot remain.
  table = report::Table();
  if (FRecord == nullptr) {
    table.defineColumns({{"NoMsgs", report::ColumnType::Memo, 0}});
    return;
  }
  const std::vector<TRptMessageDetail>& details = FRecord->GetSyRptMsgDetails();
  std::vector<report::ColumnDef> columns;
  for (const TRptMessageDetail& detail : details) columns.push_back({detail.MessageType, report::ColumnType::Memo, 0});
  hasMessages = !details.empty();
  if (!hasMessages) {
    table.defineColumns({{"NoMsgs", report::ColumnType::Memo, 0}});
    return;
  }
  table.defineColumns(columns);
  report::RowRef row = table.append();
  for (size_t i = 0; i < details.size(); ++i)
    row.set(i, report::Value::Text(ReportLineBreak + details[i].MessageDesc + ReportLineBreak + ReportLineBreak));
  row.post();
}

// Requires a record. FRecord itself is left unchanged and still stands for the original file after
// the call.
void TVNSTblSyRptMsgReportsBusinessRules::CloneReport(const std::string& newFileName) {
  TStorage& store = *Storage();
  // This is a copy of the lines as held in memory, so edits not yet saved go into the clone too.
  const std::vector<TRptMessageDetail> details = FRecord->GetSyRptMsgDetails();
  TModelFrame frame(store);
  TUnitOfWork work(store);
  const int32_t reportID = store.GenID("sy_rpt_msg_reports_ids", 1);
  TCustomSyRptMsgReport* report = store.SyRptMsgReportsWorking->Add();
  report->SetReportId(reportID);
  report->SetReportFilename(newFileName);
  report->SetReportFilenameUpper(UpperCase(newFileName));
  report->SetSourceapp(SourceAppIs());
  for (const TRptMessageDetail& detail : details) {
    TCustomSyRptMsgDetail* line = store.SyRptMsgDetailsWorking->Add();
    line->SetMessageId(store.GenID("sy_rpt_msg_details_ids", 1));
    line->SetReportId(reportID);
    line->SetMessageType(detail.MessageType);
    line->SetMessageDesc(detail.MessageDesc);
  }
  // The new report row and its lines are handed over together here, after all of them have been
  // filled in.
  work.Apply();
}

void TVNSTblSyRptMsgReportsBusinessRules::Save() {
  if (FRecord == nullptr) return;
  TStorage& store = *Storage();
  // When updates are already under way the rows are only posted, and Apply is left to the code
  // that started them.
  if (store.UpdatesStarted()) {
    PostRecord(store);
    return;
  }
  TModelFrame frame(store);
  TUnitOfWork work(store);
  PostRecord(store);
  work.Apply();
}

// Copies the record into storage rows without applying them, which is why Save can call it in
// either case. A key of 0 means not stored yet, for the record and for each line.
void TVNSTblSyRptMsgReportsBusinessRules::PostRecord(TStorage& store) {
  const std::string code = SourceAppIs();
  TCustomSyRptMsgReport* report = nullptr;
  if (FRecord->GetReportId() != 0) {
    // The query's result is not used directly; the row is then looked up by key among the working
    // rows.
    store.TSyRptMsgReports_ByCreateFirstPage(1, "Report_ID = " + std::to_string(FRecord->GetReportId()), "");
    report = store.SyRptMsgReportsWorking->FindItemPK(FRecord->GetReportId());
  } else {
    FRecord->SetReportId(store.GenID("sy_rpt_msg_reports_ids", 1));
  }
  // Reached for a new record and also for one whose key finds no row; the second kind is added
  // again under the key it already has.
  if (report == nullptr) {
    report = store.SyRptMsgReportsWorking->Add();
    report->SetReportId(FRecord->GetReportId());
  }
  FRecord->SetReportFilenameUpper(UpperCase(FRecord->GetReportFilename()));
  FRecord->SetSourceapp(code);
  report->SetReportFilename(FRecord->GetReportFilename());
  report->SetReportFilenameUpper(FRecord->GetReportFilenameUpper());
  report->SetSourceapp(code);
  // Lines that were never loaded are unset, not empty, so saving just the record leaves its stored
  // lines alone.
  if (!FRecord->FDetails) return;
  for (TRptMessageDetail& detail : *FRecord->FDetails) {
    TCustomSyRptMsgDetail* line = nullptr;
    if (detail.MessageId != 0) {
      store.TSyRptMsgDetails_ByCreateFirstPage(1, "Message_ID = " + std::to_string(detail.MessageId), "");
      line = store.SyRptMsgDetailsWorking->FindItemPK(detail.MessageId);
    } else {
      // The key is written back into the record's own line, so the next Save looks for that row
      // instead of adding another.
      detail.MessageId = store.GenID("sy_rpt_msg_details_ids", 1);
    }
    if (line == nullptr) {
      line = store.SyRptMsgDetailsWorking->Add();
      line->SetMessageId(detail.MessageId);
    }
    line->SetReportId(FRecord->GetReportId());
    line->SetMessageType(detail.MessageType);
    line->SetMessageDesc(detail.MessageDesc);
  }
}

// Only the database is changed: the record in memory keeps its key and its loaded lines.
void TVNSTblSyRptMsgReportsBusinessRules::Delete() {
  if (FRecord == nullptr) return;
  InOwnTransaction(*Storage(), [&](db::Statement& remove) {
    remove.SetSql("delete from SY_RPT_MSG_REPORTS where REPORT_ID = :REPORT_ID");
    remove.ParamByName("REPORT_ID").SetInt32(FRecord->GetReportId());
    remove.Execute();
  });
}
