/*
 * Moves the denial options from the global reader into a model, checks them and writes them back.
 * Constructing the rules object fills the model, the caller edits it through Denials(), and
 * Validate and Save work on that same instance. The collection authority is stored as a one-letter
 * code, so a pair of functions converts it on the way in and out. Save does not call Validate, so
 * the caller has to do that first.
 */
#include "admin/rules/denial_options.h"

#include <string_view>

#include "foundation/services/dialogs/message_dialogs.h"
#include "ground/values/qor_typinfo.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"

namespace {

// Names stand in the order of the enum: dcaCounty is 0 and dcaLocal_Unit is 1, so a new value
// needs its name at the same position.
constexpr std::string_view DenialCollectionAuthNames[] = {"dcaCounty", "dcaLocal_Unit"};
const TEnumTypeInfo DenialCollectionAuthTypeInfo{"TDenialCollectionAuthList", DenialCollectionAuthNames};

}  // namespace

TJXSysOptionsDenials::TJXSysOptionsDenials() {
  SetPropState("DeniedCollectionAuth", false, "");
}

const TPropTable& TJXSysOptionsDenials::PropTable() const {
  using T = TJXSysOptionsDenials;
  static const TPropInfo properties[] = {
      MakeProp<TPropKind::Currency, &T::GetMinAdmin, &T::SetMinAdmin>("MinAdmin"),
      MakeProp<TPropKind::Currency, &T::GetAdminFeeRate, &T::SetAdminFeeRate>("AdminFeeRate"),
      MakeProp<TPropKind::Enumeration, &T::GetDeniedCollectionAuth, &T::SetDeniedCollectionAuth>(
          "DeniedCollectionAuth", {}, &DenialCollectionAuthTypeInfo),
  };
  static const TPropTable table("TJXSysOptionsDenials", nullptr, properties);
  return table;
}

void TJXSysOptionsDenials::Clone(const TCustomModel& source) {
  // The cast is unchecked, so source must really be a TJXSysOptionsDenials.
  const auto& other = static_cast<const TJXSysOptionsDenials&>(source);
  FMinAdmin = other.FMinAdmin;
  FAdminFeeRate = other.FAdminFeeRate;
  FDeniedCollectionAuth = other.FDeniedCollectionAuth;
}

TDenialCollectionAuthList DenialCollectionAuthFromCode(const std::string& code) {
  // The comparison is exact: "c" and an empty text both give the local unit, and no text raises.
  return code == "C" ? dcaCounty : dcaLocal_Unit;
}

std::string DenialCollectionAuthCode(TDenialCollectionAuthList value) {
  return value == dcaCounty ? "C" : "L";
}

TDenialCollectionAuthList ReadDenialCollectionAuth(const std::function<std::string()>& Read,
                                                   const std::function<void()>& ReleaseScreen) {
  std::string stored;
  try {
    stored = Read();
    return DenialCollectionAuthFromCode(stored);
  } catch (const std::exception&) {
    // An empty std::function would throw when called, hence the test.
    if (ReleaseScreen) ReleaseScreen();
    MsgWarning("Invalid denied by reason in db: " + stored);
    return dcaLocal_Unit;
  }
}

TJXSysOptionsDenialsBusinessRules::TJXSysOptionsDenialsBusinessRules(std::function<void()> ReleaseScreen)
    : TJXSysOptionsDenialsBusinessRules(std::make_unique<TJXSysOptionsDenials>(), ReleaseScreen) {}

// The base is initialized before FDenials, so it takes the pointer while denials still owns the
// model; the move then changes the owner but not the address.
TJXSysOptionsDenialsBusinessRules::TJXSysOptionsDenialsBusinessRules(std::unique_ptr<TJXSysOptionsDenials> denials,
                                                                     const std::function<void()>& ReleaseScreen)
    : TQORBusinessRules(denials.get()), FDenials(std::move(denials)) {
  FDenials->SetMinAdmin(gGlobalSysOption.GetDenialMinAdmin());
  FDenials->SetAdminFeeRate(gGlobalSysOption.GetDenialAdminFeeRate());
  FDenials->SetDeniedCollectionAuth(
      ReadDenialCollectionAuth([] { return gGlobalSysOption.GetDenialCollectionAuth(); }, ReleaseScreen));
}

TJXSysOptionsDenialsBusinessRules::~TJXSysOptionsDenialsBusinessRules() = default;

void TJXSysOptionsDenialsBusinessRules::Validate() {
  // Clearing first keeps the errors of an earlier call from piling up; zero passes both checks.
  GetValidateErrors().Clear();
  BRCheck(FDenials->GetMinAdmin() >= Currency(), "minadmin=Admin Fee cannot be less than zero");
  BRCheck(FDenials->GetAdminFeeRate() >= Currency(), "adminfeerate=Admin Fee Rate cannot be less than zero");
}

void TJXSysOptionsDenialsBusinessRules::Save() {
  TSysOption options;
  // Set before the first setter, so that all three writes run under the caller's transaction.
  options.OwnTransaction = false;
  options.SetDenialMinAdmin(FDenials->GetMinAdmin());
  options.SetDenialAdminFeeRate(FDenials->GetAdminFeeRate());
  // A code other than "C" was read as the local unit, so it goes back as "L".
  options.SetDenialCollectionAuth(DenialCollectionAuthCode(FDenials->GetDeniedCollectionAuth()));
}
