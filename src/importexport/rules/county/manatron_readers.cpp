/*
 * Stages tax history, levy lines and legal descriptions from copybook-described lines. The history
 * reader folds a parcel's records into one summary row and notes in the importer which bill record
 * is first and which bill and payment records are latest. The levy reader compares its own record
 * id with those notes to decide which amounts a line may overwrite, so the history file has to be
 * read before the levy file. Notes and staged keys are undone together with a failed line.
 */
#include "importexport/rules/county/manatron_readers.h"

#include <filesystem>

#include "ground/values/null_values.h"
#include "ground/values/qor_strings_chars.h"
#include "ground/values/text_basics.h"
#include "importexport/rules/county/manatron_county_import.h"
#include "importexport/rules/importer/custom_importer.h"
#include "data/models/rows/imp_legal.h"
#include "data/models/rows/imp_tdet.h"
#include "data/models/rows/imp_tsum.h"
#include "data/storage/storage.h"
#include "taxrules/rules/levies/cached_taxes_exemptions.h"

namespace {

constexpr size_t kSequence = 4;

std::string WithoutZeros(const std::string& text) {
  const size_t first = text.find_first_not_of('0');
  return first == std::string::npos ? std::string() : text.substr(first);
}

// Sequences are compared as text, which gives number order only while they have the same width:
// "0010" sorts above "0009".
std::string Sequence(const std::string& value) {
  return value.substr(0, kSequence);
}

// The id key of a record-list value; empty when there is no value.
std::string IdKey(const std::map<std::string, std::string>& list, const std::string& key) {
  // The first four characters are the sequence: "00034521" gives "4521". A missing or shorter
  // value gives an empty key, which matches no levy line.
  const auto found = list.find(key);
  return found == list.end() || found->second.size() < kSequence ? std::string() : found->second.substr(kSequence);
}

}  // namespace

const TVNSImportReaderClass TVNSManatronTSUM::Class =
    CountyReaderClass<TVNSManatronTSUM>("TVNSManatronTSUM", SummaryTargets());
const TVNSImportReaderClass TVNSManatronTXPMT::Class =
    CountyReaderClass<TVNSManatronTXPMT>("TVNSManatronTXPMT", LevyTargets());
const TVNSImportReaderClass TVNSManatronLEGAL::Class =
    CountyReaderClass<TVNSManatronLEGAL>("TVNSManatronLEGAL", LegalTargets());

// The cast throws std::bad_cast when the parent is another kind of importer.
TVNSManatronCountyImportBills& TVNSManatronASCIIImporter::Manatron() const {
  return dynamic_cast<TVNSManatronCountyImportBills&>(Parent());
}

void TVNSManatronASCIIImporter::Remember(std::map<std::string, std::string>& list, const std::string& key,
                                         const std::string& value) {
  const auto found = list.find(key);
  // An absent entry is noted as nullopt, not as an empty text, so that RollbackLine erases it
  // instead of leaving an empty value behind.
  FUndo.push_back({&list, key, found == list.end() ? std::nullopt : std::optional<std::string>(found->second)});
  list[key] = value;
}

// The question also marks the key as staged, before the caller has written its row. If the line
// then fails, RollbackLine takes the mark away, and the next line with that key makes a new row.
bool TVNSManatronASCIIImporter::StagedBefore(const std::string& key) {
  if (FStaged.count(key)) return true;
  FStaged.insert(key);
  FNewKeys.push_back(key);
  return false;
}

void TVNSManatronASCIIImporter::StartLine() {
  TVNSCobolASCIIImporter::StartLine();
  // The notes of the line before are dropped here, so a failing line undoes only its own changes.
  FUndo.clear();
  FNewKeys.clear();
}

void TVNSManatronASCIIImporter::RollbackLine() {
  TVNSCobolASCIIImporter::RollbackLine();
  // Newest first: if a line set the same entry twice, the value from before the line is the last
  // one put back.
  for (auto undo = FUndo.rbegin(); undo != FUndo.rend(); ++undo) {
    if (undo->Old) {
      (*undo->List)[undo->Key] = *undo->Old;
    } else {
      undo->List->erase(undo->Key);
    }
  }
  for (const std::string& key : FNewKeys) FStaged.erase(key);
  FUndo.clear();
  FNewKeys.clear();
}

