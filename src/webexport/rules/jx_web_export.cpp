/*
 * Carries the web export's settings between the engine's fields and one of two stores: the system
 * options, or section "WebExp" of an ini file. Both loads fill the same fields and end with the
 * destination folder, and both saves write those fields back. The ini side goes through a small
 * reader and writer that turn values into the text forms of the system options. A setting added
 * here has to be added to both loads and both saves, or one store loses it.
 */
#include "webexport/rules/jx_web_export.h"

#include <filesystem>

#include "foundation/services/files/file_system.h"
#include "foundation/services/options/ini_file.h"
#include "ground/values/qor_strings_flags.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"
#include "taxrules/rules/sysoptions/sys_option_kinds.h"
#include "webexport/rules/web_export_texts.h"

namespace {

const char* const IniSection = "WebExp";

// The ini file's items, read with the forms of the system options.
class TWebExpIniReader {
 public:
  explicit TWebExpIniReader(TIniFile& ini) : ini_(ini) {}

  // The other readers go through here, so a key that is not in the file reads as "N" for a flag,
  // "0" for a number, and empty text for a date or a list.
  std::string Text(const char* key, const char* defaultValue = "") {
    return ini_.ReadWholeString(IniSection, key, defaultValue);
  }
  bool Flag(const char* key) { return StrYNToBoolean(Text(key, "N")); }
  // The first argument joins section and key, as in "WebExp ValueYear", so the conversion knows
  // which setting the text belongs to.
  int Integer(const char* key) { return SysOptionStrictInteger(std::string(IniSection) + " " + key, Text(key, "0")); }
  TDateTime Date(const char* key) { return SysOptionDate(Text(key)); }
  void List(const char* key, TStringList& list) { DelimToStringList(Text(key), list); }

 private:
  // Borrowed, not owned: the file object has to outlive the reader, as iniFile_ does in
  // LoadConfigINI.
  TIniFile& ini_;
};

// The reader's counterpart: each value is turned into text and written through Text(). The forms
// have to stay those the reader parses, or a saved file would not load back to the same values.
class TWebExpIniWriter {
 public:
  explicit TWebExpIniWriter(TIniFile& ini) : ini_(ini) {}

  void Text(const char* key, const std::string& value) { ini_.WriteString(IniSection, key, value); }
  void Flag(const char* key, bool value) { Text(key, SysOptionFlagText(value)); }
  void Integer(const char* key, int value) { Text(key, SysOptionIntegerText(value)); }
  void Date(const char* key, TDateTime value) { Text(key, SysOptionDateText(value)); }
  void List(const char* key, const TStringList& list) { Text(key, StringListToDelim(list)); }

 private:
  TIniFile& ini_;
};

// Trims blanks and tabs, then joins a bare name to the current folder: " web.ini " with /srv/tax
// current gives /srv/tax/web.ini, while "conf/web.ini" is returned as it is, only trimmed.
std::string IniFileInCurrentFolder(std::string name) {
  const auto first = name.find_first_not_of(" \t");
  const auto last = name.find_last_not_of(" \t");
  // A name of blanks alone has no first character to cut from; without this test substr would
  // throw on npos.
  name = first == std::string::npos ? std::string() : name.substr(first, last - first + 1);
  const std::filesystem::path path(name);
  if (path.has_parent_path() || path.is_absolute()) return name;
  return (std::filesystem::current_path() / path).string();
}

}  // namespace

// Needs an open storage, since the date comes from it. DateOf drops the time of day, and the value
// is kept, so OutputStats stamps its lines with this date instead of asking again.
TJXWebExport::TJXWebExport() {
  TStorage* storage = Storage();
  if (!storage || !storage->GetActive()) throw std::logic_error("The web export needs the open tax storage");
  Today = DateOf(storage->CurrentDate());
}

// Defined here and not in the header, because unique_ptr can delete a TIniFile only where its full
// definition is known.
TJXWebExport::~TJXWebExport() = default;

void TJXWebExport::LoadConfigDB() {
  TSysWebExpOption options;
  Parcels = options.GetWebExpParcels();
  Legals = options.GetWebExpLegals();
  Taxes = options.GetWebExpTaxes();
  TaxDetails = options.GetWebExpTaxDetails();
  TaxSinceYear = options.GetTaxSinceYear();
  ValueYear = options.GetWebExpValueYear();
  SettleDate2 = options.GetSettleDate2();
  SettleDate1 = options.GetSettleDate1();
  LastMaint = options.GetLastMaint();
  NextFull1 = options.GetNextFull1();
  NextFull2 = options.GetNextFull2();
  ForceFullAlways = options.GetForceFullAlways();
  LastSettleDate = options.GetLastSettleDate();
  Since = options.GetWebExpSince();
  LastFull = options.GetLastFull();
  DelimToStringList(options.GetPeriodsToExport(), PeriodsToExport);
  DelimToStringList(options.GetExcludeClasses(), ExcludeClasses);
  DelimToStringList(options.GetExcludeUnits(), ExcludeUnits);
  DelimToStringList(options.GetExcludeDistricts(), ExcludeDistricts);
  DelimToStringList(options.GetWebSaleRecordings(), WebSaleRecordings);
  LastTaxPeriod = options.GetLastTaxPeriod();
  // Raises when the folder does not exist; coming last, it does so with the other fields already
  // loaded.
  SetDestinationPath(options.GetWebDestPath());
}

