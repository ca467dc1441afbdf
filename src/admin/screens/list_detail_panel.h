#pragma once

#include <set>
#include <string>
#include <vector>

#include "admin/screens/code_record_form.h"
#include "admin/screens/code_table_panel.h"

class QListWidget;
class QTreeWidget;
class QPushButton;

// A code table kept as a list of codes beside the detail of the chosen one
// (property classes, payment methods, disburse-to codes): the rows are read
// into a working copy when the page is first set up, New, Edit, Save, Cancel
// and Delete work there, and OK or Apply writes the deleted codes and the
// rows changed here. While a row is edited the list and the dialog's OK,
// Apply, Cancel and tree are unavailable.
class TQVListDetailPanel : public TQVCategoryDetailPanelForm {
 public:
  enum TMode { mView = 0, mEdit = 1, mNew = 2 };

  // secondColumnFrom: the field that starts a second column of the detail.
  TQVListDetailPanel(const char* className, const char* caption, const char* codeColumn, std::vector<TCodeField> fields,
                     const char* secondColumnFrom = "");

  void SetupAsPreferenceForm() override;
  void ApplyUpdates() override;
  bool ValidateUpdates() override { return RefuseWhileEditing(); }
  bool ValidateOnCancel() override { return RefuseWhileEditing(); }

  void btnNewClick();
  void btnEditClick();
  void btnSaveClick();
  void btnCancelClick();
  void btnDeleteClick();
  // Leaving the code box: a code that differs from the current code is
  // judged by AcceptCode; a refused one reverts and takes the focus.
  // Answers whether the code box holds an accepted code.
  bool edtCodeExit();
  // Shows the row of the list's item (clamped to the list).
  void ShowItem(int item);

  TMode Mode() const { return FMode; }
  const std::vector<TCodeRecord>& Records() const { return FRecords; }
  const std::vector<std::string>& DeletedCodes() const { return FDeleted; }
  // The row shown; -1 for none.
  int Current() const { return FCurrent; }

  QListWidget* lbCodes;
  // The list as columns, when the page asks for them (ShowColumns); it
  // follows lbCodes, which stays hidden.
  QTreeWidget* lvName = nullptr;
  TCodeRecordForm* Form;
  QPushButton* btnNew;
  QPushButton* btnEdit;
  QPushButton* btnDelete;
  QPushButton* btnSave;
  QPushButton* btnCancel;
  QPushButton* sbFirst;
  QPushButton* sbPrior;
  QPushButton* sbNext;
  QPushButton* sbLast;

 protected:
  virtual std::vector<TCodeRecord> ReadRecords() = 0;
  // The list's text of a row.
  virtual std::string ItemText(const TCodeRecord& record) const = 0;
  // Checks the entry before Save; raises the first fault after focusing its control.
  virtual void CheckEntry(const TCodeRecord& entry) = 0;
  // Raises when the row may not be deleted.
  virtual void CheckDelete(const TCodeRecord&) {}
  // Built-in rows may not be edited or deleted.
  virtual bool IsInherent(const TCodeRecord&) const { return false; }
  // Whether the list shows the row (a filter).
  virtual bool Listed(const TCodeRecord&) const { return true; }
  // A new entry's defaults.
  virtual void NewEntry(TCodeRecord&) {}
  // Whether a code typed over the current code may stay (asked while editing).
  virtual bool AcceptCode(const std::string&) { return true; }
  // The code Delete removes from the table.
  virtual std::string DeletedCode(const TCodeRecord& record) const { return record.at(FCodeColumn); }
  // Writes the deleted codes and ChangedRows in one transaction.
  virtual void Save() = 0;
  // The editing state changed; the page adjusts its own controls.
  virtual void EditingChanged(bool) {}
  // The row was shown.
  virtual void Shown() {}
  // The text asked of a page closed while editing.
  virtual const char* CloseWhileEditingMessage() const {
    return "You may not close this form until you either save or cancel your changes.";
  }
  // A second edit of a code (new rows only, or every row): the code in edit mode stays read-only.
  bool CodeReadOnlyInEdit = true;
  // The focus on Edit.
  const char* EditFocusColumn = "";
  // Cancel of a new entry shows the first row rather than the one shown before.
  bool CancelNewShowsFirst = false;
  // The list shows its items in the order of their texts, new ones included.
  bool SortedList = false;
  // Shows the list as a read-only list view with these column captions.
  void ShowColumns(const std::vector<std::string>& captions);
  // The texts of an item's columns in the list view.
  virtual std::vector<std::string> ItemColumns(const TCodeRecord&) const { return {}; }
  // The list view selects the item lbCodes selects.
  void FollowList();

  // Rebuilds the list from the rows it shows and selects the current one.
  void SyncList();
  // Raises text after moving the focus to column's control.
  [[noreturn]] void Refuse(const char* column, const std::string& text);
  void SetEditing(bool on);
  const std::string& CodeColumn() const { return FCodeColumn; }
  std::vector<TCodeRecord>& WorkingRows() { return FRecords; }
  // Whether the row differs from every row as read (or last applied): only such rows are written.
  bool Edited(const TCodeRecord& record) const { return FRead.count(record) == 0; }
  // The rows Save writes: those edited here, or entered again after their code was deleted here.
  // Another workstation's changes to the rest stay.
  std::vector<TCodeRecord> ChangedRows() const;
  std::string ShownCode() const;
  // The code the entry began with, or last accepted; empty for a new entry.
  const std::string& CurrentCode() const { return FCurrentCode; }
  // Whether a row other than the one edited holds the code.
  bool CodeTaken(const std::string& code) const;

 private:
  bool RefuseWhileEditing();
  void UpdateButtons();

  std::string FCodeColumn;
  std::vector<TCodeRecord> FRecords;
  std::vector<int> FListed;  // the row of each list item
  std::vector<std::string> FDeleted;
  std::set<TCodeRecord> FRead;  // the rows as read, or as last applied
  TCodeRecord FNewEntry;  // the defaults of the entry New began
  std::string FCurrentCode;
  bool FJudgingCode = false;  // AcceptCode is asking
  TMode FMode = mView;
  int FCurrent = -1;
  bool FLoaded = false;
};
