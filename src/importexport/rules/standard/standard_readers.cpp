/*
 * Turns lines of the three standard files into staged rows. Each ImportRow cuts its line into
 * named fields through a record layout, normalises the parcel number through the parent importer,
 * and asks that importer for the row to fill. Summary lines also stage contacts, and levy lines
 * may be merged into a row staged earlier. The levy reader remembers the keys it has staged, and
 * RollbackLine must undo that memory together with the line.
 */
#include "importexport/rules/standard/standard_readers.h"

#include <algorithm>
#include <stdexcept>

#include "ground/values/currency.h"
#include "ground/values/string_list.h"
#include "ground/values/text_basics.h"
#include "importexport/rules/engine/import_texts.h"
#include "importexport/rules/importer/custom_importer.h"
#include "importexport/rules/standard/standard_records.h"
#include "data/models/rows/imp_contact.h"
#include "data/models/rows/imp_legal.h"
#include "data/models/rows/imp_tdet.h"
#include "data/models/rows/imp_tsum.h"
#include "data/storage/storage.h"

namespace {

// Equals the width of the PARCEL field that opens the TSUM, TDET and LEGAL layouts; GetContent
// cuts raw lines with it, without building a record.
constexpr size_t kParcelWidth = 22;

}  // namespace

const TVNSImportReaderClass TVNSQORTSUM::Class = ReaderClassOf<TVNSQORTSUM>(
    "TVNSQORTSUM", {TVNSImportTarget::itParcels, TVNSImportTarget::itBills, TVNSImportTarget::itNames});
const TVNSImportReaderClass TVNSQORTDET::Class =
    ReaderClassOf<TVNSQORTDET>("TVNSQORTDET", {TVNSImportTarget::itBillDetails});
const TVNSImportReaderClass TVNSQORLEGAL::Class = ReaderClassOf<TVNSQORLEGAL>("TVNSQORLEGAL", {TVNSImportTarget::itLegals});

// Gives an empty text for a zero number and otherwise the trimmed text. "0.00" parses to zero and
// is dropped, while "0.5" and a text such as "0.A" that does not parse are kept as written.
std::string CleanStreetNumber(const std::string& text) {
  const std::string number = Trim(text);
  if (number == "0") return {};
  if (number.rfind("0.", 0) == 0) {
    const std::optional<Currency> value = Currency::TryParse(number);
    if (value && value->IsZero()) return {};
  }
  return number;
}

void TVNSQORStandardReader::GetContent(std::string& text) {
  text = Trim(GetFirstRawLine().substr(0, kParcelWidth)) + " .. " + Trim(GetLastRawLine().substr(0, kParcelWidth));
}

void TVNSQORStandardReader::StageContacts(const TFixedRecord& record, const std::string& parcel,
                                          const std::string& propertyState, const std::string& propertyZip) {
  TVNSCustomImporter& importer = Parent();
  auto stage = [&](TCustomImpContact* contact, const char* category) {
    // ParseContact may give no contact, in which case there is nothing to label or stage.
    if (!contact) return;
    contact->SetParcelnbr(parcel);
    contact->SetSourceline(static_cast<int32_t>(LineNbr()));
    contact->SetCategory(category);
  };
  // The category doubles as the prefix of the field names, so both address blocks in the layout
  // must keep the same endings: NAME1, STREETNBR, CITY and so on.
  for (const char* source : {"OWNER", "TBILL"}) {
    const std::string prefix = source;
    stage(importer.ParseContact(record.Text(prefix + "NAME1"), record.Text(prefix + "NAME2"),
                                CleanStreetNumber(record.Text(prefix + "STREETNBR")),
                                record.Text(prefix + "DIRECTION"), record.Text(prefix + "STREET"), "",
                                record.Text(prefix + "CITY"), record.Text(prefix + "STATE"),
                                record.Text(prefix + "ZIP"), ""),
          source);
  }
  // The property block has no name, state or ZIP fields; the caller supplies the last two from a
  // matching address.
  stage(importer.ParseContact("", "", CleanStreetNumber(record.Text("PROPSTREETNBR")), record.Text("PROPDIRECTION"),
                              record.Text("PROPSTREET"), "", record.Text("PROPCITY"), propertyState, propertyZip, ""),
        "ADDR");
}

std::string TVNSQORStandardReader::Parcel(const std::string& field) const {
  return Parent().PreprocessParcelNum(field);
}

void TVNSQORTSUM::ImportRow(const std::string& line) {
  const TFixedRecord record = Record(TsumRecord(), line);
  // A refused line leaves its parcel unsummarised.
  record.CheckColumns();
  TVNSCustomImporter& importer = Parent();
  const std::string parcel = Parcel(record.Text("PARCEL"));
  TCustomImpTsum* row = &importer.StageSummary(parcel, LineNbr());
  record.SetColumns(*row);
  const std::string billNumber = Trim(record.Text("TAXBILLNBR"));
  // The digit and length checks keep std::stoi from throwing: nine digits reach at most 999999999,
  // which fits an int. "12A" or a blank number is stored as 0 and the line is still accepted.
  row->SetTaxbillnbr(!billNumber.empty() && std::all_of(billNumber.begin(), billNumber.end(), IsAsciiDigit) &&
                             billNumber.size() <= 9
                         ? std::stoi(billNumber)
                         : 0);
  // Reads back values that SetColumns put on the row, so it must come after that call. Assessed
  // 50000 and equalized 55000 give 1.1; a zero assessment gives 1.0 instead of a division by zero.
  row->SetRzfactor(row->GetAssessed() != 0
                       ? static_cast<double>(row->GetEqualizedvalue()) / static_cast<double>(row->GetAssessed())
                       : 1.0);
  row->SetCapped(0);
  row->SetTbillzipcode(RightTrimmed(record.Text("TBILLZIP")));

  // The property address takes the state and ZIP of the address it matches.
  std::string state;
  std::string zip;
  // OWNER is tried first and wins when both addresses match. With no match, state and ZIP stay
  // empty on the row and on the ADDR contact.
  for (const char* source : {"OWNER", "TBILL"}) {
    const std::string prefix = source;
    // Street number and city decide the match; the street name is not compared. Texts are compared
    // as they fill their fields, so the compared fields must keep equal widths in the layout.
    if (record.Text("PROPSTREETNBR") == record.Text(prefix + "STREETNBR") &&
        record.Text("PROPCITY") == record.Text(prefix + "CITY")) {
      state = record.Text(prefix + "STATE");
      zip = record.Text(prefix + "ZIP");
      break;
    }
  }
  row->SetPropertystate(Trim(state));
  row->SetPropertyzipcode(Trim(zip));

  StageContacts(record, parcel, state, zip);
  CountImportedRow();
}