void TJXWebExport::LoadConfigINI(const std::string& fileName) {
  // Lets go of an earlier file first. The assignment alone would build the new object while the
  // old one still existed.
  iniFile_.reset();
  iniFile_ = std::make_unique<TIniFile>(IniFileInCurrentFolder(fileName));
  TWebExpIniReader ini(*iniFile_);
  Parcels = ini.Flag("Parcels");
  Legals = ini.Flag("Legals");
  Taxes = ini.Flag("Taxes");
  TaxDetails = ini.Flag("TaxDetails");
  TaxSinceYear = ini.Integer("TaxSinceYear");
  ValueYear = ini.Integer("ValueYear");
  SettleDate2 = ini.Date("SettleDate2");
  SettleDate1 = ini.Date("SettleDate1");
  LastMaint = ini.Date("LastMaint");
  // The key is "NextFull", without the 1 of the field; SaveConfigINI writes the same name, and the
  // two have to agree.
  NextFull1 = ini.Date("NextFull");
  NextFull2 = ini.Date("NextFull2");
  ForceFullAlways = ini.Flag("ForceFullAlways");
  LastSettleDate = ini.Date("LastSettleDate");
  Since = ini.Date("Since");
  LastFull = ini.Date("LastFull");
  ini.List("PeriodsToExport", PeriodsToExport);
  ini.List("ExcludeClasses", ExcludeClasses);
  ini.List("ExcludeUnits", ExcludeUnits);
  ini.List("ExcludeDistricts", ExcludeDistricts);
  ini.List("WebSaleRecordings", WebSaleRecordings);
  // Keeps at most three characters: "ABCD" becomes "ABC", while a shorter or empty text stays as
  // it is.
  LastTaxPeriod = ini.Text("LastTaxPeriod").substr(0, 3);
  SetDestinationPath(ini.Text("DestPath"));
}

void TJXWebExport::SetDestinationPath(const std::string& folder) {
  // Checked before the assignment, so a refused folder leaves the former DestPath in place.
  CheckDirectoryExists(folder);
  DestPath = WithFolderSeparator(folder);
}

void TJXWebExport::SaveConfig() {
  // LoadConfigDB does not touch iniFile_, so once an ini file has been loaded, saves go to that
  // file.
  if (iniFile_)
    SaveConfigINI();
  else
    SaveConfigDB();
}

// As each key is stored on its own, a failure part way leaves the keys before it with new values
// and those after it with the old ones.
void TJXWebExport::SaveConfigDB() {
  TSysWebExpOption options;
  options.SetWebExpParcels(Parcels);
  options.SetWebExpLegals(Legals);
  options.SetWebExpTaxes(Taxes);
  options.SetWebExpTaxDetails(TaxDetails);
  options.SetTaxSinceYear(TaxSinceYear);
  options.SetWebExpValueYear(ValueYear);
  options.SetSettleDate2(SettleDate2);
  options.SetSettleDate1(SettleDate1);
  options.SetLastMaint(LastMaint);
  options.SetNextFull1(NextFull1);
  options.SetNextFull2(NextFull2);
  options.SetForceFullAlways(ForceFullAlways);
  options.SetLastSettleDate(LastSettleDate);
  options.SetWebExpSince(Since);
  options.SetLastFull(LastFull);
  options.SetPeriodsToExport(StringListToDelim(PeriodsToExport));
  options.SetExcludeClasses(StringListToDelim(ExcludeClasses));
  options.SetExcludeUnits(StringListToDelim(ExcludeUnits));
  options.SetExcludeDistricts(StringListToDelim(ExcludeDistricts));
  options.SetWebSaleRecordings(StringListToDelim(WebSaleRecordings));
  options.SetLastTaxPeriod(LastTaxPeriod);
  options.SetWebDestPath(DestPath);
}

void TJXWebExport::SaveConfigINI() {
  // The method is public and can be called after LoadConfigDB alone, when there is no file object
  // to write through.
  if (!iniFile_) return;
  TWebExpIniWriter ini(*iniFile_);
  ini.Flag("Parcels", Parcels);
  ini.Flag("Legals", Legals);
  ini.Flag("Taxes", Taxes);
  ini.Flag("TaxDetails", TaxDetails);
  ini.Integer("TaxSinceYear", TaxSinceYear);
  ini.Integer("ValueYear", ValueYear);
  ini.Date("SettleDate2", SettleDate2);
  ini.Date("SettleDate1", SettleDate1);
  ini.Date("LastMaint", LastMaint);
  ini.Date("NextFull", NextFull1);
  ini.Date("NextFull2", NextFull2);
  ini.Flag("ForceFullAlways", ForceFullAlways);
  ini.Date("LastSettleDate", LastSettleDate);
  ini.Date("Since", Since);
  ini.Date("LastFull", LastFull);
  ini.List("PeriodsToExport", PeriodsToExport);
  ini.List("ExcludeClasses", ExcludeClasses);
  ini.List("ExcludeUnits", ExcludeUnits);
  ini.List("ExcludeDistricts", ExcludeDistricts);
  ini.List("WebSaleRecordings", WebSaleRecordings);
  ini.Text("LastTaxPeriod", LastTaxPeriod);
  ini.Text("DestPath", DestPath);
}
