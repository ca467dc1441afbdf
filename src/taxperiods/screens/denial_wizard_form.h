#pragma once

#include <memory>

#include "framework/screens/br_edit_forms.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class TQORCalendarEdit;
class TQORTestCurrencyEditv3;
class TQorBandedTableView;
class TDenialWizardGeneralFrame;
class TVNSManagePAHeaderFrame;
class TDenialWizardSummaryFrame;
class TVNSManagePADenialTaxBillsSelectFrame;
class TWGDenialBill;
class TWGDenialBillBusinessRules;

// "New Denial Bill" / "Edit Denial Bill": the general page (parcel, denial
// date, who denied and why), the details page (the periods to deny with their
// new percentages and waivers) and the summary page (the amounts; the void
// reason of an edit), each checked by the rules before the next; Finish
// saves in one unit of work.
//
// Made by its class name it raises a new bill over rules of its own, which
// outlive the form's binding (held by a base that is destroyed last).
struct TDenialWizardOwnedRules {
  std::unique_ptr<TWGDenialBillBusinessRules> OwnedRules;
};

class TVNSManagePANewDenialForm : private TDenialWizardOwnedRules, public TQORBREditWizardForm {
 public:
  // A new bill over empty new-bill rules of its own, bound at once.
  explicit TVNSManagePANewDenialForm(QWidget* parent = nullptr);
  // Over rules the caller keeps and binds (a new bill or an edit).
  TVNSManagePANewDenialForm(TWGDenialBillBusinessRules& rules, bool editing, QWidget* parent = nullptr);
  ~TVNSManagePANewDenialForm() override;

  TWGDenialBillBusinessRules& Rules() const { return FRules; }

  QWidget* tsGeneral = nullptr;
  QWidget* tsDetails = nullptr;
  QWidget* tsSummary = nullptr;
  TVNSManagePAHeaderFrame* frameHeader;
  TDenialWizardGeneralFrame* frameGeneral;
  TQORCalendarEdit* txtDenialDate;
  QLabel* txtDenialyear;
  QLabel* lblEndofGrace;
  QComboBox* cbDeniedByEnum;
  QCheckBox* chkIsReasonOwnerNotMIRes;
  QCheckBox* chkIsReasonnotprincipalres;
  QCheckBox* ckbIsReasonPersonNotOwner;
  QPlainTextEdit* memReasonOtherDescription;
  QLineEdit* txtCoowner;
  QCheckBox* chkIsAmnesty;
  TQORTestCurrencyEditv3* edtGroupPC;
  TVNSManagePADenialTaxBillsSelectFrame* frameDetails;
  TQorBandedTableView* cxgPeriods;
  QLineEdit* lblDenialBilledTotal;
  TDenialWizardSummaryFrame* frameSummary;

 protected:
  void ValidatePage(QWidget* sheet) override;
  void FormUpdateUI() override;
  void StartUpdates() override;
  void ApplyUpdates() override;
  void CancelUpdates() override;

 private:
  void BuildForm(bool editing);

  TWGDenialBillBusinessRules& FRules;
};

class TQVCustomTaxBillBusinessRules;

// Shows the receipts an edit's save made (the receipts confirmation of the
// cashiering screens, which the program installs); none: nothing is shown.
using TDenialEditReceiptsView = void (*)(TQVCustomTaxBillBusinessRules& rules, QWidget* owner);
void SetDenialEditReceiptsView(TDenialEditReceiptsView view);

// A new denial bill through the wizard; answers whether one was saved.
bool NewDenialBillForm(QWidget* parent);
// The bill edited through the wizard; after a save that made receipts, the
// receipts confirmation shows them. Answers whether the edit was saved.
bool EditDenialBillForm(TWGDenialBill& bill, QWidget* parent);
