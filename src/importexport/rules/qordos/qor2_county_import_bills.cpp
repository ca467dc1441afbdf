/*
 * Tells the import which files of a period and unit to look for, which reader and staging table
 * each one gets, and then loads the staged configuration into the live tables. The import steps
 * read the IMP_QOR2 tables in source-line order and run each row they take through ConfigRow, so
 * one bad row is logged and undone without stopping the others. The staged levy table is also used
 * earlier, by PostParseChecks, to drop findings about levies that this import will itself define.
 * The staging tables must therefore be filled before any of these steps run.
 */
#include "importexport/rules/qordos/qor2_county_import_bills.h"

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/models/rows/taxunitcontrol.h"
#include "data/storage/storage.h"
#include "foundation/services/files/file_names.h"
#include "ground/db/database_error.h"
#include "ground/db/statement.h"
#include "ground/values/assertion_failed.h"
#include "ground/values/currency.h"
#include "ground/values/null_values.h"
#include "ground/values/text_basics.h"
#include "importexport/rules/engine/import_number_text.h"
#include "importexport/rules/importer/file_masks.h"
#include "importexport/rules/importer/importer_registry.h"
#include "importexport/rules/qordos/qor2_readers.h"
#include "importexport/rules/qordos/qor2_values.h"
#include "taxrules/rules/levies/tax_business_rules.h"
#include "taxrules/rules/taxperiods/control_rates.h"

namespace {

// One staged configuration line, its columns by upper-case name.
class TConfigRow {
 public:
  // Values are copied out, so a row stays usable after the query moves on or closes. A database
  // NULL becomes an empty string, and the code below treats the two alike.
  explicit TConfigRow(const db::Statement& query) {
    for (size_t i = 0; i < query.FieldCount(); ++i) {
      const db::Field& field = query.Fields(i);
      FValues[UpperCase(field.Name())] = field.IsNull() ? std::string() : field.AsString();
    }
  }
  // As stored (right-trimmed by the reader).
  const std::string& Raw(const std::string& column) const {
    const auto found = FValues.find(column);
    // Lookups are case-sensitive against upper-cased names; an unknown column raises an error
    // instead of passing for a blank value.
    if (found == FValues.end()) throw EAssertionFailed("No staged column " + column);
    return found->second;
  }
  std::string Text(const std::string& column) const { return Trim(Raw(column)); }
  // Text that does not parse as an amount gives the default Currency, just as a blank does. Rate
  // differs: only a blank is taken as 0, and other text goes to DecimalNumber together with the
  // column name.
  Currency Money(const std::string& column) const { return Currency::TryParse(Text(column)).value_or(Currency()); }
  // A rate of any scale as staged.
  double Rate(const std::string& column) const { return Text(column).empty() ? 0 : DecimalNumber(Text(column), column); }

 private:
  std::map<std::string, std::string> FValues;
};

// Binds values[0] to :K0, values[1] to :K1 and so on, so the SQL must use those names. The whole
// result is read and the query closed before returning, so callers can write to the database while
// they walk the rows.
std::vector<TConfigRow> ReadConfigRows(TStorage& storage, const std::string& sql,
                                       const std::vector<std::string>& values = {}) {
  auto query = storage.GetNewQuery();
  query->SetSql(sql);
  for (size_t i = 0; i < values.size(); ++i) query->ParamByName("K" + std::to_string(i)).SetString(values[i]);
  std::vector<TConfigRow> rows;
  for (query->Execute(); !query->Eof(); query->Next()) rows.emplace_back(*query);
  query->Close();
  return rows;
}

std::string Numbered(const std::string& stem, int n) {
  return stem + std::to_string(n);
}

// The nine lines of a message, each ended by CR LF, trailing breaks removed.
std::string MessageText(const TConfigRow& message) {
  std::string text;
  bool any = false;
  for (int n = 1; n <= 9; ++n) {
    const std::string line = message.Text(Numbered("LINE", n));
    any = any || !line.empty();
    // Blank lines in the middle keep their place, since only trailing breaks are removed: LINE1
    // "A", LINE2 blank and LINE3 "B" give "A", two line breaks, then "B".
    text += line + "\r\n";
  }
  if (!any) return {};
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
  return text;
}

}  // namespace

