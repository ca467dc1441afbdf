/*
 * Turns system option rows into typed values and back. A getter sends its key and default through
 * ReadOption and GetSystemOption, which ask the shared cache or the storage, and converts the text
 * by the option's kind; a setter converts its value to text for SetSystemOption, which writes
 * through the storage. Accessors come from the key list or, where they have rules of their own,
 * are written out. Parcel-number masking builds on these getters and takes its defaults from the
 * global cached object.
 */
#include "taxrules/rules/sysoptions/custom_sys_option.h"

#include <algorithm>

#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "data/storage/work_guards.h"
#include "foundation/services/database/data_folders.h"
#include "foundation/services/metadata/metadata_services.h"
#include "ground/values/assertion_failed.h"
#include "ground/values/text_basics.h"
#include "taxrules/rules/sysoptions/mask_text.h"
#include "taxrules/rules/sysoptions/sys_options_table.h"

// UseCache is false by default and TGlobalCacheableSysOption does not change it, so it is switched
// on here while statics are initialised.
TGlobalCacheableSysOption gGlobalSysOption = [] {
  TGlobalCacheableSysOption option;
  option.UseCache = true;
  return option;
}();

namespace {

// SetSystemOption cuts longer keys and descriptions to these lengths without an error.
constexpr std::size_t SysOptionKeyWidth = 50;
constexpr std::size_t SysOptionDescriptionWidth = 50;

std::string ImagesFolderDefault() {
  const std::string updates = SysOptionUpdatesFolder();
  // updates ends in a separator, which is reused for the new folder: "D:\data\" gives
  // "D:\data\images\".
  return updates + "images" + updates.back();
}

bool IsIniOptionName(const std::string& key) {
  return key.size() >= 4 && UpperCase(key.substr(0, 4)) == "INI.";
}

std::string TrimmedSysOptionText(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

std::string ReplaceEveryChar(std::string text, char from, char to) {
  std::replace(text.begin(), text.end(), from, to);
  return text;
}

std::string ReplaceEveryText(std::string text, const std::string& from, const std::string& to) {
  // The search resumes behind the inserted text, so a replacement that contains from is not
  // replaced again. from must not be empty, or the loop would not end.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Each character of the literal preceded by "\".
std::string EscapedLiteral(const std::string& literal) {
  // With every character escaped, mask letters in the literal lose their meaning: "A0" becomes
  // "\A\0" and shows as "A0".
  std::string escaped;
  for (char c : literal) {
    escaped += '\\';
    escaped += c;
  }
  return escaped;
}

// The kind is settled at compile time, and a kind without a branch of its own gives the text
// unchanged. For DataFolder only the default is expanded to a full path; a stored value is
// returned as it stands.
template <TSysOptionKind Kind>
typename TSysOptionValue<Kind>::Type ReadTyped(TCustomSysOption& option, const char* key, const char* defaultValue) {
  if constexpr (Kind == TSysOptionKind::DataFolder) {
    return option.ReadOption(key, SysOptionDataFolder(defaultValue));
  } else {
    const std::string text = option.ReadOption(key, defaultValue);
    if constexpr (Kind == TSysOptionKind::YesNo) return SysOptionYesNo(text);
    else if constexpr (Kind == TSysOptionKind::NotN) return SysOptionNotN(text);
    else if constexpr (Kind == TSysOptionKind::IntegerOr0) return SysOptionInteger(text, 0);
    else if constexpr (Kind == TSysOptionKind::IntegerOr1) return SysOptionInteger(text, 1);
    else if constexpr (Kind == TSysOptionKind::StrictInteger) return SysOptionStrictInteger(key, text);
    else if constexpr (Kind == TSysOptionKind::Money) return SysOptionMoney(text);
    else if constexpr (Kind == TSysOptionKind::PlainMoney) return SysOptionPlainMoney(text);
    else if constexpr (Kind == TSysOptionKind::Date) return SysOptionDate(text);
    else return text;
  }
}

// Goes by the value's type rather than the kind, so YesNo and NotN options share one stored form,
// as do the integer kinds and the money kinds.
template <TSysOptionKind Kind>
std::string TypedText(const typename TSysOptionValue<Kind>::Type& value) {
  using Type = typename TSysOptionValue<Kind>::Type;
  if constexpr (std::is_same_v<Type, bool>) return SysOptionFlagText(value);
  else if constexpr (std::is_same_v<Type, int>) return SysOptionIntegerText(value);
  else if constexpr (std::is_same_v<Type, Currency>) return SysOptionMoneyText(value);
  else if constexpr (std::is_same_v<Type, TDateTime>) return SysOptionDateText(value);
  else return value;
}

}  // namespace

std::string SysOptionUpdatesFolder() {
  const std::string suite = DbFolderService ? TrimmedSysOptionText(DbFolderService->UpdatesFolder()) : std::string();
  return WithFolderSeparator(suite.empty() ? DefaultDataPath() : suite);
}

void TCustomSysOption::GetSystemOption(const std::string& key, const std::string& defaultValue, std::string& value) {
  // The default goes in first, so value holds it both when the row is missing and when the lookup
  // throws.
  value = defaultValue;
  const std::string name = UpperCase(key);
  std::optional<std::string> stored;
  if (UseCache) {
    stored = gCachedSysOptionsTable.GetSystemOption(name);
  } else {
    TStorage* storage = Storage();
    if (!storage) throw std::logic_error("System options need the tax storage");
    stored = ReadSysOptionValue(*storage, name);
  }
  if (stored) value = *stored;
}

std::string TCustomSysOption::ReadOption(const std::string& key, const std::string& defaultValue) {
  std::string value;
  GetSystemOption(key, defaultValue, value);
  return value;
}

void TCustomSysOption::SetSystemOption(const std::string& key, const std::string& value,
                                       const std::string& description) {
  TStorage* storage = Storage();
  if (!storage) throw std::logic_error("System options need the tax storage");
  const std::string name = (IsIniOptionName(key) ? key : UpperCase(key)).substr(0, SysOptionKeyWidth);
  const std::string label = description.substr(0, SysOptionDescriptionWidth);
  // Without OwnTransaction the commit is left to the caller, so several options can be stored as
  // one unit.
  if (!OwnTransaction) {
    storage->SysoptionsIu(name, value, label, "");
    return;
  }
  TProcedureWork work(*storage);
  storage->SysoptionsIu(name, value, label, "");
  work.Apply();
}

// The header expands the same key list into declarations; here each entry becomes the matching
// definitions, so key, kind and default are stated once.
#define SYS_OPTION(getter, setter, key, kind, defaultValue, description)                      \
  TSysOptionValue<TSysOptionKind::kind>::Type TCustomSysOption::getter() {                  \
    return ReadTyped<TSysOptionKind::kind>(*this, key, defaultValue);                       \
  }                                                                                         \
  void TCustomSysOption::setter(const TSysOptionValue<TSysOptionKind::kind>::Type& value) { \
    SetSystemOption(key, TypedText<TSysOptionKind::kind>(value), description);              \
  }
#define SYS_OPTION_READ(getter, key, kind, defaultValue)                     \
  TSysOptionValue<TSysOptionKind::kind>::Type TCustomSysOption::getter() { \
    return ReadTyped<TSysOptionKind::kind>(*this, key, defaultValue);      \
  }
#include "taxrules/rules/sysoptions/sys_option_keys.def"
#undef SYS_OPTION
#undef SYS_OPTION_READ

std::string TCustomSysOption::GetCountyNumber() { return ReadOption("SYS.DEFAULT_COUNTY_NUMBER", ""); }

void TCustomSysOption::SetCountyNumber(const std::string& value) {
  if (value.size() > 2) throw EAssertionFailed("County number too long");
  SetSystemOption("SYS.DEFAULT_COUNTY_NUMBER", value, "Default County Number");
}

int TCustomSysOption::GetCopyModeForDocuments() {
  const std::string text = ReadOption("SYS.DOC_COPYMODE", "L");
  // Any text but "C" and "M", an empty stored one included, reads as link, the same as the default
  // "L".
  return text == "C" ? 0 : text == "M" ? 1 : 2;
}

void TCustomSysOption::SetCopyModeForDocuments(int value) {
  SetSystemOption("SYS.DOC_COPYMODE", value == 0 ? "C" : value == 1 ? "M" : "L", "SYS.DOC_COPYMODE");
}

int TCustomSysOption::GetCopyModeForImages() {
  const std::string text = ReadOption("SYS.IMAGE_COPYMODE", "C");
  // For images the fallback is copy: unknown texts read as 0, not 2 as for documents.
  return text == "M" ? 1 : text == "L" ? 2 : 0;
}

void TCustomSysOption::SetCopyModeForImages(int value) {
  SetSystemOption("SYS.IMAGE_COPYMODE", value == 2 ? "L" : value == 1 ? "M" : "C", "SYS.IMAGE_COPYMODE");
}

std::string TCustomSysOption::GetSysImagePath() {
  const std::string folder = ReadOption("SYS.IMAGE_PATH", "");
  return TrimmedSysOptionText(folder).empty() ? ImagesFolderDefault() : WithFolderSeparator(folder);
}

void TCustomSysOption::SetSysImagePath(const std::string& value) {
  // A blank value is stored as the expanded default folder, so the option then keeps that path
  // even if the updates folder later changes.
  SetSystemOption("SYS.IMAGE_PATH", TrimmedSysOptionText(value).empty() ? ImagesFolderDefault() : value,
                  "SYS.IMAGE_PATH");
}

std::string TCustomSysOption::GetSysSecuredImagePath() {
  const std::string folder = ReadOption("SYS.SECURED.IMAGE.PATH", "");
  return TrimmedSysOptionText(folder).empty() ? ImagesFolderDefault() : WithFolderSeparator(folder);
}

void TCustomSysOption::SetSysSecuredImagePath(const std::string& value) {
  SetSystemOption("SYS.SECURED.IMAGE.PATH", TrimmedSysOptionText(value).empty() ? ImagesFolderDefault() : value,
                  "SYS.SECURED.IMAGE.PATH");
}

std::string TCustomSysOption::GetVNSSysAlert() { return TrimmedSysOptionText(ReadOption("VNS.SYSALERT", "")); }

void TCustomSysOption::SetVNSSysAlert(const std::string& value) {
  SetSystemOption("VNS.SYSALERT", TrimmedSysOptionText(value), "System Alert");
}

void TCustomSysOption::SetReceiptAllowAdminChange(bool value) {
  SetSystemOption("JX.RECEIPT.SUMMARY_ALLOWADMINFEECHANGE", SysOptionFlagText(value),
                  "Allow tax receipt admin fee change");
}

std::string TCustomSysOption::GetLastTaxPeriod() { return ReadOption("JX.WEBEXP.LASTTAXPERIOD", "").substr(0, 3); }

void TCustomSysOption::SetLastTaxPeriod(const std::string& value) {
  SetSystemOption("JX.WEBEXP.LASTTAXPERIOD", value.substr(0, 3), "JX.WEBEXP.LASTTAXPERIOD");
}

TDateTime TCustomSysOption::DisplayTentativeDate(int year) {
  // The month is clamped first because the day's upper limit depends on it: month 2 and day 31 in
  // 2023 give February 28, and month 0 counts as January.
  const int month = std::clamp(GetDisplayTentativeMonth(), 1, 12);
  const int day = std::clamp(GetDisplayTentativeDay(), 1, DaysInMonth(year, month));
  return EncodeDate(year, month, day);
}

std::string TCustomSysOption::GetPartialParcelNbrFormat() {
  // Turns required mask positions into optional ones: "000-LL" becomes "###-ll".
  std::string mask = GetParcelNbrFormat();
  mask = ReplaceEveryChar(mask, '0', '#');
  mask = ReplaceEveryChar(mask, 'A', 'a');
  mask = ReplaceEveryChar(mask, 'L', 'l');
  mask = ReplaceEveryChar(mask, 'C', 'a');
  const std::string literal = TrimmedSysOptionText(GetParcelFormatLiteral());
  // The literal is added after the replacements, which would otherwise alter its own characters.
  return literal.empty() ? mask : EscapedLiteral(literal) + mask;
}

std::string TCustomSysOption::GetFullParcelNbrFormat() {
  // Works the other way round from the partial format: optional positions become required, so
  // "##-aa" turns into "00-AA".
  std::string mask = GetParcelNbrFormat();
  mask = ReplaceEveryChar(mask, '9', '0');
  mask = ReplaceEveryChar(mask, '#', '0');
  mask = ReplaceEveryChar(mask, 'a', 'A');
  mask = ReplaceEveryChar(mask, 'l', 'L');
  mask = ReplaceEveryChar(mask, 'c', 'C');
  const std::string literal = TrimmedSysOptionText(GetParcelFormatLiteral());
  return literal.empty() ? mask : EscapedLiteral(literal) + mask;
}

std::string TCustomSysOption::GetBlankParcelNbr() {
  // Formatting an empty value leaves the literals and one blank character per data position, so
  // the mask "000-00;1;_" gives "___-__".
  const std::string blank = FormatMaskText(GetParcelNbrFormat(), "");
  const std::string literal = TrimmedSysOptionText(GetParcelFormatLiteral());
  return literal.empty() ? blank : FormatMaskText(EscapedLiteral(literal), "") + blank;
}

// Works on the global options, not on an instance. value is read in full before result is cleared,
// so the caller may pass the same string for both.
void TCustomSysOption::MaskParcelNbrCond(const std::string& value, const std::string& mask,
                                         const std::string& literal, int blankLength, const std::string& prefix,
                                         std::string& result) {
  std::string digits;
  for (char c : value)
    if (c != ' ' && c != '-' && c != '.') digits += c;
  result.clear();
  // A value of separators only gives an empty result, not a blank mask.
  if (digits.empty()) return;
  // The separators were stripped above, so the default mask is switched to leaving literals out of
  // the value. "12345" under "000-00;0;_" gives "123-45"; with ";1;" the "4" would be lost at the
  // hyphen, giving "123-5_".
  const std::string useMask =
      mask.empty() ? ReplaceEveryText(gGlobalSysOption.GetFullParcelNbrFormat(), ";1;", ";0;") : mask;
  const std::size_t useBlankLength =
      blankLength == 0 ? gGlobalSysOption.GetBlankParcelNbr().size() : static_cast<std::size_t>(blankLength);
  // The character 1 asks for the configured literal, since an empty text already means none.
  const std::string useLiteral = literal == std::string(1, '\x01') ? gGlobalSysOption.GetParcelFormatLiteral() : literal;
  const std::string text = TrimmedSysOptionText(prefix) + UpperCase(digits);
  result = FormatMaskText(useMask, text);
  if (!useLiteral.empty() && result.size() == useBlankLength + useLiteral.size() &&
      result.compare(0, useLiteral.size(), useLiteral) == 0)
    result = FormatMaskText(useMask, text.substr(std::min(useLiteral.size(), text.size())));
}

std::function<std::string(const std::string&)> TCustomSysOption::ParcelNbrConditioner() {
  const std::string mask = ReplaceEveryText(gGlobalSysOption.GetFullParcelNbrFormat(), ";1;", ";0;");
  const int blankLength = static_cast<int>(gGlobalSysOption.GetBlankParcelNbr().size());
  const std::string literal = gGlobalSysOption.GetParcelFormatLiteral();
  // The settings are captured by value, so the function can be kept, and later option changes do
  // not reach them.
  return [mask, blankLength, literal](const std::string& value) {
    std::string result;
    MaskParcelNbrCond(value, mask, literal, blankLength, "", result);
    return result;
  };
}

void TCustomSysOption::ParcelNbrChange(void* sender, IParcelNbrEdit* edit) {
  // The chained handler runs first, so the tests below see what it did to the edit.
  if (ChainedOnChange) ChainedOnChange(sender);
  if (edit && edit->Modified() &&
      (edit->Text().empty() || edit->Text() == gGlobalSysOption.GetBlankParcelNbr())) {
    edit->SetText("");
    edit->SetModified(false);
  }
}

void TCustomSysOption::ParcelNbrExit(void* sender) {
  if (ChainedOnExit) ChainedOnExit(sender);
}