void TVNSQORTDET::ImportRow(const std::string& line) {
  // Cleared before anything can throw. Otherwise a rollback of this line could erase the key of an
  // earlier line whose row is still staged.
  FLineKey.clear();
  const TFixedRecord record = Record(TdetRecord(), line);
  TVNSCustomImporter& importer = Parent();
  TStorage& storage = importer.Storage();
  const std::string parcel = Parcel(record.Text("PARCEL"));
  const std::string code = Trim(record.Text("TAXNUMBER"));
  const std::string description = Trim(record.Text("TAXDESCRIPTION"));
  // The amounts are converted before a row is requested, so a field that does not convert refuses
  // the line with nothing staged for it.
  const Currency levied = record.Amount("TAXLEVIED");
  const Currency paid = record.Amount("TAXPAID");
  const Currency yetDue = record.Amount("TAXYETDUE");
  const Currency original = record.Amount("ORIGINALLEVY");
  const double millage = record.Decimal("MILLAGERATE");

  // The line break keeps parcel and code apart: without it, parcel "12" with code "3" and parcel
  // "1" with code "23" would share a key.
  const std::string key = parcel + '\n' + code;
  // The storage is asked only for a key seen before, which spares a lookup on first occurrences.
  // If the key is known but no row comes back, the line is staged as new.
  TImpTdet* staged = FStaged.count(key) ? storage.TImpTdet_ByPK(importer.BatchID, parcel, code, "N") : nullptr;
  if (!staged || staged->Count() == 0) {
    TCustomImpTdet* row = &importer.StageLevyLine(parcel, LineNbr());
    FStaged.insert(key);
    FLineKey = key;
    row->SetTaxnumber(code);
    row->SetTaxdescription(description);
    row->SetMillagerate(millage);
    row->SetTaxlevied(levied);
    row->SetTaxpaid(paid);
    row->SetTaxyetdue(yetDue);
    row->SetOriginallevy(original);
    row->SetLastpaid(paid);
    row->SetRemappedyn("N");
    CountImportedRow();
    return;
  }
  const std::string lineTag = " (  line: " + std::to_string(LineNbr()) + ")";
  const std::string refusal = " ( Tax Code: " + code + " Total=$" + levied.ToString() + " " + lineTag + ")";
  // A repeated levy is merged only if combining is enabled and the code is listed as a special
  // levy; otherwise the line is refused and the first row keeps its amounts.
  if (!importer.CombineSpecials())
    throw std::runtime_error(parcel + " Duplicate not combined, Combine Specials Disabled " + refusal);
  if (importer.SpecialLevyCodes.IndexOf(code) < 0)
    throw std::runtime_error(parcel + " Duplicate not combined, not a special assessment " + refusal);
  TCustomImpTdet* row = staged->GetItem(0);
  // The descriptions must agree too, since one code with two descriptions would be summed under
  // the first. This check precedes the first setter, so a refusal changes no amount.
  if (Trim(row->GetTaxdescription()) != description) throw std::runtime_error(lineTag);
  row->SetTaxlevied(row->GetTaxlevied() + levied);
  row->SetTaxpaid(row->GetTaxpaid() + paid);
  row->SetTaxyetdue(row->GetTaxyetdue() + yetDue);
  row->SetOriginallevy(row->GetOriginallevy() + original);
  // Uses the total just stored by SetTaxpaid: payments of 40.00 and 25.00 leave both TAXPAID and
  // LASTPAID at 65.00. Moving this above SetTaxpaid would lose the second payment.
  row->SetLastpaid(row->GetTaxpaid());
  HandleRowError(parcel + " Duplicate Special Combined:" + " - Tax Code: " + Trim(row->GetTaxnumber()) + " Total=$" +
                     row->GetTaxlevied().ToString(),
                 true);
}

void TVNSQORTDET::RollbackLine() {
  TVNSQORStandardReader::RollbackLine();
  // FLineKey is filled only when this line staged a new row. After a merged or refused duplicate
  // it is empty, and the key of the first line stays known.
  if (!FLineKey.empty()) FStaged.erase(FLineKey);
  FLineKey.clear();
}

void TVNSQORLEGAL::ImportRow(const std::string& line) {
  const TFixedRecord record = Record(LegalRecord(), line);
  TVNSCustomImporter& importer = Parent();
  TCustomImpLegal* row = &importer.StageLegalLine(Parcel(record.Text("PARCEL")), LineNbr());
  row->SetLinenbr(record.Integer("LINENBR"));
  // Only the right end is trimmed, so indentation inside the legal text survives.
  row->SetLegaldescription(RightTrimmed(record.Text("LEGALDESCRIPTION")));
  CountImportedRow();
}