TCustomVNSQOR2CountyImportBills::TCustomVNSQOR2CountyImportBills(TStorage& storage) : TVNSCustomImportBills(storage) {
  ImporterName = "QOR-DOS";
  BillSummaryView = "VIEW_IMP_TBILLS";
  AssumeLastNameFirst = true;
}

// Takes the text after the last dot, so TSUMW24.010 gives 010 and a name without a dot gives an
// empty unit. For a configuration file the same rule yields the period: CLASS.W24 gives W24.
void TCustomVNSQOR2CountyImportBills::TaxUnitForFile(const std::string& fileName, std::string& unit) {
  const size_t dot = fileName.rfind('.');
  unit = dot == std::string::npos ? std::string() : fileName.substr(dot + 1);
}

void TCustomVNSQOR2CountyImportBills::ConvertedParcelNum(const std::string& parcel, std::string& text) {
  text = Trim(parcel);
}

std::string TCustomVNSQOR2CountyImportBills::FileCode() const {
  return Trim(GetVillagecode()).empty() ? Trim(GetTaxunit()) : Trim(GetVillagecode());
}

std::string TCustomVNSQOR2CountyImportBills::MaskPart(const std::string& text) {
  const std::string trimmed = Trim(text);
  return trimmed.empty() ? std::string("???") : trimmed;
}

void TCustomVNSQOR2CountyImportBills::PostParseChecks() {
  // The inherited check has to run first, because its findings are what the deletes below remove.
  // With levy 101 in the staged tax table, the TDET entries whose error text is 101 disappear and
  // those for other codes remain.
  TVNSCustomImportBills::PostParseChecks();
  auto drop = Storage().GetNewQuery();
  drop->SetSql("delete from QV_IMPORT_ERRORS where SOURCEFILE = 'TDET' and SOURCEERROR = :CODE");
  for (const std::string& code : ConfiguredLevyCodes()) {
    drop->ParamByName("CODE").SetString(code);
    drop->Execute();
    drop->Close();
  }
}

void TCustomVNSQOR2CountyImportBills::ConfigRow(const std::string& what, const std::string& fileName, int rowNumber,
                                                const std::function<void()>& row, int severity) {
  TStorage& storage = Storage();
  auto savepoint = [&](const char* sql) {
    db::Statement statement(storage.Database(), &storage.Transaction());
    statement.SetParamCheck(false);
    statement.SetSql(sql);
    statement.Execute();
    statement.Close();
  };
  // The same savepoint name serves each row in turn, so calls must not be nested: an inner call
  // would replace the outer row's savepoint.
  savepoint("SAVEPOINT QOR2_CONFIG_ROW");
  try {
    row();
    savepoint("RELEASE SAVEPOINT QOR2_CONFIG_ROW");
  } catch (const std::exception& error) {
    // Model objects held by the storage may carry changes of the failed row, so they are dropped
    // along with the database work that the rollback undoes.
    storage.ClearModels();
    savepoint("ROLLBACK TO SAVEPOINT QOR2_CONFIG_ROW");
    const auto* database = dynamic_cast<const db::EDatabaseError*>(&error);
    const std::string text = database && IsChangedElsewhere(*database) ? ConfigRowChangedElsewhereText() : error.what();
    // Logged after the rollback, so that undoing the row cannot take its own log entry away.
    LogImportError(what, fileName, "", text, severity, rowNumber);
    ++Errors;
  }
}

TVNSQOR2CountyImportBills::TVNSQOR2CountyImportBills(TStorage& storage) : TCustomVNSQOR2CountyImportBills(storage) {}

void TVNSQOR2CountyImportBills::SetImportSearchMask(TStringList& masks) {
  masks.Clear();
  const std::string period = MaskPart(GetTaxperiod());
  const std::string unit = MaskPart(FileCode());
  for (const char* kind : {"CLASS.", "TAXTABLE.", "MESSAGE.", "UNITCTRL."}) masks.Add(kind + period);
  for (const char* kind : {"TSUM", "TDET", "LEGAL"}) masks.Add(kind + period + "." + unit);
}

