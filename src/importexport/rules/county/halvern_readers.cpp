/*
 * Turns Halvern's master, levy and legal lines into staged rows. SetColumns fills the plain
 * columns by name, and the readers convert the remaining fields themselves. The master reader does
 * the most: it refuses lines of another tax period, translates class and IFT codes through the
 * importer's lists, and derives contacts, TIFA text and special districts. Rules that look at
 * digits of the parcel number use it as delivered, while the rows store the converted form.
 */
#include "importexport/rules/county/halvern_readers.h"

#include <stdexcept>

#include "data/models/rows/imp_contact.h"
#include "data/models/rows/imp_legal.h"
#include "data/models/rows/imp_tdet.h"
#include "data/models/rows/imp_tsum.h"
#include "ground/values/number_texts.h"
#include "ground/values/text_basics.h"
#include "importexport/rules/county/halvern_county_import.h"
#include "importexport/rules/engine/import_texts.h"
#include "importexport/rules/importer/file_masks.h"
#include "taxrules/rules/taxperiods/tax_period_codes.h"

namespace {

using K = TRecordField::TKind;

// CountyColumn entries reach the row through SetColumns, while CountyField entries do nothing
// until ImportRow reads them. Columns 189 to 197, 216 to 217 and 252 to 282 belong to no field,
// and the table ends at column 290 of the 322.
constexpr TRecordField kTramst[] = {
    CountyField(1, 4, "YEAR"),
    CountyField(5, 14, "PARCEL"),
    CountyField(19, 1, "SEASON"),
    CountyField(20, 30, "OWNERNAME"),
    CountyField(50, 30, "PROPSTREET"),
    CountyField(80, 6, "PROPSTREETNBR"),
    CountyField(86, 1, "PROPDIRECTION"),
    CountyField(87, 20, "OWNERADDR1"),
    CountyField(107, 20, "OWNERADDR2"),
    CountyField(127, 15, "OWNERCITY"),
    CountyField(142, 2, "OWNERSTATE"),
    CountyField(144, 9, "OWNERZIP"),
    CountyColumn(153, 9, "ASSESSED", K::Integer),
    CountyColumn(162, 9, "EQUALIZEDVALUE", K::Integer),
    CountyColumn(171, 9, "CAPPED", K::Integer),
    CountyColumn(180, 9, "TAXABLEVALUE", K::Integer),
    CountyField(198, 1, "CLASS"),
    CountyField(199, 3, "SCHOOL"),
    CountyField(202, 3, "DEBTSCHOOL"),
    CountyField(205, 2, "TIFA"),
    CountyField(207, 9, "TIFABASE", K::Integer),
    CountyField(218, 1, "IFT"),
    CountyColumn(219, 3, "HOMESTEADPCT", K::Percent),
    CountyColumn(222, 10, "TOTALTAXLEVIED", K::Money),
    CountyColumn(232, 10, "ADMINFEELEVIED", K::Money),
    CountyColumn(242, 10, "TOTALTAXBILL", K::Money),
    CountyField(283, 8, "EQFACTOR", K::Decimal),
};

constexpr TRecordField kTradet[] = {
    CountyField(5, 14, "PARCEL"),
    CountyField(20, 7, "TAXNUMBER"),
    CountyColumn(27, 10, "TAXLEVIED", K::Money),
    CountyField(37, 20, "TAXDESCRIPTION"),
    CountyField(57, 9, "MILLAGERATE", K::Decimal),
};

constexpr TRecordField kTrades[] = {
    CountyField(1, 14, "PARCEL"),
    CountyColumn(15, 4, "LINENBR", K::Integer),
    CountyField(19, 56, "LEGALDESCRIPTION", K::Padded),
};

// "000120" gives "120"; a number of zeros only gives an empty text, which the caller takes as no
// house number.
std::string WithoutLeadingZeros(const std::string& text) {
  const std::string trimmed = Trim(text);
  const size_t first = trimmed.find_first_not_of('0');
  return first == std::string::npos ? std::string() : trimmed.substr(first);
}

// The records are 322, 73 and 77 characters long.
const TRecordLayout kMaster{kTramst, 322};
const TRecordLayout kLevyDetail{kTradet, 73};
const TRecordLayout kLegalLine{kTrades, 77};

// The offset counts from 0, so 2 means the third character. A parcel shorter than the offset makes
// compare raise std::out_of_range; one that ends within the digits is simply no match.
bool HasDigitsAt(const std::string& parcel, size_t from, const std::string& digits) {
  return parcel.compare(from, digits.size(), digits) == 0;
}

}  // namespace

