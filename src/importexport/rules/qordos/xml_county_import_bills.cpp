/*
 * Loads the configuration part of the period's XML files into the database and tells the importer
 * which files feed or clear which staging tables. The configuration step enters at ImportUnitCtrl,
 * which runs each matching file by name order through ImportConfigFile: first the code tables,
 * then the tax period. Within a period the levies are written before the control rows, because
 * scopes, ranges and the fee levy all need TAXIDs that exist by then. FPump is shared by these
 * methods and is set only while one file is being processed. A row that cannot be written is
 * logged and counted, while a thrown refusal ends the file.
 */
#include "importexport/rules/qordos/xml_county_import_bills.h"

#include <filesystem>
#include <map>

#include "foundation/services/files/file_names.h"
#include "ground/values/assertion_failed.h"
#include "ground/values/text_basics.h"
#include "importexport/rules/importer/file_masks.h"
#include "importexport/rules/importer/importer_registry.h"
#include "importexport/rules/qordos/xml_parcel_reader.h"
#include "importexport/rules/xml/child_xml_importer.h"
#include "importexport/rules/xml/xml_node_mutator.h"
#include "importexport/rules/xml/xml_pump.h"
#include "ground/db/statement.h"
#include "data/storage/storage.h"

namespace {

constexpr int kFileRefusal = 100;

// A refusal that ends one file's configuration pass.
class EConfigFileRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The code tables of the system configuration: container, table, key.
struct TCodeTableSync {
  const char* Container;
  const char* Table;
  // An empty key selects replacement of the table instead of a sync by key.
  const char* Key;
};
// The tables are written in this order, whatever order the file has them in.
constexpr TCodeTableSync kCodeTables[] = {
    {"taxrolltypes", "TAXROLLTYPES", "taxrollcode"},
    {"propertytypes", "PROPERTYTYPES", "propertytype"},
    {"classes", "CLASSES", "propertyclass"},
    {"taxauthorities", "TAXAUTHORITIES", "authoritycode"},
    {"taxesdisburseto", "TAXESDISBURSETO", "disburseto"},
    {"taxesdiscounts", "TAXESDISCOUNTS", ""},
    {"taxbillmessagetypes", "TAXBILLMESSAGETYPES", "messagetype"},
    {"recordingtypes", "RECORDINGTYPES", "instrumentcode"},
    {"tifas", "TIFAS", "tifacode"},
    {"levyexemptions", "LEVYXCODES", "levyxcode"},
};

}  // namespace

TVNSQOR2XCountyImportBills::TVNSQOR2XCountyImportBills(TStorage& storage) : TCustomVNSQOR2CountyImportBills(storage) {
  ImporterName = "Mavrel";
}

// Defined here because the header only declares TQORIbxXMLPump, and the unique_ptr needs the full
// type to delete it.
TVNSQOR2XCountyImportBills::~TVNSQOR2XCountyImportBills() = default;

std::string TVNSQOR2XCountyImportBills::FileMask() const {
  // The question mark takes any one character, so period W24 and code 010 match both a unit's
  // W24-U010.XML and another letter's file with the same code.
  return MaskPart(GetTaxperiod()) + "-?" + MaskPart(FileCode()) + ".XML";
}

void TVNSQOR2XCountyImportBills::SetImportSearchMask(TStringList& masks) {
  masks.Clear();
  masks.Add(FileMask());
}

void TVNSQOR2XCountyImportBills::InternalBuildFileMap(bool allEntries) {
  const std::string mask = FileMask();
  // Added whatever the update flags are, so the map has an .XML mask for VNSXMLImport to find even
  // when no parcel data is to be updated. It names no reader, since the contacts are staged along
  // with the parcels.
  FileMap.push_back({mask, "IMP_CONTACT", nullptr});
  if (allEntries || UpdateParcelMasterFile || UpdateParcelNamesFiles || UpdateLegalDescriptions || UpdateTaxBills)
    FileMap.push_back({mask, "IMP_TSUM", &TVNSXMLBills::Class});
  // These two tables are listed for deletion only; the levy and legal lines are staged while the
  // parcels are read, so the import map needs no entry for them.
  if (allEntries) {
    FileMap.push_back({mask, "IMP_TDET", nullptr});
    FileMap.push_back({mask, "IMP_LEGAL", nullptr});
  }
}