void TVNSQOR2CountyImportBills::InternalBuildFileMap(bool allEntries) {
  const std::string period = Trim(GetTaxperiod());
  FileMap.push_back({"CLASS." + period, "IMP_QOR2_CLASS", &TVNSQOR2CLASS::Class});
  FileMap.push_back({"TAXTABLE." + period, "IMP_QOR2_TAXTABLE", &TVNSChildTrxImporter::Class});
  FileMap.push_back({"MESSAGE." + period, "IMP_QOR2_MESSAGE", &TVNSQOR2MESSAGE::Class});
  FileMap.push_back({"UNITCTRL." + period, "IMP_QOR2_UNITCTRL", &TVNSChildTrxImporter::Class});
  // With none of the four data updates chosen, only the configuration files are mapped, unless the
  // caller asks for all entries.
  if (!allEntries && !UpdateParcelMasterFile && !UpdateParcelNamesFiles && !UpdateLegalDescriptions && !UpdateTaxBills)
    return;
  const std::string suffix = period + "." + FileCode();
  FileMap.push_back({"TSUM" + suffix, "IMP_TSUM", &TVNSQOR2TSUM::Class});
  FileMap.push_back({"TDET" + suffix, "IMP_TDET", &TVNSQOR2TDET::Class});
  FileMap.push_back({"LEGAL" + suffix, "IMP_LEGAL", &TVNSQOR2LEGAL::Class});
}

void TVNSQOR2CountyImportBills::BuildFileMap() {
  TCustomVNSQOR2CountyImportBills::BuildFileMap();
  InternalBuildFileMap(false);
}

// Starts from an empty map and takes all entries whatever updates are chosen, so staging tables
// that the current options would skip are covered too. IMP_CONTACT has no entry in the ordinary
// map and is added here under the name TSUM.
void TVNSQOR2CountyImportBills::BuildDeleteFileMap() {
  FileMap.clear();
  InternalBuildFileMap(true);
  FileMap.push_back({"TSUM", "IMP_CONTACT", &TVNSChildASCIIImporter::PlainClass});
}

std::vector<std::string> TVNSQOR2CountyImportBills::ConfiguredLevyCodes() {
  std::vector<std::string> codes;
  // When levy definitions are not being updated, the staged tax table will not define anything, so
  // no code is returned and PostParseChecks keeps all its findings.
  if (!UpdateTaxDefs) return codes;
  for (const TConfigRow& row : ReadConfigRows(Storage(), "select TAXNUMBER from IMP_QOR2_TAXTABLE"))
    codes.push_back(row.Text("TAXNUMBER"));
  return codes;
}

std::string TVNSQOR2CountyImportBills::ConfigFileName(const std::string& kind) const {
  return kind + "." + Trim(GetTaxperiod());
}

void TVNSQOR2CountyImportBills::ImportClasses(bool) {
  const std::vector<TConfigRow> rows =
      ReadConfigRows(Storage(), "select * from IMP_QOR2_CLASS order by \"_SOURCELINE_\"");
  const std::string file = ConfigFileName("CLASS");
  int number = 0;
  for (const TConfigRow& row : rows) {
    // The number counts staged rows from 1 and goes up even when a row fails, so later log entries
    // still point at the right row.
    ConfigRow("CLASS", file, ++number, [&] {
      // The later test wins: a class flagged both IFTCFT and TIFA becomes TIF, and one with
      // neither flag stays ADV.
      std::string taxRollCode = "ADV";
      if (ForceYN(row.Raw("IFTCFT"), "N") == "Y") taxRollCode = "IFT";
      if (ForceYN(row.Raw("TIFA"), "N") == "Y") taxRollCode = "TIF";
      std::string propertyType = UpperCase(row.Text("PROPTYPE"));
      if (propertyType.empty()) propertyType = "R";
      // An "A" in FORCESEC counts as yes and is turned into "Y" before ForceYN sees it.
      const std::string forceSec = UpperCase(row.Raw("FORCESEC")) == "A" ? "Y" : row.Raw("FORCESEC");
      // Class codes are passed as stored, including any leading blanks, while descriptions and
      // comments are trimmed on both sides.
      Storage().ClassesIu(row.Raw("CLASS"), row.Raw("STATECLASS"), row.Text("CLASSDESC"), row.Text("STATEDESC"),
                          ForceYN(row.Raw("RETIRED"), "N"), ForceYN(row.Raw("BLL"), "N"), ForceYN(row.Raw("LHI"), "N"),
                          ForceYN(forceSec, "N"), row.Raw("ALTCONVCLASS"), "N", propertyType, row.Text("COMMENTS"), "N",
                          taxRollCode);
    });
  }
}

