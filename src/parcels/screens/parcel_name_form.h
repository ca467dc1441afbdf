#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/screens/child_form.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class TParcel;
class TQORListView;
class TQORMaskEdit;
class TQVParcelContactsUnit;
class TStringList;
class TVNSContactSearch;
class TVNSContactViewService;
class TVNSContactsNameEditFrame;
class TVNSParcelNameLookupFrame;
class TVNSTaxpayerHeaderframe;

// "Manage Names": finds contacts by sort name, shows the selected one's
// mailing label and parcels, and adds, edits and clones contacts. In select
// style "&Select" closes it with OK for the caller to read the chosen
// contact; in add/transfer style "Transfer/&Add" adds or transfers the
// parcel's name in the chosen category to the selected contact.
class TVNSParcelNameAddEditTransferForm : public TVNSSecondaryForm {
 public:
  static constexpr const char* ClassName = "TVNSParcelNameAddEditTransferForm";
  enum class TStyle { Manage, Select, AddTransfer };
  // Every user may open the tool; what it edits follows the names right.
  static bool Permits() { return true; }

  explicit TVNSParcelNameAddEditTransferForm(QWidget* parent = nullptr);
  ~TVNSParcelNameAddEditTransferForm() override;

  void SetFormStyle(TStyle style);
  // Whether the caller's procedure transaction is open while the form shows.
  void SetCallerTransactionOpen(bool open) { FCallerTransactionOpen = open; }
  // The parcel name being changed: its RECORDID and holder (-1 for none),
  // its category (empty for an add), the categories not to offer for adding
  // (comma list) and the PA123 mode (0 offered, 1 not offered, 2 only PA123).
  void SetParcelName(int32_t recordID, int32_t currentContactID, const std::string& categoryCode, TParcel* parcel,
                     const std::string& leaveOut, int pa123Mode);
  // The add/transfer display of the parcel name set.
  void DisplayData();

  // Lists the contacts whose sort name starts with the text (first 40
  // characters, commas ignored, upper case), contactID selected when listed;
  // a blank text empties the list.
  void LookupName(const std::string& text, int32_t contactID);
  // Fills the list from the search's page: at most 100 names, then the row
  // "Over 100 names match, please refine search." when more match.
  void FillNamesList(int32_t contactID);
  // Selects the row (index -1 keeps the selection) and shows its contact.
  void DisplayItemDetail(int index);
  // -1 without a current contact; 0 with no row selected or a blank find
  // box; else the selected contact's CONTACTID.
  int32_t GetContactid() const;
  // The name-edit state on or off.
  void EnableControls(bool editing);
  bool Editing() const { return FEditing; }
  // Adds or transfers the parcel name; true when the form may close.
  bool SaveParcelContactData();
  // Whether this user may add, edit and clone contacts here.
  bool MayEditNames() const;

  // The buttons' actions; errors are raised to the caller.
  void NewName();
  void EditName();
  void CloneOwner();
  void ShowOwner();
  void SaveName();
  void CancelName();

  TVNSTaxpayerHeaderframe* frameHeader;
  TVNSParcelNameLookupFrame* frameParcelNameLookup;
  QWidget* pnlFind;
  QLabel* lblNametoFind;
  QLineEdit* edtNametoFind;
  TQORListView* lvNames;
  QPushButton* btnSameAsOwner;
  QWidget* pnlAssocParcels;
  QLabel* lblAssocParcels;
  TQORListView* lvAssocParcels;
  QGroupBox* pnlSelectedName;
  QPlainTextEdit* memNameandAddress;
  QPushButton* btnEdit;
  QPushButton* btnNew;
  QPushButton* btnCloneOwner;
  TVNSContactsNameEditFrame* frameVNSContactsNameEdit;
  TQORMaskEdit* edtPhone;
  TQORMaskEdit* edtFax;
  QLineEdit* edtEMail;
  QPushButton* btnNameSave;
  QPushButton* btnNameCancel;
  QPushButton* btnTransferAdd;
  QPushButton* btnCancel;
  QCheckBox* ckTBillNewOwner;

 protected:
  void FormUpdateUI() override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void NamesListClicked();
  void NamesListDoubleClicked();
  void TransferAddClicked();
  // Forgets every row of the storage's model heap the form shows.
  void DropStorageRows();
  // The phone, fax, e-mail and retain lines after the frame's lines.
  TStringList NameDataLines() const;

  TStyle FStyle = TStyle::Manage;
  bool FCallerTransactionOpen = false;
  bool FEditing = false;
  bool FNewContact = false;
  TParcel* FParcel = nullptr;
  std::string FCategory;
  int32_t FRecordID = -1;
  int32_t FCurrentContactID = -1;
  std::string FLeaveOut;
  int FPA123Mode = 0;
  int FFullHeight = 0;
  std::string FLastLookedUp;
  std::unique_ptr<TVNSContactSearch> FSearch;
  std::unique_ptr<TVNSContactViewService> FViewService;
  std::unique_ptr<TQVParcelContactsUnit> FParcelContacts;
};

// The select style of the form: lists the names matching name with the
// contact contactID (0 for none) selected and the parcel number (empty for
// none) in the header. Answers the chosen CONTACTID, 0 when the form closed
// with OK but no name was chosen, -1 after Cancel. While Ctrl is held with a
// name selected the form opens in the name-edit state.
int32_t SelectParcelContact(const std::string& name, bool callerTransactionOpen, int32_t contactID,
                            const std::string& parcelNbr);

// The add/transfer style: adds a name to the parcel (empty category) or
// transfers the name recordID of the category from currentContactID. True
// when the form closed with the name saved.
bool ShowParcelTransferForm(int32_t recordID, int32_t currentContactID, const std::string& categoryCode,
                            TParcel* parcel, const std::string& leaveOut, int pa123Mode);
