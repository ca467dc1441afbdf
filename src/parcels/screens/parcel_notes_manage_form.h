#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "framework/screens/business_rollup_form.h"
#include "framework/screens/list_view.h"

class IParcelKeyLists;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TQORCalendarEdit;
class TQORTestCurrencyEditv3;
class TTblParcel;
class TTblParcelBusinessRules;
class TTblParcelNote;
class TTblParcelNoteBusinessRules;
class TVNSTaxpayerHeaderframe;

// The list of the notes form: category, note, tax year, secure, report date
// and alert of each note.
class TJXParcelNotesManageListviewForm : public TVNSListViewForm {
  Q_OBJECT

 public:
  enum TColumn { ColCategory, ColNote, ColTaxYear, ColSecure, ColReport, ColAlert };
  explicit TJXParcelNotesManageListviewForm(QWidget* owner = nullptr);

  TQORListView* lvParcelNotes;
};

// "Manage Parcel Notes": the notes of one parcel in a list ordered by
// category, the selected one below; clerks with the right add, change and
// delete this program's notes and copy a note to picked parcels ("S&ave +").
// The form holds its own edit mode.
class TJXParcelNotesManageForm : public TQORBusinessRollupForm, public IQORBusinessRollupFormContext {
  Q_OBJECT

 public:
  // Shows a modal dialog of the key lists; true when the clerk confirmed.
  using TPickParcels = std::function<bool(IParcelKeyLists& lists)>;

  static constexpr int MaxNoteLength = 16380;

  // Opens on the parcel's notes; a RECORDID found on the first page is
  // selected and, unless keepListOpen, shown in the detail.
  TJXParcelNotesManageForm(TTblParcel& parcel, int32_t recordID = 0, bool keepListOpen = false,
                           QWidget* owner = nullptr);
  ~TJXParcelNotesManageForm() override;

  // Notes were saved or an edit was cancelled.
  bool Changed() const { return FChanged; }

  void SetMode(int mode) override;
  int GetMode() const override { return FMode; }
  void CancelUpdatesForTaskForms() override {}
  void ApplyUpdatesForTaskForms() override {}

  void InitializeFilter() override;
  void ReloadDataIntoObjects() override;
  bool AddDatatoList() override;
  void DisplayItemInList(QTreeWidgetItem* item) override;
  void FieldAndPropertyForColumn(int column, std::string& sortFields, std::string& sortProperties) override;
  void DisplayDataBind() override;
  void DisplayDataEmpty() override;
  void UpdateData() override;
  void InternalApplyUpdates() override;
  void InternalCancelUpdates() override;
  void EnableControls(bool editing) override;
  void SetInitialFormState() override;
  void SaveTopItemKeyValue(QTreeWidgetItem* item) override;
  void SavePosition() override;
  void GotoSavedPosition() override;
  void BeforeSave() override;
  void InternalResize() override;

  // The commands of the buttons; errors are raised to the caller.
  void btnEditClick();
  void btnNewClick();
  void btnSaveClick();
  void btnCancelClick();
  // Asks, deletes and reloads. A No answer ends silently; a refusal of the
  // database is raised with the deletion dropped.
  void btnDeleteClick();
  // Saves, then copies the saved note to the parcels picked.
  void btnSavePlusClick();

  // The note shown; null when none.
  TTblParcelNote* CurrentNote() const;
  // The note may be edited here: written by this program.
  bool NoteIsOwn() const;
  TJXParcelNotesManageListviewForm* NotesListForm() const;

  TPickParcels PickParcels;

  TVNSTaxpayerHeaderframe* frameHeader;
  QComboBox* cbCategory;
  QCheckBox* ckbSecuredAccess;
  QCheckBox* ckbAlertOnAccess;
  TQORCalendarEdit* edtAutoExpireDate;
  TQORCalendarEdit* edtCreateDate;
  QLabel* lbCreateDate;
  QLabel* lbCreateUser;
  TQORTestCurrencyEditv3* edtTaxYear;
  QPlainTextEdit* memNotes;
  QPushButton* btnSave;
  QPushButton* btnCancel;
  QPushButton* btnSavePlus;
  QPushButton* btnEdit;
  QPushButton* btnNew;
  QPushButton* btnDelete;
  QPushButton* btnFirst;
  QPushButton* btnPrior;
  QPushButton* btnNext;
  QPushButton* btnLast;
  QPushButton* btnClose;

 protected:
  void FormShow() override;
  // Tab in the note goes to Save, or to Close when Save cannot take the
  // focus; Shift+Tab goes to "Alert on Access:".
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  QWidget* MakeDetail();
  void MakeButtons();
  // The button runs the command; an error is shown, an abort ends it quietly.
  void OnClick(QPushButton* button, void (TJXParcelNotesManageForm::*command)());
  void LoadCategories();
  TTblParcelNoteBusinessRules* CurrentRules() const;
  void UpdateButtons();
  bool EditOpen() const;

  std::string FParcelNbr;
  int32_t FInitialRecordID;
  bool FKeepListOpen;
  bool FChanged = false;
  int FMode = ModeView;
  int32_t FSavedRecordID = 0;
  // A copy of the note just saved, for "S&ave +".
  std::unique_ptr<TTblParcelNote> FSavedNote;
};

// Shows the notes form of the rules' parcel, modally; true when notes were
// saved or an edit cancelled. An error that ends the showing is shown, and
// true is answered so that the caller reloads.
bool EditParcelNotes(TTblParcelBusinessRules& rules, int32_t recordID, bool keepListOpen);
