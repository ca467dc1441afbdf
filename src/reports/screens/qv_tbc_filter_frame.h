#pragma once

#include <string>

#include "ground/values/string_list.h"
#include "framework/screens/ui_frame.h"
#include "reports/rules/criteria/tax_bill_options_criteria.h"

class TQorRadioGroup;
class TTestQorCheckBoxv3;

// The advanced filter's "Tax Bill Options" page while bankruptcies are
// tracked: changed-only and deferred-only bills and the bankruptcy choice.
class TQVTBCFilterFrame : public TQORFrame {
 public:
  explicit TQVTBCFilterFrame(QWidget* parent = nullptr);

  bool GetChangedOnly() const;
  bool GetDeferredOnly() const;
  TBankruptcyChoice Bankruptcy() const;
  std::string GetSQL() const;
  std::string GetEnglishSQL() const;
  void GetSpecificControlsValues(TStringList& lines) const;
  void SetSpecificControlsValues(const TStringList& lines);
  void SetInitialStates();

  TTestQorCheckBoxv3* ckbChangedOnly;
  TTestQorCheckBoxv3* ckbDeferredOnly;
  TQorRadioGroup* rgBankrupcy;
};
