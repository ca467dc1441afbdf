/*
 * Loads report message texts into flat records, presents them as a tree and writes edited texts
 * back. A tree node leads to its record through its own text and that of its parent, which
 * RecordOf compares with the message type and report caption. Edits stay in the records until
 * SaveDataToDb carries them into the report objects and saves those in one unit of work. Loading
 * has to come first, as it creates both the records and the nodes.
 */
#include "admin/screens/report_message_exec.h"

#include <QTreeWidget>
#include <algorithm>

#include "ui/controls/layout_routines.h"
#include "ground/values/qor_strings_chars.h"
#include "ground/values/string_list.h"
#include "data/models/rows/sy_rpt_msg_details.h"
#include "data/storage/model_frame.h"
#include "data/storage/storage.h"
#include "data/storage/work_guards.h"
#include "ui/widgets/latin1_text.h"
#include "reportframework/rules/report_messages.h"
#include "taxrules/rules/lookups/tax_utilities.h"

void TVNSSysPrefReportMessageExec::LoadDataFromDb() {
  // The records hold plain pointers into the reports owned by FReports, so they are dropped before
  // those reports are replaced.
  FRecords.clear();
  FReports = TTblSyRptMsgReport::ReportsOfApp(SourceAppIs());
  std::vector<std::string> sorted;
  int number = 0;
  for (const auto& report : FReports) {
    // Counted before the skip, so the number is the report's position in FReports starting at 1:
    // if the second of three is absent, the others keep 1 and 3.
    ++number;
    if (!report->GetDoesReportExist()) continue;
    const std::string caption = report->GetTheReportCaption();
    // Folders, report and type are cut at "\", so a caption may hold dots.
    const std::string folders = Replace(Replace(report->GetTheDirectoryAlias(), "/", "\\"), ".", "\\");
    for (const TRptMessageDetail& detail : report->GetSyRptMsgDetails()) {
      FRecords.push_back({caption, detail.MessageId, detail.MessageType, detail.MessageDesc, report.get()});
      // With sort order "02", folders "Tax/Bills", caption "Bill", type "Footer" and number 3,
      // this gives "02/Tax\Bills\Bill\Footer=3".
      sorted.push_back(report->GetDirSortOrder() + "/" + folders + "\\" + caption + "\\" + detail.MessageType + "=" +
                std::to_string(number));
    }
  }
  // The order is that of text, so "10" sorts before "9". The prefix up to the first "/" has then
  // done its work and is cut off; the folders hold no "/" by now.
  std::sort(sorted.begin(), sorted.end());
  TStringList lines;
  for (const std::string& line : sorted) lines.Add(line.substr(line.find('/') + 1));
  BuildTreeView(FTree, true, "\\", lines);
  ExpandFirstNode();
}

void TVNSSysPrefReportMessageExec::SaveDataToDb(TStorage& storage) {
  TModelFrame frame(storage);
  TUnitOfWork work(storage);
  std::vector<TTblSyRptMsgReport*> edited;
  for (const TRecord& record : FRecords) {
    for (TRptMessageDetail& detail : record.Report->GetSyRptMsgDetails())
      if (detail.MessageId == record.MessageId) detail.MessageDesc = record.MessageDsc;
    // A report with several message types has several records but is saved once, after the texts
    // of all its records are in place.
    if (std::find(edited.begin(), edited.end(), record.Report) == edited.end()) edited.push_back(record.Report);
  }
  for (TTblSyRptMsgReport* report : edited) TVNSTblSyRptMsgReportsBusinessRules(report).Save();
  work.Apply();
}

const QTreeWidgetItem* TVNSSysPrefReportMessageExec::NodeOr(const QTreeWidgetItem* node) const {
  return node ? node : FTree->currentItem();
}

bool TVNSSysPrefReportMessageExec::CanEditMemo(const QTreeWidgetItem* node) const {
  node = NodeOr(node);
  return node && node->childCount() == 0 && node->parent() != nullptr;
}

int TVNSSysPrefReportMessageExec::RecordOf(const QTreeWidgetItem* node) const {
  // This also ensures that the node has a parent, whose text is read next.
  if (!CanEditMemo(node)) return -1;
  const std::string caption = ToLatin1(node->parent()->text(0));
  const std::string type = ToLatin1(node->text(0));
  for (std::size_t i = 0; i < FRecords.size(); ++i)
    if (FRecords[i].ReportCaption == caption && FRecords[i].MessageType == type) return static_cast<int>(i);
  return -1;
}

std::string TVNSSysPrefReportMessageExec::LoadMemo(const QTreeWidgetItem* node) const {
  const int record = RecordOf(NodeOr(node));
  return record < 0 ? std::string() : FRecords[static_cast<std::size_t>(record)].MessageDsc;
}

void TVNSSysPrefReportMessageExec::SaveMemo(const std::string& text, const QTreeWidgetItem* node) {
  const int record = RecordOf(NodeOr(node));
  if (record >= 0) FRecords[static_cast<std::size_t>(record)].MessageDsc = text;
}

void TVNSSysPrefReportMessageExec::ExpandFirstNode() {
  FTree->collapseAll();
  // The iterator visits parents before their children, so the first leaf found is the topmost one.
  // Its ancestors are opened from the inside out, and the report is selected rather than the
  // message type. An empty tree gets no selection.
  for (QTreeWidgetItemIterator it(FTree); *it; ++it)
    if ((*it)->childCount() == 0 && (*it)->parent()) {
      QTreeWidgetItem* parent = (*it)->parent();
      for (QTreeWidgetItem* up = parent; up; up = up->parent()) up->setExpanded(true);
      FTree->setCurrentItem(parent);
      return;
    }
}
