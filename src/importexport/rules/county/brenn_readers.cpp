/*
 * Turns the lines of Brenn's summary, levy and legal files into staged rows. Each reader cuts its
 * line by a fixed layout, has the importer convert the parcel number, fills a row obtained from
 * the county base class and counts it as imported. A summary line also stages the owner and
 * tax-bill contacts. Text that does not convert raises EConvertError, except that unreadable date
 * groups and unknown exemption codes are treated as unset.
 */
#include "importexport/rules/county/brenn_readers.h"

#include <algorithm>
#include <array>
#include <limits>

#include "ground/values/currency.h"
#include "ground/values/null_values.h"
#include "ground/values/text_basics.h"
#include "importexport/rules/importer/custom_importer.h"
#include "data/models/rows/imp_contact.h"
#include "data/models/rows/imp_legal.h"
#include "data/models/rows/imp_tdet.h"
#include "data/models/rows/imp_tsum.h"

namespace {

// Positions count from 1. Columns 15 to 16 and column 289 belong to no field, so the gaps in the
// table are deliberate offsets to keep. EXEMPTION takes columns 341 to 345, the part that a
// 340-character record lacks.
constexpr TRecordField kBrennTsum[] = {
    CountyField(1, 14, "PARCEL"),         CountyField(17, 34, "OWNER1"),         CountyField(51, 34, "OWNER2"),
    CountyField(85, 34, "OWNER3"),        CountyField(119, 34, "OWNER4"),        CountyField(153, 34, "TBILL1"),
    CountyField(187, 34, "TBILL2"),       CountyField(221, 34, "TBILL3"),        CountyField(255, 34, "TBILL4"),
    CountyField(290, 3, "CURRENTCLASS"),  CountyField(293, 4, "SCHOOLDISTRICT"), CountyField(297, 10, "ASSESSED"),
    CountyField(307, 5, "HOMESTEADRATE"), CountyField(312, 9, "TRANSFERDATE"),   CountyField(321, 10, "EQUALIZEDVALUE"),
    CountyField(331, 10, "TAXABLEVALUE"), CountyField(341, 5, "EXEMPTION"),
};

// The levy code is split over two adjacent fields, columns 17 and 18 to 22, which ImportRow joins
// again.
constexpr TRecordField kBrennTdet[] = {
    CountyField(3, 14, "PARCEL"),
    CountyField(17, 1, "CODE1"),
    CountyField(18, 5, "CODE2"),
    CountyField(28, 18, "TAXLEVIED"),
};

constexpr TRecordField kBrennLegal[] = {
    CountyField(1, 14, "PARCEL"),
    CountyField(15, 3, "LINENBR"),
};
// An offset from 0, unlike the table's positions: 14 parcel characters and 3 of line number come
// before it, so the text starts in column 18.
constexpr size_t kBrennLegalTextStart = 17;

// Summary records of 345 characters, or 340 without the exemption; levy
// records of 45; a legal line runs on from its parcel and line number.
const TRecordLayout kSummary{kBrennTsum, 340, 345};
const TRecordLayout kLevy{kBrennTdet, 45};
const TRecordLayout kLegal{kBrennLegal, kBrennLegalTextStart, TRecordLayout::kRunsOn};

// EXEMPTIONTYPE ids of the codes 0 to 7.
constexpr std::array<int, 8> kExemptionTypes = {2, 3, 5, 6, 7, 8, 9, 10};

Currency Money(const TFixedRecord& record, std::string_view name) {
  const std::string text = Trim(record.Text(name));
  const std::optional<Currency> amount = Currency::TryParse(text);
  if (!amount) throw EConvertError(std::string(name) + ": '" + text + "' is not a valid floating point value");
  return *amount;
}

// Assessed, equalized and taxable values are whole dollars: a value with
// cents, or one too large to store, refuses its line rather than being cut.
int32_t WholeValue(const TFixedRecord& record, std::string_view name) {
  // Both limits are tested before the cast, which would otherwise change a value outside the
  // 32-bit range. "1200.00" gives 1200, while "1200.50" is refused because its raw amount is no
  // multiple of the scale.
  const Currency value = Money(record, name);
  if (value.Raw() % Currency::Scale != 0 || value.Units() > std::numeric_limits<int32_t>::max() ||
      value.Units() < std::numeric_limits<int32_t>::min())
    throw EConvertError(std::string(name) + ": '" + Trim(record.Text(name)) + "' is not a valid integer value");
  return static_cast<int32_t>(value.Units());
}

}  // namespace