void TVNSQOR2XCountyImportBills::BuildFileMap() {
  // The inherited entries come first and the XML ones are appended, whereas the delete map is
  // cleared and holds the XML entries alone.
  TCustomVNSQOR2CountyImportBills::BuildFileMap();
  InternalBuildFileMap(false);
}

void TVNSQOR2XCountyImportBills::BuildDeleteFileMap() {
  FileMap.clear();
  InternalBuildFileMap(true);
}

void TVNSQOR2XCountyImportBills::HandleXMLError(const std::string& table, const std::string& keyInfo,
                                                const std::string& message) {
  LogImportError(table, keyInfo, "", message, 1, 0);
  // Nothing is thrown from here, so one failed row is counted without this handler ending the
  // file.
  ++Errors;
}

void TVNSQOR2XCountyImportBills::ImportUnitCtrl(bool isImport) {
  VNSXMLImport(isImport, true, GetTaxperiod());
}

void TVNSQOR2XCountyImportBills::VNSXMLImport(bool, bool processSystemConfiguration, const std::string& taxPeriod) {
  for (const TVNSImportFileMapEntry& entry : FileMap) {
    const std::string mask = UpperCase(entry.Mask);
    // The length test comes first because size() - 4 would wrap round for a shorter mask.
    if (mask.size() < 4 || mask.compare(mask.size() - 4, 4, ".XML") != 0) continue;
    std::vector<std::string> files;
    for (const auto& found : std::filesystem::directory_iterator(GetSourcePath())) {
      const std::string name = found.path().filename().string();
      if (found.is_regular_file() && MatchesFileMask(entry.Mask, name)) files.push_back(name);
    }
    // A directory is listed in no fixed order. Sorting makes the file names decide which file is
    // written last when two carry the same code or levy.
    std::sort(files.begin(), files.end());
    for (const std::string& name : files) ImportConfigFile(name, processSystemConfiguration, taxPeriod);
    // The entries this class adds share one mask, so going on to the next entry would configure
    // the same files again.
    return;
  }
}

// One file's configuration in a savepoint of the step's work: a refusal
// (a file that does not read, an unknown period) undoes that file alone.
void TVNSQOR2XCountyImportBills::ImportConfigFile(const std::string& fileName, bool processSystemConfiguration,
                                                  const std::string& taxPeriod) {
  ConfigRow(
      "XML", fileName, 0,
      [&] {
        TXmlDocument document;
        document.LoadFromFile(GetSourcePath() + fileName);
        // Each file gets its own pump, so no row hook set for one file can reach the next.
        FPump = std::make_unique<TQORIbxXMLPump>(Storage().Database());
        FPump->BlanksLeftOut = true;
        FPump->SetOnDBError([this](const std::string& table, const std::string& keyInfo, const std::string& message) {
          HandleXMLError(table, keyInfo, message);
        });
        const TXmlNode root = document.Root();
        // A text the database cannot hold refuses the file's configuration, never stored as "?".
        auto checked = [](TXmlNode node) {
          // Checked before the section is processed, so a refused section has written nothing.
          // Code tables written before a refused tax period are undone with the file.
          if (const std::string refusal = node.TextRefusal(); !refusal.empty()) throw EConfigFileRefused(refusal);
          return node;
        };
        // The code tables go first, so the period's levies and messages are written with this
        // file's codes already in place.
        if (processSystemConfiguration)
          if (const TXmlNode configuration = root.FirstChild("systemconfiguration"))
            ProcessSystemConfiguration(checked(configuration));
        if (!taxPeriod.empty())
          if (const TXmlNode period = root.FirstChild("taxperiod")) ProcessTaxPeriod(checked(period));
        FPump.reset();
      },
      kFileRefusal);
  // An exception in the body skips the reset at its end; this one then drops the pump. After a
  // normal run it does nothing.
  FPump.reset();
}

