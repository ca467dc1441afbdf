#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/framework/child_form.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TQORListView;
class TVNSContactSearch;
class TVNSContactViewService;
class TVNSTaxpayerHeaderframe;

// "Manage Names": finds contacts by sort name and shows the selected one's
// mailing label and parcels. In select style "&Select" closes it with OK for
// the caller to read the chosen contact; Cancel or Esc closes it with Cancel.
class TVNSParcelNameAddEditTransferForm : public TVNSSecondaryForm {
 public:
  enum class TStyle { Manage, Select };

  explicit TVNSParcelNameAddEditTransferForm(QWidget* parent = nullptr);
  ~TVNSParcelNameAddEditTransferForm() override;

  void SetFormStyle(TStyle style);
  TStyle FormStyle() const { return FStyle; }
  // Whether the caller's procedure transaction is open while the form shows.
  void SetCallerTransactionOpen(bool open) { FCallerTransactionOpen = open; }
  bool CallerTransactionOpen() const { return FCallerTransactionOpen; }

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

  TVNSTaxpayerHeaderframe* frameHeader;
  QLabel* lblNametoFind;
  QLineEdit* edtNametoFind;
  TQORListView* lvNames;
  QPlainTextEdit* memNameandAddress;
  QLabel* lblAssocParcels;
  TQORListView* lvAssocParcels;
  QPushButton* btnTransferAdd;
  QPushButton* btnCancel;

 protected:
  void FormUpdateUI() override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void NamesListClicked();
  void NamesListDoubleClicked();

  TStyle FStyle = TStyle::Manage;
  bool FCallerTransactionOpen = false;
  std::string FLastLookedUp;
  std::unique_ptr<TVNSContactSearch> FSearch;
  std::unique_ptr<TVNSContactViewService> FViewService;
};

// The select style of the form: lists the names matching name with the
// contact contactID (0 for none) selected and the parcel number (empty for
// none) in the header. Answers the chosen CONTACTID, 0 when the form closed
// with OK but no name was chosen, -1 after Cancel.
int32_t SelectParcelContact(const std::string& name, bool callerTransactionOpen, int32_t contactID,
                            const std::string& parcelNbr);