const TVNSImportReaderClass TVNSBrennTSUM::Class = CountyReaderClass<TVNSBrennTSUM>("TVNSBrennTSUM", SummaryTargets());
const TVNSImportReaderClass TVNSBrennTDET::Class = CountyReaderClass<TVNSBrennTDET>("TVNSBrennTDET", LevyTargets());
const TVNSImportReaderClass TVNSBrennLEGAL::Class =
    CountyReaderClass<TVNSBrennLEGAL>("TVNSBrennLEGAL", LegalTargets());

// The value is written only on success. An optional sign may follow the blanks, but a sign alone
// is refused. The limit of 9 digits keeps std::stoi within int, so "  12" gives 12, while "12 "
// and "1234567890" give false.
bool BrennInteger(const std::string& text, int& value) {
  const size_t start = text.find_first_not_of(' ');
  if (start == std::string::npos) return false;
  const size_t digits = start + (text[start] == '-' || text[start] == '+' ? 1 : 0);
  if (digits == text.size() || text.size() - digits > 9 ||
      !std::all_of(text.begin() + static_cast<std::ptrdiff_t>(digits), text.end(), IsAsciiDigit))
    return false;
  value = std::stoi(text.substr(start));
  return true;
}

TDateTime GetBrennDate(const std::string& text) {
  // Padding on the left restores the groups when the leading blanks are gone: "1 15 99" becomes "
  // 1 15 99", which is January 15, 1999.
  const std::string padded = text.size() < 9 ? std::string(9 - text.size(), ' ') + text : text;
  int groups[3] = {0, 0, 0};
  // A group that is no integer counts as 0, so a blank month or day ends in NullDate below.
  for (size_t i = 0; i < 3; ++i)
    if (!BrennInteger(padded.substr(i * 3, 3), groups[i])) groups[i] = 0;
  const int month = groups[0];
  const int day = groups[1];
  // Two-digit years fall in 1980 to 2079: 99 gives 1999, while 5 gives 1905 and is moved to 2005.
  int year = groups[2] + 1900;
  if (year < 1980) year += 100;
  if (month < 1 || month > 12 || day < 1 || day > 31) return NullDate;
  TDateTime date = 0;
  // The range test above lets day 31 through for each month, so a date such as February 30 is
  // caught only here.
  if (!TryEncodeDate(year, month, day, date))
    throw EConvertError("'" + text + "' is not a valid date");
  return date;
}

int BrennExemptionType(const std::string& text) {
  int code = -1;
  // The bounds test must come before the table lookup, since the code is its index: "2" gives id
  // 5, while "8" and "-1" give 0.
  if (!BrennInteger(text, code) || code < 0 || code >= static_cast<int>(kExemptionTypes.size())) return 0;
  return kExemptionTypes[static_cast<size_t>(code)];
}