void TVNSQOR2XCountyImportBills::ProcessSystemConfiguration(TXmlNode node) {
  for (const TCodeTableSync& table : kCodeTables) {
    const TXmlNode container = node.FirstChild(table.Container);
    // A container the file leaves out means no change, not an empty table: the existing rows stay.
    if (!container) continue;
    if (*table.Key == '\0') {
      FPump->ReplaceTableFromNode(container, table.Table, "", "", "", "discountend");
    } else {
      FPump->SyncTableFromNode(container, table.Table, "", "", table.Key);
    }
  }
}

// Runs on each levy row before it is written. It fills flags the file left null and makes sure the
// levy's multiplier district exists.
void TVNSQOR2XCountyImportBills::TaxesKludge(TXmlNode, TXmlRow& row) {
  for (const char* flag : {"PENALTYYN", "INTERESTYN"})
    if (TXmlRowField* field = row.Field(flag); field && field->IsNull) field->SetText("Y");
  const TXmlRowField* district = row.Field("DISTRICTFORMULTIPLIER");
  if (!district || district->IsNull || Trim(district->Text).empty()) return;
  // RDB$DATABASE has exactly one row, so the select yields one row to insert, or none when the
  // code is already there. Levies that share a district can therefore each run this. The code also
  // serves as the description.
  db::Statement insert(Storage().Database(),
                       "insert into districtcodes (districtcode,description,canusemultiplieryn,trackingtype) "
                       "select :CODE, :CODE, 'Y', 'P' from rdb$database where not exists "
                       "(select * from districtcodes where districtcode = :CODE)",
                       &Storage().Transaction());
  insert.ParamByName("CODE").SetString(district->Text);
  insert.Execute();
  insert.Close();
}

