/*
 * Turns the text of a memo box into a report: the text is split into lines, each line becomes a
 * record of an in-memory table, and the template runs over that table.
 */
#include "importexport/rules/results/general_memo_exec.h"

#include "platform/report/table.h"
#include "reportframework/rules/report_files.h"

TVNSQVGeneralMemoExec::TVNSQVGeneralMemoExec(std::string templatePath)
    : TTableReportExec(std::move(templatePath), {{"Message", report::ColumnType::Memo, 0}},
                       "Select * from View_Parcels WHERE ParcelNbr='*X*X*X*' and 1=0") {}

void TVNSQVGeneralMemoExec::SaveErrors(const std::vector<std::string>& memoLines) {
  report::Table& rows = Rows();
  rows.clear();
  for (const std::string& line : memoLines) rows.append().set("Message", report::Value::Text(line)).post();
  SetRecordCount(static_cast<int>(memoLines.size()));
}

// "a\r\n\r\nb\n" gives "a", "" and "b": after the last break the start equals the text's size, so
// no empty line is added.
std::vector<std::string> MemoLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // A last line without a break runs to the end of the text.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

void ReportOnMemo(const std::string& memoText) {
  TVNSQVGeneralMemoExec run(GetReportFilesPath() + "other/GeneralMemo.rtm");
  run.SaveErrors(MemoLines(memoText));
  run.ViewReport();
}