const TVNSImportReaderClass TVNSHalvernTRAMST::Class =
    CountyReaderClass<TVNSHalvernTRAMST>("TVNSHalvernTRAMST", SummaryTargets());
const TVNSImportReaderClass TVNSHalvernTRADET::Class =
    CountyReaderClass<TVNSHalvernTRADET>("TVNSHalvernTRADET", LevyTargets());
const TVNSImportReaderClass TVNSHalvernTRADES::Class =
    CountyReaderClass<TVNSHalvernTRADES>("TVNSHalvernTRADES", LegalTargets());

// An IFT parcel ignores the translated class: it is "352" when 888888 starts at the third
// character, else "305". For other parcels, 99999 in that place turns the middle character into 5,
// so "401" becomes "451". A translated class under three characters is returned unchanged.
std::string HalvernClass(const std::string& parcel, const std::string& translated, bool ift) {
  if (ift) return HasDigitsAt(parcel, 2, "888888") ? "352" : "305";
  if (HasDigitsAt(parcel, 2, "99999") && translated.size() >= 3)
    return translated.substr(0, 1) + "5" + translated.substr(2, 1);
  return translated;
}

// Looks at the five characters from the third on; an empty answer means the parcel is in neither
// district.
std::string HalvernSpecialDistrict(const std::string& parcel) {
  if (HasDigitsAt(parcel, 2, "66666")) return "OPRAN";
  if (HasDigitsAt(parcel, 2, "55555")) return "OPRAF";
  return {};
}