// Fills one summary row from the line, then stages its contacts. The row's own getters supply the
// equalization factor and the original values, so those steps have to follow the setters they read
// from.
void TVNSBrennTSUM::ImportRow(const std::string& line) {
  const TFixedRecord record = Record(kSummary, line);
  TVNSCustomImporter& importer = Parent();
  const std::string parcel = Parcel(record.Text("PARCEL"));
  TCustomImpTsum& row = NewSummary(parcel);
  row.SetCurrentclass(record.Text("CURRENTCLASS"));
  row.SetSchooldistrict(ZeroFilled(record.Text("SCHOOLDISTRICT"), 5));
  row.SetTransferdate(GetBrennDate(record.Text("TRANSFERDATE")));
  row.SetAssessed(WholeValue(record, "ASSESSED"));
  // The file gives the homestead rate as a fraction and the row holds a whole percent: "1.00"
  // becomes 100. Going through Units leaves no decimals.
  row.SetHomesteadpct(Currency::FromUnits((Money(record, "HOMESTEADRATE") * 100).Units()));
  row.SetEqualizedvalue(WholeValue(record, "EQUALIZEDVALUE"));
  row.SetTaxablevalue(WholeValue(record, "TAXABLEVALUE"));
  // Equalized 50000 over assessed 40000 gives 1.25. The casts avoid integer division, and an
  // assessed value of 0 takes the factor 1 instead of dividing by zero.
  row.SetRzfactor(row.GetAssessed() != 0
                      ? static_cast<double>(row.GetEqualizedvalue()) / static_cast<double>(row.GetAssessed())
                      : 1.0);
  row.SetTotaltaxlevied(kLevyNotTotalled);
  row.SetOrighomesteadpct(row.GetHomesteadpct());
  row.SetOrigassessed(row.GetAssessed());
  row.SetOrigequalized(row.GetEqualizedvalue());
  row.SetOrigtaxable(row.GetTaxablevalue());
  // No homestead amount is read from the record, so this copies whatever the new row already
  // holds.
  row.SetOrighomestead(row.GetHomestead());
  if (!record.Text("EXEMPTION").empty()) {
    // Code "0" is a real exemption with id 2; the 0 tested below is the answer for an unknown
    // code, which leaves the row's type as it was.
    const int exemption = BrennExemptionType(record.Text("EXEMPTION"));
    if (exemption > 0) row.SetExemptiontype(exemption);
  }
  // The order decides the zip code: the tax-bill contact comes last and replaces the owner's zip,
  // which stays only when no tax-bill contact is parsed.
  for (const char* source : {"OWNER", "TBILL"}) {
    const std::string prefix = source;
    const TCustomImpContact* contact =
        Stage(importer.ParseContact(record.Text(prefix + "1"), record.Text(prefix + "2"), record.Text(prefix + "3"),
                                    record.Text(prefix + "4")),
              parcel, source);
    if (contact) row.SetTbillzipcode(contact->GetZipcode());
  }
  CountImportedRow();
}

void TVNSBrennTDET::ImportRow(const std::string& line) {
  const TFixedRecord record = Record(kLevy, line);
  // The joined code, at most six characters, also serves as the description because the record
  // carries none.
  const std::string code = (record.Text("CODE1") + record.Text("CODE2")).substr(0, 6);
  // Converted before NewLevyLine is called, so an amount that is refused leaves no row behind.
  const Currency levied = WholeCents(Money(record, "TAXLEVIED"), "TAXLEVIED");
  TCustomImpTdet& row = NewLevyLine(Parcel(record.Text("PARCEL")));
  row.SetTaxnumber(code);
  row.SetTaxlevied(levied);
  row.SetTaxdescription(code);
  row.SetRemappedyn("N");
  CountImportedRow();
}

void TVNSBrennLEGAL::ImportRow(const std::string& line) {
  const TFixedRecord record = Record(kLegal, line);
  int number = 0;
  if (!BrennInteger(record.Text("LINENBR"), number))
    throw EConvertError("LINENBR: '" + record.Text("LINENBR") + "' is not a valid integer value");
  TCustomImpLegal& row = NewLegalLine(Parcel(record.Text("PARCEL")));
  row.SetLinenbr(number);
  // Taken from the line itself because the layout has no field for the text, which runs to the end
  // of the line; a line that ends after its line number gives an empty description.
  row.SetLegaldescription(line.size() > kBrennLegalTextStart ? line.substr(kBrennLegalTextStart) : std::string());
  CountImportedRow();
}