void TVNSQOR2CountyImportBills::ImportTaxDefs(bool) {
  const std::vector<TConfigRow> rows =
      ReadConfigRows(Storage(), "select * from IMP_QOR2_TAXTABLE order by \"_SOURCELINE_\"");
  const std::string file = ConfigFileName("TAXTABLE");
  int number = 0;
  for (const TConfigRow& row : rows) {
    ConfigRow("TAXTABLE", file, ++number, [&] {
      // Each list opens with a slash and AddCode extends it. A list that is still a lone slash at
      // the end holds no codes, and the sent lambda below turns it into an empty string.
      std::string includes = "/";
      AddCode(includes, "PROPTYPE", row.Raw("TAXTYPE"));
      AddCode(includes, "SCHOOL", row.Raw("SCHOOL"));
      AddCode(includes, "SCHOOL", row.Raw("SCHOOL2"));
      AddCode(includes, "VILLAGE", row.Raw("VILLAGE"));
      AddCode(includes, "SPECIAL", row.Raw("SPECIALDIST"));
      for (int n = 1; n <= 12; ++n) AddCode(includes, "TAXUNIT", row.Raw(Numbered("TAXUNIT", n)));
      std::string excludes = "/";
      AddCode(excludes, "SCHOOL", row.Raw("EXCLUDESCHOOL1"));
      AddCode(excludes, "SCHOOL", row.Raw("EXCLUDESCHOOL2"));
      for (int n = 1; n <= 4; ++n) {
        AddCode(excludes, "TAXUNIT", row.Raw(Numbered("EXCLUDETAXUNIT", n)));
        AddCode(excludes, "VILLAGE", row.Raw(Numbered("EXCLUDESUBUNIT", n)));
        AddCode(excludes, "SPECIAL", row.Raw(Numbered("EXCLUDEDISTRICT", n)));
      }
      std::string parcelIncludes = "/";
      for (int n = 1; n <= 4; ++n) {
        const std::string begin = row.Text("PARCEL" + std::to_string(n) + "BEGIN");
        const std::string end = row.Text("PARCEL" + std::to_string(n) + "END");
        // Begin 100 and end 200 add "100=200/", so the list reads "/100=200/". A pair with one
        // side blank is kept as an open entry such as "100=/"; only a pair with both sides blank
        // is skipped.
        if (!begin.empty() || !end.empty()) parcelIncludes += begin + "=" + end + "/";
      }
      auto sent = [](const std::string& list) { return list == "/" ? std::string() : list; };
      const std::string authority = row.Text("AUTHORITY");
      // Checked before anything is stored; the exception takes the refusal text to ConfigRow,
      // which logs it against this row and goes on with the next.
      if (const std::string refusal = LevyRateRefusal(row.Rate("MILLAGERATE"), row.Money("FLATRATE")); !refusal.empty())
        throw std::runtime_error(refusal);
      const int32_t taxId = Storage().JxTbillImportLocalTaxes(
          row.Raw("TAXNUMBER"), GetTaxperiod(), row.Text("TAXCODE"), row.Text("DESCRIPTION"), row.Text("REPORTTITLE"),
          row.Raw("CALCMETHOD"), row.Rate("MILLAGERATE"), row.Money("FLATRATE"),
          ForceYN(row.Raw("ADMINFEE"), "Y"), authority.empty() ? "UNKNOWN" : authority,
          ForceYN(row.Raw("FULLRATE"), "N"), ForceYN(row.Raw("TIFA"), "Y"), "", "N", "", sent(parcelIncludes), "",
          sent(includes), sent(excludes));
      // An id of 0 signals failure without an exception, so one is raised here to have ConfigRow
      // undo and log the row.
      if (taxId == 0) throw std::runtime_error("TaxID import failed");
    });
  }
}