void TVNSQOR2XCountyImportBills::ProcessTaxPeriod(TXmlNode node) {
  TStorage& storage = Storage();
  // The period written to is the one in the file. The caller's taxPeriod only decides whether this
  // method runs at all.
  const std::string period = Trim(node.ChildValue("taxperiod")).substr(0, 3);
  {
    db::Statement known(storage.Database(), "select 1 from VIEW_TAXPERIODS where TAXPERIOD = :PERIOD",
                        &storage.Transaction());
    known.ParamByName("PERIOD").SetString(period);
    known.Execute();
    const bool found = !known.Eof();
    known.Close();
    // Thrown before any row of the period is written. It also undoes the code tables this file has
    // just brought in, as both belong to one savepoint.
    if (!found) throw EConfigFileRefused("Taxperiod not known");
  }
  const TXmlNode taxes = node.FirstChild("taxes");
  if (taxes) {
    auto writer = FPump->GetXMLNodeMutator(true, taxes, "TAXES", "taxperiod=" + period, "uitaxcode", "TAXID");
    writer->SetOnElementPreMutate([this](TXmlNode element, TXmlRow& row) { TaxesKludge(element, row); });
    writer->Mutate();
    std::map<std::string, int32_t> levies;
    // Read after the levies are written, so the map holds the TAXIDs of new ones too. Codes are
    // trimmed on both sides to make them comparable, and the first TAXID stays if a code comes
    // twice.
    db::Statement read(storage.Database(), "select UITAXCODE, TAXID from VIEW_TAXES where TaxPeriod = :PERIOD",
                       &storage.Transaction());
    read.ParamByName("PERIOD").SetString(period);
    for (read.Execute(); !read.Eof(); read.Next())
      levies.emplace(Trim(read.Fields(0).AsString()), read.Fields(1).AsInteger());
    read.Close();
    for (const TXmlNode tax : taxes.Children("tax")) {
      const std::string code = Trim(tax.ChildValue("uitaxcode"));
      const auto levy = levies.find(code);
      // A levy with no row in the period, such as one the pump could not write, has no TAXID to
      // hang scopes and ranges on.
      if (levy == levies.end()) continue;
      const std::string scope = "taxid=" + std::to_string(levy->second);
      // The hook puts the levy's own code into each scope row that has a UITAXCODE field. It holds
      // a reference to code, which lives for this pass of the loop only.
      FPump->SetOnElementPreMutate([&code](TXmlNode, TXmlRow& row) {
        if (TXmlRowField* field = row.Field("UITAXCODE")) field->SetText(code);
      });
      FPump->ReplaceTableFromNode(tax.FirstChild("scopes"), "QV_TAXESDISTRICTS", "", scope, "RECORDID",
                                  "category=category;districtcode=districtcode");
      // Cleared before the ranges are written, so they do not get the code, and before the
      // referenced code goes out of scope.
      FPump->SetOnElementPreMutate(nullptr);
      FPump->ReplaceTableFromNode(tax.FirstChild("ranges"), "QV_TAXESPARCELRANGES", "", scope, "RECORDID",
                                  "beginparcelnbr;endparcelnbr");
    }
  }
  // Has to follow the levies: AdminFeeLevy searches TAXES for the period's fee levy, which may
  // have come from this same file.
  if (const TXmlNode taxrolls = node.FirstChild("taxrolls")) {
    auto writer = FPump->GetXMLNodeMutator(true, taxrolls, "TAXUNITCONTROL", "taxperiod=" + period,
                                           "taxunit;villagecode", "RECORDID");
    // Messages wait until the control row is written, because they are attached by its RECORDID.
    // The fee levy is settled before the write, as it is a field of that row.
    writer->SetOnElementMutated([&](TXmlNode taxroll) { ProcessTUCMessages(taxroll, period); });
    writer->SetOnElementPreMutate([&](TXmlNode taxroll, TXmlRow& row) { AdminFeeLevy(taxroll, row, period); });
    writer->Mutate({"admintaxaccountnbr", "adminpenaccountnbr", "adminintaccountnbr", "otherpayaccountnbr",
                    "overpayaccountnbr", "adjustpayaccountnbr", "cashdebitaccountnbr"});
  }
}

// The file does not carry the fee levy of a control row: the row keeps its
// own, and a new row takes the period's fee levy.
void TVNSQOR2XCountyImportBills::AdminFeeLevy(TXmlNode taxroll, TXmlRow& row, const std::string& period) {
  TXmlRowField* field = row.Field("ADMINFEETAXID");
  if (!field) return;
  const std::string village = Trim(taxroll.ChildValue("villagecode"));
  // Three sources are tried in turn: the fee levy of the stored control row, the lowest TAXID of
  // the period's levies with method 'A', then 0. A row that holds 51 keeps 51; a new row in a
  // period with fee levies 70 and 64 takes 64. A village is looked up by its code alone, a unit by
  // its code with no village.
  db::Statement find(Storage().Database(),
                     std::string("select coalesce((select first 1 ADMINFEETAXID from TAXUNITCONTROL where TAXPERIOD = "
                                 ":PERIOD and ") +
                         (village.empty() ? "TAXUNIT = :CODE and VILLAGECODE is null" : "VILLAGECODE = :CODE") +
                         "), (select first 1 TAXID from TAXES where TAXPERIOD = :PERIOD and CALCULATIONMETHOD = 'A' "
                         "order by TAXID), 0) from RDB$DATABASE",
                     &Storage().Transaction());
  find.ParamByName("PERIOD").SetString(period);
  find.ParamByName("CODE").SetString(village.empty() ? Trim(taxroll.ChildValue("taxunit")) : village);
  find.Execute();
  // The number is assigned directly, so the null mark has to be cleared with it.
  field->IsNull = false;
  field->Integer = find.Fields(0).AsInteger();
  find.Close();
}