void TVNSManatronTSUM::ImportStart() {
  TVNSManatronASCIIImporter::ImportStart();
  // An earlier parse's records are not this file's.
  Manatron().LatestRecords.clear();
  // The lists are emptied only at the start of the history file. The levy reader leaves them
  // alone, as it needs what this reader gathered.
  Manatron().FirstRecords.clear();
}

void TVNSManatronTSUM::ImportRow(const std::string&) {
  TVNSManatronCountyImportBills& importer = Manatron();
  const std::string year = StrFld("year4");
  // The period is the type letter and the year without its first two digits: "s" and "2009" give
  // "S09". Records of another period are passed over without an error.
  const std::string period = UpperCase(StrFld("wtype")) + (year.size() > 2 ? year.substr(2) : std::string());
  if (period != importer.GetTaxperiod()) return;
  const std::string parcel = Parcel(StrFld("twshp") + StrFld("propr"));

  TCustomImpTsum* row = nullptr;
  if (StagedBefore(parcel)) {
    // The parcel's earlier record has already staged a row, so it is fetched and updated. If
    // storage gives none back, a new row is made.
    TImpTsum* staged = importer.Storage().TImpTsum_ByPK(importer.BatchID, parcel);
    if (staged && staged->Count() > 0) row = staged->GetItem(0);
  }
  const bool isNew = !row;
  if (isNew) row = &NewSummary(parcel);

  const std::string trans = StrFld("trans");
  // The empty test is needed because find would report an empty text as found at position 0. A
  // record that is no bill counts as a payment.
  const bool bill = !trans.empty() && std::string("TAX,ADD,CHG").find(trans) != std::string::npos;
  const std::string sequence = Sequence(StrFld("hsseq"));
  const std::string value = sequence + WithoutZeros(StrFld("idkey"));
  bool first = false;
  if (bill) {
    const auto found = importer.FirstRecords.find(parcel);
    // An equal sequence does not replace the first record but does replace the latest. With bills
    // 0002, 0001 and 0002 in file order, the second becomes the first record and the third the
    // latest.
    first = found == importer.FirstRecords.end() || Sequence(found->second) > sequence;
    if (first) Remember(importer.FirstRecords, parcel, value);
  }
  const std::string kindKey = (bill ? "B" : "P") + parcel;
  const auto latestFound = importer.LatestRecords.find(kindKey);
  const bool latest = latestFound == importer.LatestRecords.end() || !(Sequence(latestFound->second) > sequence);
  if (latest) Remember(importer.LatestRecords, kindKey, value);

  std::string exemption;
  if (CurrFld("hmpct") > Currency()) {
    const std::pair<const char*, const char*> flags[] = {
        {"hmflg", "XHOME"}, {"qaflg", "XAGRI"}, {"qfflg", "XFRST"}, {"cpflg", "XMBTC"}, {"ipflg", "XMBTI"}};
    // The loop does not stop at a match, so the last flag set wins: hmflg and qaflg both "1" give
    // XAGRI.
    for (const auto& [flag, code] : flags)
      if (StrFld(flag) == "1") exemption = code;
  }
  const int exemptionId = exemption.empty() ? 0 : gCachedTaxesExemptions().TaxExemptionCodeToID(exemption);

  // A new row takes its values from whatever record comes first, even a payment, so it is never
  // left blank. The first bill to follow then overwrites them, because no "B" entry exists yet.
  if (isNew || (bill && latest)) {
    row->SetCurrentclass(StrFld("class"));
    row->SetSchooldistrict(StrFld("sdist"));
    row->SetAssessed(IntFld("assmt"));
    row->SetEqualizedvalue(IntFld("stsev"));
    row->SetTaxablevalue(IntFld("txval"));
    row->SetHomestead(IntFld("hmasm"));
    row->SetHomesteadpct(CurrFld("hmpct"));
    row->SetHomesteaddate(DateFld("dthms"));
    // A later bill without an exemption leaves the type set earlier in place.
    if (exemptionId > 0) row->SetExemptiontype(exemptionId);
  }
  if (isNew || first) {
    row->SetOrigassessed(IntFld("assmt"));
    row->SetOrigequalized(IntFld("stsev"));
    row->SetOrigtaxable(IntFld("txval"));
    row->SetOrighomestead(IntFld("hmasm"));
    row->SetOrighomesteadpct(CurrFld("hmpct"));
    row->SetExemptiontypeorig(exemptionId);
  }
  // The bill number and the bill total are taken together, and tried again on each record until a
  // number other than zero is found.
  if (row->GetTaxbillnbr() == 0 || IsNullInteger(row->GetTaxbillnbr())) {
    row->SetTaxbillnbr(IntFld("bilno"));
    row->SetTotaltaxbill(MoneyFld("txamt"));
  }
  if (isNew || (!bill && latest)) {
    row->SetReceiptnumber(UpperCase(StrFld("rctpr") + StrFld("rctno")));
    row->SetLastdatepaid(DateFld("dtpmt"));
    row->SetLasttaxbillpaid(MoneyFld("pdamt"));
    row->SetTotaltaxbillpaid(MoneyFld("txptd"));
  }
  row->SetTotaltaxlevied(kLevyNotTotalled);
  // Only a record that creates a row is counted, not the records merged into it.
  if (isNew) CountImportedRow();
}