void TVNSQOR2CountyImportBills::ImportUnitCtrl(bool) {
  TStorage& storage = Storage();
  const std::vector<TConfigRow> rows =
      ReadConfigRows(storage, "select * from IMP_QOR2_UNITCTRL order by \"_SOURCELINE_\"");
  const std::string file = ConfigFileName("UNITCTRL");
  const std::string village = Trim(GetVillagecode());
  int number = 0;
  for (const TConfigRow& row : rows) {
    // Counted before the filter, so a logged number is the row's place among all staged rows and
    // not among those taken.
    ++number;
    // A village's row is its own; a unit takes its own row, not its villages'.
    const bool taken = village.empty() ? row.Text("TAXUNIT") == Trim(GetTaxunit()) && row.Text("SUBUNIT").empty()
                                       : row.Text("SUBUNIT") == village;
    if (!taken) continue;
    ConfigRow("UNITCTRL", file, number, [&] {
      // Negative rates and fees are refused before the first write, so the row changes nothing in
      // that case.
      if (const auto refusal = ControlRateBelowZero({row.Money("ADMINFEERATE"),
                                                     row.Money("PENALTYRATE"),
                                                     row.Money("INTERESTRATE"),
                                                     row.Money("MINIMUMADMINFEE"),
                                                     {}}))
        throw std::runtime_error(refusal->Message);
      static const char* const keyColumns[] = {"MESSAGE1KEY",      "MESSAGE2KEY", "MESSAGE3KEY",
                                               "FISCALYEARMSGKEY", "SHORTMSGKEY", "HEADINGKEY"};
      std::vector<std::string> keys;
      std::string parameters;
      for (const char* column : keyColumns) {
        if (row.Raw(column).empty()) continue;
        // Numbered by the keys gathered so far, not by column position, to agree with the :K names
        // that ReadConfigRows binds. If only MESSAGE1KEY and HEADINGKEY are filled, the list is
        // ":K0,:K1".
        parameters += (keys.empty() ? ":K" : ",:K") + std::to_string(keys.size());
        keys.push_back(row.Raw(column));
      }
      // With no keys the query is skipped, because an empty "in ()" list is not valid SQL.
      const std::vector<TConfigRow> messages =
          keys.empty()
              ? std::vector<TConfigRow>()
              : ReadConfigRows(storage, "select * from IMP_QOR2_MESSAGE\n where messagekey in (" + parameters + ")",
                               keys);

      TCustomTaxunitcontrol* control = GetTaxUnitControlTbl(village);
      // A missing control row is first created with empty values, under either the unit or the
      // village but not both, and then looked up again. The setters below thus work on a model
      // object whether the row is new or old.
      if (!control) {
        storage.TaxunitcontrolIu(0, village.empty() ? row.Text("TAXUNIT") : "", GetTaxperiod(),
                                 village.empty() ? "" : village, Currency(), Currency(), 0, 0, 0, 0, Currency(),
                                 Currency(), "", 0, "", "", "", "", "N", 0, 0, 0, 0, "N", 0, "N", Currency(), "N");
        control = GetTaxUnitControlTbl(village);
        if (!control) throw EAssertionFailed("unexpected TUC lookup result");
      }
      auto dateOrZero = [](const std::string& text) {
        const TDateTime date = GetQORDate(text);
        // A date that GetQORDate reports as null is stored as date 0.
        return date == NullDate ? TDateTime(0) : date;
      };
      control->SetAdminfeerate(row.Money("ADMINFEERATE"));
      control->SetMinadminfee(row.Money("MINIMUMADMINFEE"));
      control->SetBegininterestdate(dateOrZero(row.Raw("INTERESTDATE")));
      control->SetBeginpenaltydate(dateOrZero(row.Raw("PENALTYDATE")));
      control->SetInterestrate(row.Money("INTERESTRATE"));
      control->SetPenaltyrate(row.Money("PENALTYRATE"));
      control->SetSendpaymentto1(row.Text("PAYTONAME1"));
      control->SetSendpaymentto2(row.Text("PAYTONAME2"));
      control->SetSendpaymentto3(row.Text("PAYTONAME3"));
      control->SetSendpaymentto4(row.Text("PAYTONAME4"));
      control->SetInterestonadminfeeyn("N");
      // Without a roll date the control row keeps the one it has.
      if (Taxrolldate != 0) control->SetTaxrolldate(Taxrolldate);
      // Writes the control row while the savepoint is still open, so a failed write is undone and
      // logged with this row.
      storage.WriteUpdatesInWork();

      auto names = [&](const char* stem) {
        std::vector<std::string> lines;
        for (int n = 1; n <= 4; ++n) lines.push_back(row.Text(Numbered(stem, n)));
        return lines;
      };
      const std::vector<std::string> treasurers = names("TREASURER");
      const std::vector<std::string> assessors = names("ASSESSOR");
      const std::string unit = row.Text("TAXUNIT");
      if (!unit.empty()) {
        const std::vector<TConfigRow> found =
            ReadConfigRows(storage, "select COMMENTS, UNITTYPE, STATECODE from TAXUNITS where TAXUNIT = :K0", {unit});
        // The update takes the unit type, state code and comments as well, which are not taken
        // from the file, so the current values are read and passed back. A unit not yet in
        // TAXUNITS is skipped, not created.
        if (!found.empty())
          storage.TaxunitsU(unit, row.Text("TAXUNITNAME"), row.Money("ADMINFEERATE"), row.Money("MINIMUMADMINFEE"), "N",
                            found[0].Raw("UNITTYPE"), found[0].Raw("STATECODE"), treasurers[0], treasurers[1],
                            treasurers[2], treasurers[3], assessors[0], assessors[1], assessors[2], assessors[3],
                            found[0].Raw("COMMENTS"));
      }
      const std::string subUnit = row.Text("SUBUNIT");
      if (!subUnit.empty()) {
        const std::vector<TConfigRow> found =
            ReadConfigRows(storage, "select COMMENTS, STATECODE from VILLAGES where VILLAGECODE = :K0", {subUnit});
        // Villages follow the same rule: state code and comments are handed back as found, and an
        // unknown village is left out.
        if (!found.empty())
          storage.VillagesU(subUnit, row.Text("SUBUNITNAME"), found[0].Raw("STATECODE"), treasurers[0], treasurers[1],
                            treasurers[2], treasurers[3], assessors[0], assessors[1], assessors[2], assessors[3],
                            found[0].Raw("COMMENTS"));
      }

      // Returns the first staged message whose key equals the row's, or null when the key names
      // none. The pointer leads into the messages vector and is valid only while this row is being
      // handled.
      auto message = [&](const char* keyColumn) -> const TConfigRow* {
        for (const TConfigRow& candidate : messages)
          if (candidate.Raw("MESSAGEKEY") == row.Raw(keyColumn)) return &candidate;
        return nullptr;
      };
      auto text = [&](const char* keyColumn) {
        const TConfigRow* found = row.Raw(keyColumn).empty() ? nullptr : message(keyColumn);
        return found ? MessageText(*found) : std::string();
      };
      std::string headings[4];
      // The heading message is not joined like the others: its first four lines go to the
      // procedure as separate values, empty when there is no heading.
      if (const TConfigRow* heading = row.Raw("HEADINGKEY").empty() ? nullptr : message("HEADINGKEY"))
        for (int n = 0; n < 4; ++n) headings[n] = heading->Text(Numbered("LINE", n + 1));
      storage.JxTbillImportUnitmsgs(GetTaxperiod(), unit, subUnit, text("MESSAGE1KEY"), text("MESSAGE2KEY"),
                                    text("MESSAGE3KEY"), text("FISCALYEARMSGKEY"), text("SHORTMSGKEY"), headings[0],
                                    headings[1], headings[2], headings[3]);
    });
  }
}

void RegisterQor2TaxRollImporter() {
  RegisterImporterClass(1, "TVNSQOR2CountyImportBills",
                        [](TStorage& storage) { return std::make_unique<TVNSQOR2CountyImportBills>(storage); });
}
