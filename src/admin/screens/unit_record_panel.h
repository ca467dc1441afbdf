#pragma once

#include <QComboBox>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "admin/screens/code_record_form.h"
#include "admin/screens/code_table_panel.h"

class QHBoxLayout;
class QPushButton;

// The code box of a record page; OnCloseUp runs when its list closes.
class TCodePickCombo : public QComboBox {
 public:
  using QComboBox::QComboBox;
  void hidePopup() override;
  std::function<void()> OnCloseUp;
};

// A code table kept record by record (tax units, villages): the records are
// read into a local list in code order when the page is first set up; the
// clerk moves through them with First, Prior, Next and Last, adds with New
// and deletes with Delete there; OK or Apply writes the deleted codes, then
// the records edited here, in one procedure work cancelled whole on any error.
// The treasurer memo (column "TREASURER") must hold a line before the record
// is stored; while it is edited the dialog's OK and tree are disabled.
class TQVUnitRecordPanel : public TQVCategoryDetailPanelForm {
 public:
  TQVUnitRecordPanel(const char* className, const char* caption, const char* codeColumn, const char* codeCaption,
                     std::vector<TCodeField> fields);
  ~TQVUnitRecordPanel() override;

  void SetupAsPreferenceForm() override;
  void ApplyUpdates() override;

  // Each moves from where the stored record stands in the list after it was stored.
  void sbFirstClick() {
    Navigate([] { return 0; });
  }
  void sbPriorClick() {
    Navigate([this] { return FCurrent - 1; });
  }
  void sbNextClick() {
    Navigate([this] { return FCurrent + 1; });
  }
  void sbLastClick() {
    Navigate([this] { return static_cast<int>(FRecords.size()) - 1; });
  }
  void btnNewClick();
  void btnDeleteClick();
  // Stores the shown record into the local list (with the checks when
  // validate); a blank code stores nothing and shows the first record.
  void SaveShown(bool validate);
  // The treasurer memo holds a line; a memo of blank lines is cleared.
  bool ValidTreasurerAddr();
  // A double-click on the e-mail box mails its address.
  void edtEMailDblClick();

  const std::vector<TCodeRecord>& Records() const { return FRecords; }
  const std::vector<std::string>& DeletedCodes() const { return FDeleted; }
  // The shown record's position; -1 when the list is empty.
  int Current() const { return FCurrent; }
  std::string CurrentCode() const;

  TCodePickCombo* cbCode;
  TCodeRecordForm* Form;
  QPushButton* sbFirst;
  QPushButton* sbPrior;
  QPushButton* sbNext;
  QPushButton* sbLast;
  QPushButton* btnNew;
  QPushButton* btnDelete;

 protected:
  // Choosing a code in the box shows its record; a code typed that is not
  // listed is refused when the list closes, with InvalidCodeMessage.
  void SelectByCode();
  const char* InvalidCodeMessage = "";
  // A code typed over the shown record's that another record holds is refused with this.
  const char* DuplicateCodeMessage = "";
  // A failed check of the shown record stops New with its message, rather than silently.
  bool NewRaisesChecks = false;
  // Escape in the treasurer and assessor memos presses the dialog's Cancel.
  void EscapeInMemosCancels();
  // The row of the code box and its buttons, for a page's own buttons.
  QHBoxLayout* ButtonRow;

  // The stored records, in code order.
  virtual std::vector<TCodeRecord> ReadRecords() = 0;
  virtual void DeleteRecord(const std::string& code) = 0;
  virtual void WriteRecord(const TCodeRecord& record) = 0;
  // Further checks of a record stored with checks; raise their message.
  virtual void CheckShown() {}
  // Sets what storing the shown record sets beyond its controls.
  virtual void StoringShown(TCodeRecord&) {}
  // Runs inside the apply's work after the records are written.
  virtual void WriteWithRecords() {}
  // Ran after the apply committed.
  virtual void Applied() {}

  bool eventFilter(QObject* watched, QEvent* event) override;
  void ShowCurrent();
  // Enables the dialog's OK and tree, or disables them.
  void SetOKButtonStatus(bool enabled);
  const std::string& CodeColumn() const { return FCodeColumn; }

 private:
  bool FMemosEscapeCancel = false;
  void Load();
  // Stores the shown record, then shows the record at the index target gives.
  void Navigate(const std::function<int()>& target);
  void EnableControls(bool enabled);
  void UpdateButtons();
  void ReloadCodes();
  // A code typed over the shown record's that another record holds raises DuplicateCodeMessage.
  void RefuseTakenCode();
  void TreasurerChanged();
  void CodeCloseUp();
  void CodeSelected(int index);

  std::string FCodeColumn;
  std::vector<TCodeRecord> FRecords;
  std::vector<std::string> FDeleted;
  // The codes of the records edited since loading, or since the last apply.
  std::set<std::string> FChanged;
  // The shown record as storing it unedited gives it.
  TCodeRecord FShownAs;
  int FCurrent = -1;
  bool FInserting = false;
  bool FShowing = false;
  bool FLoaded = false;
};