void TVNSHalvernTRAMST::ImportRow(const std::string& line) {
  const TFixedRecord record = Record(kMaster, line);
  // The reference cast raises std::bad_cast under any other importer, because the translation
  // lists exist only in the Halvern one.
  auto& importer = dynamic_cast<TVNSHalvernCountyImportBills&>(Parent());
  const std::string year = record.Text("YEAR");
  // Season "w" and year "2023" give "W23". A year under four characters adds nothing, leaving the
  // season alone to be compared. Both period checks come before NewSummary, so a refused line
  // stages no row.
  const std::string period = UpperCase(record.Text("SEASON")) + (year.size() >= 4 ? year.substr(2, 2) : "");
  if (period != importer.GetTaxperiod())
    throw std::runtime_error("Bill tax period (" + period + ") does not match import tax period");
  // The code keeps two digits of the year: 1899 is not W99's 1999.
  int64_t fullYear = 0;
  if (TryParseInteger(Trim(year), fullYear) && fullYear != TaxPeriodToYear(period))
    throw std::runtime_error("Bill tax year (" + Trim(year) +
                             ") does not match import tax period: " + TaxPeriodYearRefusal(static_cast<int>(fullYear)));
  const std::string delivered = Trim(record.Text("PARCEL"));
  const std::string parcel = Parcel(delivered);
  TCustomImpTsum& row = NewSummary(parcel);
  // The record names no unit: its rows are the import's unit and village.
  row.SetTaxunit(importer.GetTaxunit());
  if (!Trim(importer.GetVillagecode()).empty()) row.SetVillage(importer.GetVillagecode());
  // Has to come before the IFT base is set below, which reads the taxable value back from the row.
  record.SetColumns(row);
  row.SetRzfactor(record.Decimal("EQFACTOR"));

  std::string translated;
  WildcardMap(importer.PropClassCodes, UpperCase(record.Text("CLASS")), translated);
  std::string certificate;
  WildcardMap(importer.IFTIndicators, record.Text("IFT"), certificate);
  // Any nonblank translation marks the parcel as IFT; this flag decides the class and makes the
  // whole taxable value the IFT base.
  const bool ift = !Trim(certificate).empty();
  row.SetCurrentclass(HalvernClass(delivered, translated, ift));
  row.SetSchooldistrict(ZeroFilled(record.Text("SCHOOL"), 5));
  row.SetDebtschool(ZeroFilled(record.Text("DEBTSCHOOL"), 5));
  row.SetIftcerttype(certificate);
  if (ift) row.SetIftcftbase(row.GetTaxablevalue());

  const std::string city = record.Text("OWNERCITY");
  const std::string state = record.Text("OWNERSTATE");
  const std::string zip = record.Text("OWNERZIP");
  // The record holds one mailing address, which serves both roles. It is parsed once for each,
  // since Stage writes the category into the contact it is given.
  for (const char* category : {"OWNER", "TBILL"})
    Stage(importer.ParseContact(record.Text("OWNERNAME"), "", record.Text("OWNERADDR1"), record.Text("OWNERADDR2"),
                                city, state, zip, ""),
          parcel, category);
  const std::string number = WithoutLeadingZeros(record.Text("PROPSTREETNBR"));
  // The record has no city for the property, so the owner's is borrowed when the owner's address
  // starts with the house number: "120" matches "120 MAIN ST". Otherwise city, state and zip stay
  // empty.
  const bool atProperty = !number.empty() && Trim(record.Text("OWNERADDR1")).rfind(number, 0) == 0;
  Stage(importer.ParseContact("", "", number, record.Text("PROPDIRECTION"), record.Text("PROPSTREET"), "",
                              atProperty ? city : "", atProperty ? state : "", atProperty ? zip : "", ""),
        parcel, "ADDR");
  row.SetTbillzipcode(Trim(zip));

  const std::string tifa = Trim(record.Text("TIFA"));
  // District "05" with a base of 12000 is stored as "/05=12000/"; blank and "00" mean there is
  // none.
  if (!tifa.empty() && tifa != "00")
    row.SetTifas("/" + tifa + "=" + std::to_string(record.Integer("TIFABASE")) + "/");
  const std::string district = HalvernSpecialDistrict(delivered);
  if (!district.empty()) {
    row.SetSpecialdist1(district);
    // The derived district is to be the row's only one, so slots 2 to 10 are emptied. Rows without
    // such a district keep what NewSummary gave them.
    for (auto set : {&TCustomImpTsum::SetSpecialdist2, &TCustomImpTsum::SetSpecialdist3,
                     &TCustomImpTsum::SetSpecialdist4, &TCustomImpTsum::SetSpecialdist5,
                     &TCustomImpTsum::SetSpecialdist6, &TCustomImpTsum::SetSpecialdist7,
                     &TCustomImpTsum::SetSpecialdist8, &TCustomImpTsum::SetSpecialdist9,
                     &TCustomImpTsum::SetSpecialdist10})
      (row.*set)("");
  }
  CountImportedRow();
}

void TVNSHalvernTRADET::ImportRow(const std::string& line) {
  const TFixedRecord record = Record(kLevyDetail, line);
  // Read before NewLevyLine is called, so an error in the rate is raised while no row is staged
  // yet.
  const double millage = record.Decimal("MILLAGERATE");
  TCustomImpTdet& row = NewLevyLine(Parcel(record.Text("PARCEL")));
  record.SetColumns(row);
  row.SetTaxnumber(RightTrimmed(record.Text("TAXNUMBER")));
  row.SetTaxdescription(RightTrimmed(record.Text("TAXDESCRIPTION")));
  row.SetMillagerate(millage);
  row.SetRemappedyn("N");
  CountImportedRow();
}

void TVNSHalvernTRADES::ImportRow(const std::string& line) {
  const TFixedRecord record = Record(kLegalLine, line);
  TCustomImpLegal& row = NewLegalLine(Parcel(record.Text("PARCEL")));
  // Sets just the line number, the table's only column entry; the description is set by hand
  // because it is trimmed first.
  record.SetColumns(row);
  row.SetLegaldescription(RightTrimmed(record.Text("LEGALDESCRIPTION")));
  CountImportedRow();
}