void TVNSQOR2XCountyImportBills::ProcessTUCMessages(TXmlNode taxroll, const std::string& period) {
  const std::vector<TXmlNode> messages = taxroll.FirstChild("messages").Children("message");
  // A control row without messages in the file keeps those it has.
  if (messages.empty()) return;
  TStorage& storage = Storage();
  const std::string village = Trim(taxroll.ChildValue("villagecode"));
  std::vector<int32_t> ids;
  {
    db::Statement find(storage.Database(),
                       std::string("select RECORDID from VIEW_TAXUNITCONTROL where TAXPERIOD = :PERIOD and ") +
                           (village.empty() ? "TAXUNIT = :CODE and VILLAGECODE is null" : "VILLAGECODE = :CODE"),
                       &storage.Transaction());
    find.ParamByName("PERIOD").SetString(period);
    find.ParamByName("CODE").SetString(village.empty() ? Trim(taxroll.ChildValue("taxunit")) : village);
    for (find.Execute(); !find.Eof(); find.Next()) ids.push_back(find.Fields(0).AsInteger());
    find.Close();
  }
  // Exactly one control row must match. With none there is nothing to attach the messages to, and
  // with two the choice would be arbitrary.
  if (ids.size() != 1) throw EAssertionFailed("Expected TUC row not found");
  for (const TXmlNode message : messages) {
    const std::string type = Trim(message.ChildValue("messagetype"));
    // The control row's message of that type is replaced, else one is added.
    int32_t recordID = -1;
    int32_t messageID = 0;
    // Units have a null VILLAGECODE, and "=" is never true between nulls, so "is not distinct
    // from" is what lets their messages match. If nothing is found, the ids stay -1 and 0 and the
    // message is added.
    db::Statement existing(storage.Database(),
                           "select M.RECORDID, M.MESSAGEID from TAXUNITMESSAGES M join TAXBILLMESSAGES B on "
                           "B.MESSAGEID = M.MESSAGEID join TAXUNITCONTROL C on C.RECORDID = :TUC and "
                           "C.TAXPERIOD = B.TAXPERIOD and M.TAXUNIT is not distinct from C.TAXUNIT and "
                           "M.VILLAGECODE is not distinct from C.VILLAGECODE where B.MESSAGETYPE = :TYPE",
                           &storage.Transaction());
    existing.ParamByName("TUC").SetInt32(ids.front());
    existing.ParamByName("TYPE").SetString(type);
    existing.Execute();
    if (!existing.Eof()) {
      recordID = existing.Fields(0).AsInteger();
      messageID = existing.Fields(1).AsInteger();
    }
    existing.Close();
    storage.QvTaxunitmessagesUi(recordID, ids.front(), type, messageID, message.ChildValue("text"));
  }
}

// Takes the levy codes from the files themselves, so the result does not depend on the
// configuration having been written. Codes come in directory order, with repeats between files
// kept, and the list is empty when unit control is not being updated.
std::vector<std::string> TVNSQOR2XCountyImportBills::ConfiguredLevyCodes() {
  std::vector<std::string> codes;
  if (!UpdateUnitControl) return codes;
  TStringList files;
  for (const std::string& name : {FileMask()}) {
    for (const auto& found : std::filesystem::directory_iterator(GetSourcePath())) {
      const std::string file = found.path().filename().string();
      if (!found.is_regular_file() || !MatchesFileMask(name, file)) continue;
      TXmlDocument document;
      try {
        document.LoadFromFile(GetSourcePath() + file);
      } catch (const EXmlError&) {
        // A file that does not parse adds no codes here; its refusal is raised when
        // ImportConfigFile loads it.
        continue;
      }
      for (const TXmlNode tax : document.Root().FirstChild("taxperiod").FirstChild("taxes").Children("tax"))
        codes.push_back(Trim(tax.ChildValue("uitaxcode")));
    }
  }
  return codes;
}

void RegisterXmlTaxRollImporter() {
  RegisterImporterClass(6, "TVNSQOR2XCountyImportBills",
                        [](TStorage& storage) { return std::make_unique<TVNSQOR2XCountyImportBills>(storage); });
}
