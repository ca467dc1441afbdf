#pragma once

#include <vector>

#include "admin/rules/collection_option_rules.h"
#include "admin/screens/sys_option_panel.h"

class QCheckBox;
class QComboBox;
class QRadioButton;
class TQORCurrencyEdit;
class TQORTestCurrencyEditv3;
class QLineEdit;

// "Tax Bills and Collections": the options of cashiering, e-payments and
// receipts. Money options stay within 0 to 999.99, the receipt count is a
// whole number; a refused entry gets its stored value back.
class TQVSysPrefTBCForm : public TQVSysOptionPanelForm {
 public:
  TQVSysPrefTBCForm();

  bool ValidateUpdates() override;

  QCheckBox* ckPayPromptDetail;
  QCheckBox* ckTrackBankruptcies;
  QRadioButton* rbTBCByOwner;
  QRadioButton* rbTBCByTaxpayer;
  QCheckBox* ckbDTTransferInclICFT;
  QCheckBox* ckbdtTransferInclBLL;
  QCheckBox* ckbdtTransferInclPP;
  QLineEdit* edtTaxReceiptPrefix;
  TQORTestCurrencyEditv3* edtNbrofTaxReceipts;
  QRadioButton* rbEPayUnpaid;
  QRadioButton* rbEPayReturnRcpts;
  QCheckBox* ckbAdjDiscount;
  QCheckBox* ckbRefundAllOverpay;
  TQORCurrencyEdit* edtMaxAdjustment;
  TQORCurrencyEdit* edtMinAdjustment;
  TQORCurrencyEdit* edtMaxChangeReturned;
  TQORCurrencyEdit* edtMaxPIAAdjustment;
  QCheckBox* ckbInterestChangesAllowed;
  QCheckBox* ckbPenaltyChangesAllowed;
  QCheckBox* ckbAdminFeeChangesAllowed;
  // Kept hidden and never stored: how taxes were once calculated, and the
  // authority of new fees.
  QRadioButton* rbCalcMBOR;
  QRadioButton* rbCalcFinal;
  QComboBox* cbFeeAuthority;

 protected:
  void LoadOptions() override;
  void StoreOptions() override;

 private:
  struct TMoneyField {
    TQORCurrencyEdit* edit;
    Currency (TCustomSysOption::*stored)();
    const TAmountLimitTexts* texts;
  };

  // The field's refusal, with its stored value put back and the focus in it;
  // empty when it passes.
  std::string CheckMoneyField(const TMoneyField& field);
  void CheckReceiptCount();

  std::vector<TMoneyField> FMoneyFields;
};