std::string ManatronLevyCode(const std::string& ntype, const std::string& code3, const std::string& categ,
                             const std::string& ident, const std::string& seqno) {
  if (ntype == "T") return "FEE";
  if (!Trim(code3).empty()) return Trim(code3);
  // With categ "A" and seqno "0001", ident "12" gives "A12/0001" (6 characters), while ident
  // "12345" gives "A123450001" (9, so no slash).
  return categ + ident + (ident.size() + seqno.size() < 9 ? "/" : "") + seqno;
}

void TVNSManatronTXPMT::ImportRow(const std::string&) {
  const std::string categ = StrFld("categ");
  const std::string seqno = StrFld("seqno");
  if (categ.empty() || seqno == "8224") return;
  TVNSManatronCountyImportBills& importer = Manatron();
  const std::string parcel = Parcel(StrFld("fpropn"));
  const std::string code = ManatronLevyCode(StrFld("ntype"), StrFld("code3"), categ, StrFld("ident"), seqno);

  TCustomImpTdet* row = nullptr;
  // The line break between the two parts keeps keys apart that would otherwise join alike, such as
  // "12" with "3A" and "123" with "A".
  if (StagedBefore(parcel + '\n' + code)) row = importer.Storage().TCustomImpTdet_ByPK(importer.BatchID, parcel, code, "N");
  const bool isNew = !row;
  if (isNew) {
    row = &NewLevyLine(parcel);
    row->SetTaxnumber(code);
    row->SetRemappedyn("N");
  }
  // Zeros are stripped as they were for the lists, so "000451" finds "451". An id of zeros alone
  // becomes empty and belongs to no record.
  const std::string record = WithoutZeros(StrFld("sysid"));
  auto belongs = [&](const std::map<std::string, std::string>& list, const std::string& key) {
    const std::string id = IdKey(list, key);
    return !id.empty() && id == record;
  };
  // A new line takes all its amounts from the record at hand, so none stays unset. Later records
  // of the same code replace only the amounts whose bill or payment record they belong to; nothing
  // is added up.
  if (isNew || belongs(importer.FirstRecords, parcel)) row->SetOriginallevy(MoneyFld("txamt"));
  if (isNew || belongs(importer.LatestRecords, "B" + parcel)) {
    row->SetTaxdescription(Trim(StrFld("code1") + " " + StrFld("code2")));
    row->SetMillagerate(FloatFld("millg", 3));
    row->SetTaxlevied(MoneyFld("txamt"));
  }
  if (isNew || belongs(importer.LatestRecords, "P" + parcel)) {
    row->SetTaxpaid(MoneyFld("txptd"));
    row->SetLastpaid(MoneyFld("pdamt"));
  }
  if (isNew) CountImportedRow();
}

void TVNSCustomManatronLEGAL::ImportRow(const std::string&) {
  TCustomImpLegal& row = NewLegalLine(Parcel(StrFld("fpropn")));
  row.SetLinenbr(IntFld("seqno"));
  row.SetLegaldescription(StrFld("legal"));
  CountImportedRow();
}

bool TVNSCustomManatronLEGAL::Compatible() {
  // Only the file name is looked at, in lower case; a folder called "descr" does not count.
  const std::string name = LowerCase(std::filesystem::path(FileName).filename().string());
  return name.find("descr") != std::string::npos;
}
