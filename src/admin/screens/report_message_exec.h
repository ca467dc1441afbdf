#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "reportframework/rules/report_messages.h"

class QTreeWidget;
class QTreeWidgetItem;

class TStorage;

// The message texts of the program's report templates, kept in memory while
// the report-messages page edits them: one record per report and message
// type, shown as a tree of folders, reports and message types.
class TVNSSysPrefReportMessageExec {
 public:
  struct TRecord {
    std::string ReportCaption;
    int32_t MessageId = 0;
    std::string MessageType;
    std::string MessageDsc;
    TTblSyRptMsgReport* Report = nullptr;  // the record the line belongs to
  };

  explicit TVNSSysPrefReportMessageExec(QTreeWidget* tree) : FTree(tree) {}

  // The records of the templates that exist, and the tree ordered by the
  // folders' sort order, folder, report and message type.
  void LoadDataFromDb();
  // Every text into its record's line, each record saved by its rules, in
  // one unit of work of the storage.
  void SaveDataToDb(TStorage& storage);
  // The text of the node (the selected one when null); empty for none.
  std::string LoadMemo(const QTreeWidgetItem* node = nullptr) const;
  // The text for the node (the selected one when null), when it is a message type.
  void SaveMemo(const std::string& text, const QTreeWidgetItem* node = nullptr);
  // A message-type leaf: no children and a parent.
  bool CanEditMemo(const QTreeWidgetItem* node = nullptr) const;
  // Collapses the tree, then selects and expands the parent of the first leaf.
  void ExpandFirstNode();

  const std::vector<TRecord>& Records() const { return FRecords; }

 private:
  const QTreeWidgetItem* NodeOr(const QTreeWidgetItem* node) const;
  // The record of a message-type node; -1 for none.
  int RecordOf(const QTreeWidgetItem* node) const;

  QTreeWidget* FTree;
  std::vector<std::unique_ptr<TTblSyRptMsgReport>> FReports;
  std::vector<TRecord> FRecords;
};
