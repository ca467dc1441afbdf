#pragma once

#include <string>
#include <vector>

#include "importexport/rules/findings/import_finding_rows.h"
#include "framework/screens/ui_frame.h"

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class TQORComboBox;
class TQorSetControlColors;

// The warnings and errors one import step logged under its process id, with
// the counts the step gave and a view filter.
class TVNSSysEventFrame : public TQORFrame {
 public:
  static constexpr const char* PrintTitle = "Import Errors and Warnings Report";

  // Reads through `database`, or the program's storage when null.
  explicit TVNSSysEventFrame(QWidget* parent = nullptr, db::Database* database = nullptr);

  void SetWarnCount(int count) { FWarnCount = count; }
  void SetCritWarnCount(int count) { FCritWarnCount = count; }
  void SetErrorCount(int count) { FErrorCount = count; }
  // Selects "Errors & Warnings" without reading.
  void SetProcessID(const std::string& processId);
  void SetTitle(const std::string& title);
  // The colours the rows are drawn in (the hosting form's); the standard ones until given.
  void SetQorSetControlColors(const TQorSetControlColors* colors) { FColors = colors; }
  // Reads the entries of the view and shows them with the counts.
  void DisplayData();
  // Previews the entries of the view's types through the installed prints:
  // A errors and both warnings, E errors, W both warnings.
  void PrintData();
  // The view key chosen: A, E or W.
  std::string ViewKey() const;
  const std::vector<TImportFindingRow>& Rows() const { return FRows; }

  void cbErrorViewChange();
  void lvErrorsColumnClick(int column);
  // Below 0 when `a` sorts before `b` by the sort column: the parcel number,
  // or the description for any other column, as case-sensitive text.
  int lvErrorsCompare(const QTreeWidgetItem& a, const QTreeWidgetItem& b) const;
  // Red text for errors and critical warnings; the background alternates by
  // the row's index, selected or not.
  void lvErrorsAdvancedCustomDrawItem(QTreeWidgetItem& item, int index);

  QLabel* lbGridDescription;
  QLabel* lbParseWarnings;
  QLabel* lbCritWarnings;
  QLabel* lbParseErrors;
  QTreeWidget* lvErrors;
  TQORComboBox* cbErrorView;

 private:
  void FillList();
  void PaintRows();

  db::Database* FDatabase;
  std::string FProcessId;
  int FWarnCount = 0;
  int FCritWarnCount = 0;
  int FErrorCount = 0;
  int FSortColumn = 0;
  bool FBusy = false;
  const TQorSetControlColors* FColors = nullptr;
  std::vector<TImportFindingRow> FRows;
};
