/*
 * Builds the table through which code can read or rewrite an option without knowing its accessor
 * names. Entries generated from the key list come first, followed by written-out ones for
 * accessors that TCustomSysOption codes by hand. The accessors run on the object passed in, so its
 * cache and transaction settings apply.
 */
#include "taxrules/rules/sysoptions/sys_option_keys.h"

#include "taxrules/rules/sysoptions/custom_sys_option.h"

namespace {

// The overload follows from the getter's return type, so the macros below need no kind.
std::string KeyText(const std::string& value) { return value; }
std::string KeyText(bool value) { return SysOptionFlagText(value); }
std::string KeyText(int value) { return SysOptionIntegerText(value); }
std::string KeyText(Currency value) { return SysOptionMoneyText(value); }
std::string KeyText(TDateTime value) { return SysOptionDateText(value); }

// Capturing nothing is what lets the lambda convert to a plain function pointer.
#define SYS_KEY_READ(getter) [](TCustomSysOption& option) { return KeyText(option.getter()); }
// Passing the typed answer back to the setter rewrites the row in the setter's form; for a missing
// SYS.IMAGE_COPYMODE row, that stores "C".
#define SYS_KEY_WRITE(getter, setter) [](TCustomSysOption& option) { option.setter(option.getter()); }

}  // namespace

const std::vector<TSysOptionKey>& SysOptionKeys() {
  // Built once, on the first call. Entries for read-only keys have a null Description and a null
  // WriteBack, so test WriteBack before calling it.
  static const std::vector<TSysOptionKey> keys = {
#define SYS_OPTION(getter, setter, key, kind, defaultValue, description) \
  {key, TSysOptionKind::kind, defaultValue, description, SYS_KEY_READ(getter), SYS_KEY_WRITE(getter, setter)},
#define SYS_OPTION_READ(getter, key, kind, defaultValue) \
  {key, TSysOptionKind::kind, defaultValue, nullptr, SYS_KEY_READ(getter), nullptr},
#include "taxrules/rules/sysoptions/sys_option_keys.def"
#undef SYS_OPTION
#undef SYS_OPTION_READ
      {"SYS.DEFAULT_COUNTY_NUMBER", TSysOptionKind::Text, "", "Default County Number", SYS_KEY_READ(GetCountyNumber),
       SYS_KEY_WRITE(GetCountyNumber, SetCountyNumber)},
      {"SYS.DOC_COPYMODE", TSysOptionKind::CopyMode, "L", "SYS.DOC_COPYMODE", SYS_KEY_READ(GetCopyModeForDocuments),
       SYS_KEY_WRITE(GetCopyModeForDocuments, SetCopyModeForDocuments)},
      {"SYS.IMAGE_COPYMODE", TSysOptionKind::CopyMode, "C", "SYS.IMAGE_COPYMODE", SYS_KEY_READ(GetCopyModeForImages),
       SYS_KEY_WRITE(GetCopyModeForImages, SetCopyModeForImages)},
      {"SYS.IMAGE_PATH", TSysOptionKind::Text, "", "SYS.IMAGE_PATH", SYS_KEY_READ(GetSysImagePath),
       SYS_KEY_WRITE(GetSysImagePath, SetSysImagePath)},
      {"SYS.SECURED.IMAGE.PATH", TSysOptionKind::Text, "", "SYS.SECURED.IMAGE.PATH",
       SYS_KEY_READ(GetSysSecuredImagePath), SYS_KEY_WRITE(GetSysSecuredImagePath, SetSysSecuredImagePath)},
      {"VNS.SYSALERT", TSysOptionKind::Text, "", "System Alert", SYS_KEY_READ(GetVNSSysAlert),
       SYS_KEY_WRITE(GetVNSSysAlert, SetVNSSysAlert)},
      {"JX.RECEIPT.SUMMARY_ALLOWADMINFEECHANGE", TSysOptionKind::YesNo, "", "Allow tax receipt admin fee change",
       SYS_KEY_READ(GetReceiptAllowAdminChange), SYS_KEY_WRITE(GetReceiptAllowAdminChange, SetReceiptAllowAdminChange)},
      {"JX.WEBEXP.LASTTAXPERIOD", TSysOptionKind::Period, "", "JX.WEBEXP.LASTTAXPERIOD", SYS_KEY_READ(GetLastTaxPeriod),
       SYS_KEY_WRITE(GetLastTaxPeriod, SetLastTaxPeriod)},
  };
  return keys;
}
