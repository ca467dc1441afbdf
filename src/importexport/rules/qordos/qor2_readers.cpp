/*
 * Turns the text lines of the staged roll files into rows of the staging tables. For a summary or
 * levy line, the text is cut into fixed columns, the parent importer supplies a staged row for the
 * parcel, and the columns are converted into it. The summary reader passes one array of codes
 * through several steps that each take out the codes they recognise, so the order of those steps
 * decides what a code ends up as.
 */
#include "importexport/rules/qordos/qor2_readers.h"

#include <array>

#include "ground/values/string_list.h"
#include "ground/values/text_basics.h"
#include "importexport/rules/engine/import_texts.h"
#include "importexport/rules/importer/custom_importer.h"
#include "importexport/rules/qordos/qor2_records.h"
#include "importexport/rules/qordos/qor2_values.h"
#include "importexport/rules/standard/standard_records.h"
#include "data/models/rows/imp_contact.h"
#include "data/models/rows/imp_tdet.h"
#include "data/models/rows/imp_tsum.h"
#include "data/models/rows/taxesexemptions.h"
#include "data/storage/storage.h"
#include "taxrules/rules/levies/cached_taxes_exemptions.h"

namespace {

constexpr const char* kNoPreHomestead = "XNPHP";

}  // namespace

const TVNSImportReaderClass TVNSChildTrxImporter::Class = ReaderClassOf<TVNSChildTrxImporter>("TVNSChildTrxImporter");
const TVNSImportReaderClass TVNSQOR2CLASS::Class = ReaderClassOf<TVNSQOR2CLASS>("TVNSQOR2CLASS");
const TVNSImportReaderClass TVNSQOR2MESSAGE::Class = ReaderClassOf<TVNSQOR2MESSAGE>("TVNSQOR2MESSAGE");
const TVNSImportReaderClass TVNSQOR2TSUM::Class = ReaderClassOf<TVNSQOR2TSUM>(
    "TVNSQOR2TSUM", {TVNSImportTarget::itParcels, TVNSImportTarget::itBills, TVNSImportTarget::itNames});
const TVNSImportReaderClass TVNSQOR2TDET::Class =
    ReaderClassOf<TVNSQOR2TDET>("TVNSQOR2TDET", {TVNSImportTarget::itBillDetails});
const TVNSImportReaderClass TVNSQOR2LEGAL::Class =
    ReaderClassOf<TVNSQOR2LEGAL>("TVNSQOR2LEGAL", {TVNSImportTarget::itLegals});

void TVNSQOR2CLASS::ImportStart() {
  TVNSChildTrxImporter::ImportStart();
  // Set after the inherited start, so that the base cannot overwrite it.
  WarnPKOnly = true;
}

// Builds one levy exemption item from a code whose fourth and fifth characters are a two-digit
// year. RZN85 gives 1985; RZN05 gives 1905, which is below 1980 and becomes 2005, so the item is
// "RZN05=2005=I=2005=RENZN/". Digits that are missing or not numeric end up as 2000. The code must
// have at least three characters, or substr throws.
std::string RenaissanceZoneItem(const std::string& code) {
  const std::string digits = code.substr(3, 2);
  const bool numeric = digits.size() == 2 && IsAsciiDigit(digits[0]) && IsAsciiDigit(digits[1]);
  int year = 1900 + (numeric ? std::stoi(digits) : 0);
  if (year < 1980) year += 100;
  const std::string text = std::to_string(year);
  return code + "=" + text + "=I=" + text + "=RENZN/";
}

// The exemption table is read on the first call only and copied into a map, after which its rows
// are released. An unknown code gives 0, which the caller takes as no exemption.
int TVNSQOR2TSUM::ExemptionID(const std::string& code) {
  if (!FExemptionsRead) {
    TCustomModels* rows = gCachedTaxesExemptions().FetchTable();
    for (int i = 0; i < rows->Count(); ++i) {
      const auto* row = static_cast<const TCustomTaxesexemption*>(rows->GetItem(i));
      FExemptions.emplace(row->GetTaxexemptioncode(), row->GetTaxexemptionid());
    }
    Parent().Storage().ClearSpecificModel(rows);
    FExemptionsRead = true;
  }
  const auto found = FExemptions.find(code);
  return found == FExemptions.end() ? 0 : found->second;
}

