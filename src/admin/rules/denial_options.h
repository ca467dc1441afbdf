#pragma once

#include <functional>
#include <memory>
#include <string>

#include "foundation/services/model/custom_model.h"
#include "ground/values/currency.h"
#include "framework/rules/business_rules.h"

class TCustomSysOption;

enum TDenialCollectionAuthList { dcaCounty, dcaLocal_Unit };

// The three options the denial billing reads: the least admin fee, the admin
// fee rate (a percent) and who collects denied taxes. The collection
// authority is shown but never edited.
class TJXSysOptionsDenials : public TCustomModel {
 public:
  TJXSysOptionsDenials();

  const TPropTable& PropTable() const override;
  void Clone(const TCustomModel& source) override;

  Currency GetMinAdmin() const { return FMinAdmin; }
  void SetMinAdmin(Currency value) { FMinAdmin = value; }
  Currency GetAdminFeeRate() const { return FAdminFeeRate; }
  void SetAdminFeeRate(Currency value) { FAdminFeeRate = value; }
  TDenialCollectionAuthList GetDeniedCollectionAuth() const { return FDeniedCollectionAuth; }
  void SetDeniedCollectionAuth(TDenialCollectionAuthList value) { FDeniedCollectionAuth = value; }

 private:
  Currency FMinAdmin;
  Currency FAdminFeeRate;
  TDenialCollectionAuthList FDeniedCollectionAuth = dcaLocal_Unit;
};

// "C" is the county; anything else the local unit.
TDenialCollectionAuthList DenialCollectionAuthFromCode(const std::string& code);
std::string DenialCollectionAuthCode(TDenialCollectionAuthList value);
// The collection authority read by Read. When reading fails, ReleaseScreen
// runs, the warning "Invalid denied by reason in db: " with what was read is
// shown and the local unit is taken.
TDenialCollectionAuthList ReadDenialCollectionAuth(const std::function<std::string()>& Read,
                                                   const std::function<void()>& ReleaseScreen);

// Reads the options through the cached reader when made; Validate refuses
// negative amounts; Save writes them through an accessor without a
// transaction of its own, so the writes join the caller's work.
class TJXSysOptionsDenialsBusinessRules : public TQORBusinessRules {
 public:
  // ReleaseScreen unlocks the screen before the warning of an unreadable
  // collection authority.
  explicit TJXSysOptionsDenialsBusinessRules(std::function<void()> ReleaseScreen = {});
  ~TJXSysOptionsDenialsBusinessRules() override;

  TJXSysOptionsDenials& Denials() { return *FDenials; }

  void Validate() override;
  void Save() override;
  void Delete() override {}

 private:
  TJXSysOptionsDenialsBusinessRules(std::unique_ptr<TJXSysOptionsDenials> denials,
                                    const std::function<void()>& ReleaseScreen);

  std::unique_ptr<TJXSysOptionsDenials> FDenials;
};
