#pragma once

#include <memory>
#include <string>

#include "ui/widgets/forms/secondary_form.h"
#include "reportframework/rules/event_entries_report.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QWidget;
class TQORCalendarEdit;
class TTestQORComboBox;

namespace db {
class Database;
}

// "Event Entries Report": which entry types, a date range and (in one
// variant) a category; the count of matching entries; Print previews them
// (or prints them straight away, when the user skips a very large preview).
class TQOREventEntriesReportForm : public TQorSecondaryForm {
 public:
  // Reads through `database`, or the program's storage when null.
  explicit TQOREventEntriesReportForm(QWidget* parent = nullptr, db::Database* database = nullptr);
  ~TQOREventEntriesReportForm() override;

  // Hides the category panel; the form shrinks by its height.
  void HideCategory();
  void LoadCategories();
  // One program run's entries; empty for every run.
  void SetProcess(const std::string& process) { FProcess = process; }
  // The filter the boxes, dates and category make.
  TEventEntriesFilter Filter() const;
  // Shows the number of matching entries.
  void UpdateCount();
  int EntryCount() const { return FCount; }

  // A type box was clicked: the last checked one stays checked.
  void TypeClick(QCheckBox* box);
  // Asks to skip the preview above 10,000 entries, then prints.
  void PrintClick();
  void EditClick();
  // Sets the boxes and the title, and previews without showing the form.
  void PrintReport(const std::string& process, const std::string& title, bool errors, bool critWarnings,
                   bool warnings, bool information);

  TQOREventEntriesReportDataModule& DataModule() { return *FModule; }

  QCheckBox* ErrorsCheckBox;
  QCheckBox* WarningsCheckBox;
  QCheckBox* InfoCheckBox;
  QCheckBox* CritWarningsCheckBox;
  TQORCalendarEdit* edtBeginDate;
  TQORCalendarEdit* edtEndDate;
  QWidget* pnlCategory;
  TTestQORComboBox* cbCategory;
  QLineEdit* edtErrors;
  QPushButton* btnPrint;
  QPushButton* btnClose;
  QPushButton* btnEdit;

 private:
  std::unique_ptr<TQOREventEntriesReportDataModule> FModule;
  std::string FProcess;
  int FCount = 0;
};

// The dialog over the log with its category panel, shown modally.
void ShowEventEntriesFormWithCat(const std::string& process);
// The same without the category panel.
void ShowEventEntriesForm(const std::string& process);