void TVNSQOR2TSUM::ImportRow(const std::string& line) {
  const TFixedRecord record = Record(Qor2TsumRecord(), line);
  // A refused line leaves its parcel unsummarised.
  record.CheckColumns();
  TVNSCustomImporter& importer = Parent();
  const std::string parcel = Parcel(record.Text("PARCEL"));
  TCustomImpTsum* row = &importer.StageSummary(parcel, LineNbr());

  std::array<std::string, kQor2CodeCount> codes;
  for (int k = 0; k < kQor2CodeCount; ++k)
    codes[static_cast<size_t>(k)] = UpperCase(Trim(record.Text("CODE" + std::to_string(k + 1))));
  // The first code that is a tax exemption gives the exemption.
  for (std::string& code : codes) {
    if (code.empty()) continue;
    const int exemption = ExemptionID(code);
    if (exemption <= 0) continue;
    row->SetExemptiontype(exemption);
    // A code used as the exemption is cleared so that it is not stored again as a special
    // district. XNPHP is kept because the next loop still needs it for the levy exemptions.
    // Further exemption codes stay in the array, since the search stops at the first.
    if (code != kNoPreHomestead) code.clear();
    break;
  }
  std::string levyExemptions = "/";
  for (std::string& code : codes) {
    if (code.rfind("RZN", 0) == 0) {
      levyExemptions += RenaissanceZoneItem(code);
      code.clear();
    } else if (code == kNoPreHomestead) {
      levyExemptions += code + "=0=I==XNPHP/";
      code.clear();
    }
  }
  row->SetLevyxs(levyExemptions);

  // Comes before the TIFA loop, which reads the base value back from the row.
  record.SetColumns(*row);
  // Only codes not cleared above reach the district slots, each keeping its own position; a
  // cleared slot is passed as empty.
  for (int k = 0; k < kQor2CodeCount; ++k)
    SetSpecialDistrict(*row, static_cast<size_t>(k), codes[static_cast<size_t>(k)]);
  row->SetTaxbillnbr(std::stoi(NonZeroIntegerText(record.Text("TAXBILLNBR"))));
  row->SetTbillzipcode(RightTrimmed(record.Text("TBILLZIP")));
  row->SetAdminexemptyn(ForceYN(record.Text("ADMINEXEMPT"), "N"));
  row->SetRzfactor(record.Decimal("EQFACTOR"));
  row->SetCapped(0);
  row->SetIftexpiryyear(0);

  std::string tifas = "/";
  for (const std::string& code : codes) {
    if (code.empty()) continue;
    // One code may be in both lists and is then handled twice. Each TIFA code adds an item with
    // the same base, while for several IFT codes the last one sets the certificate type.
    if (importer.TIFACodes.IndexOfName(code) >= 0) tifas += code + "=" + std::to_string(row->GetTifabase()) + "/";
    const int ift = importer.IFTDistrictCodes.IndexOfName(code);
    if (ift >= 0) {
      row->SetIftcerttype(importer.IFTDistrictCodes.ValueFromIndex(ift));
      row->SetIftcftbase(record.Integer("IFTCFTBASE"));
      row->SetIftcert(Trim(record.Text("IFTCERT")));
      row->SetIftbaseyear(std::stoi(NonZeroIntegerText(record.Text("IFTBASEYEAR"))));
    }
  }
  row->SetTifas(tifas);

  StageContacts(record, parcel, record.Text("PROPERTYSTATE"), record.Text("PROPERTYZIPCODE"));
  // Counted last, so a line that raised an error earlier is not included.
  CountImportedRow();
}

void TVNSQOR2TDET::ImportRow(const std::string& line) {
  const TFixedRecord record = Record(TdetRecord(), line);
  TVNSCustomImporter& importer = Parent();
  TCustomImpTdet* row = &importer.StageLevyLine(Parcel(record.Text("PARCEL")), LineNbr());
  row->SetTaxnumber(Trim(record.Text("TAXNUMBER")));
  row->SetTaxdescription(Trim(record.Text("TAXDESCRIPTION")));
  row->SetMillagerate(record.Decimal("MILLAGERATE"));
  row->SetTaxlevied(record.Amount("TAXLEVIED"));
  row->SetTaxpaid(record.Amount("TAXPAID"));
  // The last paid amount comes from the column named NOTIMPORTED, which is read in spite of its
  // name.
  row->SetLastpaid(record.Amount("NOTIMPORTED"));
  row->SetTaxyetdue(record.Amount("TAXYETDUE"));
  row->SetOriginallevy(record.Amount("ORIGINALLEVY"));
  row->SetRemappedyn("N");
  CountImportedRow();
}
