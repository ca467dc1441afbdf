/*
 * Turns each parcel element of the XML file into staged rows: one summary, plus levy lines, legal
 * lines and contacts. ProcessNode fills the summary in layers, from the parcel itself, then the
 * values of the tax year, then the bill of the period, and a later layer overwrites an earlier
 * one. ImportStart must have set TaxYear before the first parcel, since it picks the values layer.
 * Numbers that are checked here throw EConvertError when they do not read, which ends the work on
 * that parcel.
 */
#include "importexport/rules/qordos/xml_parcel_reader.h"

#include <array>
#include <charconv>
#include <optional>

#include "ground/values/currency.h"
#include "ground/values/qor_strings_chars.h"
#include "ground/values/qor_typinfo.h"
#include "ground/values/text_basics.h"
#include "importexport/rules/engine/import_number_text.h"
#include "importexport/rules/importer/custom_importer.h"
#include "importexport/rules/qordos/qor2_records.h"
#include "importexport/rules/xml/set_prop_from_node.h"
#include "importexport/rules/xml/xml_values.h"
#include "data/models/rows/imp_contact.h"
#include "data/models/rows/imp_legal.h"
#include "data/models/rows/imp_tdet.h"
#include "data/models/rows/imp_tsum.h"
#include "data/storage/storage.h"
#include "taxrules/rules/contacts/contact_business_rules.h"
#include "taxrules/rules/taxperiods/tax_period_codes.h"

namespace {

// Caps the districts, TIFAs and levy exemptions taken from a parcel; further ones are passed over.
// It must not exceed the ten setters behind SetSpecialDistrict, which throws on a higher index.
constexpr size_t kXmlListedCodes = 10;
constexpr size_t kXmlParcelWidth = 25;

// Property = element pairs.
struct TXmlProp {
  const char* Property;
  const char* Element;
};

// A missing element leaves the property as it was. The layering in ProcessNode rests on this: a
// bill without a propertyclass keeps the class set from the values or the parcel.
void SetFrom(TPersistent& row, TXmlNode parent, std::initializer_list<TXmlProp> props) {
  for (const TXmlProp& prop : props)
    if (const TXmlNode node = parent.FirstChild(prop.Element)) SetPropFromNode(row, prop.Property, node);
}

// "N" (not exempt) when the element reads true, or is missing.
std::string AdminExempt(TXmlNode parent) {
  const TXmlNode fee = parent.FirstChild("adminfee");
  return !fee || XmlYNValue(fee.Value()) == "Y" ? "N" : "Y";
}

// A value no roll holds (not a number, or below zero) refuses the parcel, never read as 0.
[[noreturn]] void RefuseValue(const char* element, const std::string& text) {
  throw EConvertError(std::string(element) + ": '" + text + "' is not a number of 0 or above");
}

// A decimal element: 0 when missing or empty.
Currency DecimalOf(TXmlNode parent, const char* element) {
  const std::string text = Trim(parent.ChildValue(element));
  if (text.empty()) return Currency();
  const std::optional<Currency> value = Currency::TryParse(text);
  if (!value || *value < Currency()) RefuseValue(element, text);
  return *value;
}

// A money element: whole cents, 0 when missing or empty.
Currency MoneyOf(TXmlNode parent, const char* element) {
  const std::string text = Trim(parent.ChildValue(element));
  if (text.empty()) return Currency();
  // Unlike DecimalOf, this lets amounts below zero through.
  const std::optional<Currency> amount = Currency::TryParse(text);
  if (!amount) throw EConvertError(std::string(element) + ": '" + text + "' is not a valid number");
  return WholeCents(*amount, element);
}

// A decimal number without needless zeros ("30000", "12.5").
std::string DecimalText(const Currency& value) {
  std::string text = value.ToString();
  // Zeros are stripped only behind a decimal point, so "30000" keeps its own. "12.5000" becomes
  // "12.5", and "30000.00" loses its zeros first and then the bare point.
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  return text;
}

// A whole-number element: 0 when missing or empty.
int IntegerOf(TXmlNode parent, const char* element) {
  const std::string text = Trim(parent.ChildValue(element));
  if (text.empty()) return 0;
  int value = 0;
  // The whole text has to be consumed, so "12a" and "12.0" are refused, as is a number too large
  // for int.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0) RefuseValue(element, text);
  return value;
}

// Longer text is returned whole, never cut.
std::string PadRight(const std::string& text, size_t width) {
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

}  // namespace

const TVNSImportReaderClass TVNSQOR2XML::Class = ReaderClassOf<TVNSQOR2XML>(
    "TVNSQOR2XML",
    {TVNSImportTarget::itParcels, TVNSImportTarget::itBills, TVNSImportTarget::itNames, TVNSImportTarget::itValues});
const TVNSImportReaderClass TVNSXMLBills::Class = ReaderClassOf<TVNSXMLBills>(
    "TVNSXMLBills",
    {TVNSImportTarget::itParcels, TVNSImportTarget::itBills, TVNSImportTarget::itNames, TVNSImportTarget::itValues});

TVNSQOR2XML::TVNSQOR2XML() {
  PathFilter = "/vnsdata/taxunit/parcels/parcel";
}

void TVNSXMLBills::ImportStart() {
  // StageValues compares this year with each value's taxyear.
  TaxYear = TaxPeriodToYear(Parent().GetTaxperiod());
}

void TVNSQOR2XML::ProcessNode(TXmlNode parcel, const std::string&) {
  TVNSCustomImporter& importer = Parent();
  // The number is trimmed and measured before anything is staged, so a refused one leaves no
  // summary behind.
  const std::string parcelNbr = Trim(parcel.ChildValue("parcelnbr"));
  if (parcelNbr.size() > kXmlParcelWidth)
    throw EConvertError("parcelnbr: '" + parcelNbr + "' is longer than " + std::to_string(kXmlParcelWidth) +
                        " characters");
  TCustomImpTsum* row = &importer.StageSummary(parcelNbr, LineNbr());
  // Starts at 0 because StageCodes sets the expiry only for a certificate that has one.
  row->SetIftexpiryyear(0);
  SetFrom(*row, parcel,
          {{"PRIORCLASS", "previousclass"},
           {"TOWN", "township"},
           {"RANGE", "range"},
           {"SECTION", "section"},
           {"PARENTPARCEL", "parentparcel"},
           {"SPLITDATE", "splitdate"},
           {"MAPNUMBER", "mapcode"},
           {"COORDINATES", "coordinates"},
           {"VILLAGE", "villagecode"},
           {"CURRENTCLASS", "propertyclass"},
           {"SCHOOLDISTRICT", "schooldistrict"},
           {"DEBTSCHOOL", "debtschooldistrict"},
           {"SWAMPCODE", "swampcode"},
           {"SWAMP", "swampexemption"},
           {"ACRES", "describedacres"},
           {"TRANSFERDATE", "transferdateforcapped"}});
  row->SetAdminexemptyn(AdminExempt(parcel));
  // The path filter places a parcel at taxunit/parcels/parcel, so the unit's element is two levels
  // up.
  row->SetTaxunit(parcel.Parent().Parent().ChildValue("taxunit"));
  // The order decides which value stands. With propertyclass 401 on the parcel, 402 in the year's
  // values and 407 in the period's bill, CURRENTCLASS ends as 407.
  StageValues(parcel, *row);
  StageBills(parcel, *row);
  StageCodes(parcel, *row);
  StageLegals(parcel, parcelNbr);
  StageContacts(parcel, parcelNbr);
}

void TVNSQOR2XML::StageValues(TXmlNode parcel, TCustomImpTsum& row) {
  for (const TXmlNode value : parcel.FirstChild("values").Children("value")) {
    // The first value of the tax year is used and the loop ends there. A missing taxyear reads as
    // 0 and is passed over, but a malformed one met before the match refuses the parcel.
    if (IntegerOf(value, "taxyear") != TaxYear) continue;
    SetFrom(row, value,
            {{"CURRENTCLASS", "propertyclass"},
             {"SCHOOLDISTRICT", "schooldistrict"},
             {"ASSESSED", "assessed"},
             {"HOMESTEADPCT", "homesteadpercent"},
             {"HOMESTEAD", "homestead"},
             {"HOMESTEADDATE", "homesteaddate"},
             {"TRANSFERDATE", "transferdateforcapped"},
             {"EQUALIZEDVALUE", "equalized"},
             {"TAXABLEVALUE", "taxable"},
             {"RZFACTOR", "equalizationfactor"},
             {"SWAMPCODE", "swampcode"},
             {"SWAMP", "swampexemption"},
             {"ACRES", "describedacres"},
             {"EXEMPTIONTYPE", "taxexemptionid"},
             {"DEBTSCHOOL", "debtschooldistrict"}});
    row.SetAdminexemptyn(AdminExempt(value));
    return;
  }
}

void TVNSQOR2XML::StageBills(TXmlNode parcel, TCustomImpTsum& row) {
  TVNSCustomImporter& importer = Parent();
  for (const TXmlNode bill : parcel.FirstChild("bills").Children("bill")) {
    // Without a bill of the importer's period no levy line is staged, and the summary keeps what
    // the parcel and its values gave it.
    if (Trim(bill.ChildValue("taxperiod")) != importer.GetTaxperiod()) continue;
    SetFrom(row, bill,
            {{"TAXBILLNBR", "taxbillnbr"},
             {"LASTTAXBILLPAID", "lastpaid"},
             {"LASTDATEPAID", "lastdatepaid"},
             {"RECEIPTNUMBER", "lastreceiptnbr"},
             {"ORIGHOMESTEADPCT", "homesteadpercent_original"},
             {"ORIGASSESSED", "assessed_original"},
             {"ORIGEQUALIZED", "equalized_original"},
             {"ORIGTAXABLE", "taxable_original"},
             {"ORIGHOMESTEAD", "homestead_original"},
             {"TOTALPENALTYPAID", "penaltypaid"},
             {"TOTALINTERESTPAID", "interestpaid"},
             {"CURRENTCLASS", "propertyclass"},
             {"SCHOOLDISTRICT", "schooldistrict"},
             {"ASSESSED", "assessed_current"},
             {"HOMESTEAD", "homestead_current"},
             {"HOMESTEADPCT", "homesteadpercent_current"},
             {"EQUALIZEDVALUE", "equalized_current"},
             {"TAXABLEVALUE", "taxable_current"},
             {"EXEMPTIONTYPE", "taxexemptionid_current"},
             {"EXEMPTIONTYPEORIG", "taxexemptionid_original"}});
    // The bill's money set above is whole cents, as its levy lines' below.
    for (const char* money : {"lastpaid", "penaltypaid", "interestpaid"}) MoneyOf(bill, money);
    // The bill has the last word on the exemption. AdminExempt gives "N" for a missing element, so
    // a bill without adminfee replaces a "Y" set earlier.
    row.SetAdminexemptyn(AdminExempt(bill));
    const TXmlNode deferred = bill.FirstChild("deferred");
    row.SetDeferredyn(deferred && XmlYNValue(deferred.Value()) == "Y" ? "Y" : "N");
    // The export writes the bill's column; the older element name is read too.
    for (const char* element : {"prioryrdtdue", "prioryrwgdue", "prioryr_wgdueamount"}) {
      // The first of the names present is taken, even when it is empty and so reads as 0.
      if (const TXmlNode due = bill.FirstChild(element)) {
        row.SetPrioryrdtdueamount(MoneyOf(bill, element));
        break;
      }
    }
    // These start at zero, so a bill without details gets zero totals rather than keeping older
    // ones.
    Currency adminFee;
    Currency adminFeeOriginal;
    Currency adminFeePaid;
    Currency levied;
    Currency original;
    for (const TXmlNode detail : bill.FirstChild("details").Children("detail")) {
      const std::string code = Trim(detail.ChildValue("uitaxcode"));
      // Every detail becomes its own levy line, the fee included.
      TCustomImpTdet* line = &importer.StageLevyLine(row.GetParcelnbr(), LineNbr());
      line->SetTaxnumber(code);
      try {
        line->SetTaxlevied(MoneyOf(detail, "levy_current"));
        line->SetOriginallevy(MoneyOf(detail, "levy_original"));
        line->SetTaxpaid(MoneyOf(detail, "paid_current"));
        line->SetLastpaid(MoneyOf(detail, "lastpaid"));
      } catch (const EConvertError& error) {
        // The amount's own message names only the element; the parcel and levy are added so that
        // the line can be found in the file.
        throw EConvertError(Trim(row.GetParcelnbr()) + " levy " + code + ": " + error.what());
      }
      // Comes out negative when more was paid than levied.
      line->SetTaxyetdue(line->GetTaxlevied() - line->GetTaxpaid());
      line->SetRemappedyn("N");
      // A code starting with "fee", in any case, is the administration fee and is kept out of the
      // tax sums. Levies of 100.00 and 50.00 with a fee of 1.50 give TOTALTAXLEVIED 150.00 and
      // TOTALTAXBILL 151.50.
      if (LowerCase(code).rfind("fee", 0) == 0) {
        adminFee = line->GetTaxlevied();
        adminFeeOriginal = line->GetOriginallevy();
        adminFeePaid = line->GetTaxpaid();
      } else {
        levied = levied + line->GetTaxlevied();
        original = original + line->GetOriginallevy();
      }
    }
    row.SetAdminfeelevied(adminFee);
    row.SetOrigadminfee(adminFeeOriginal);
    row.SetAdminfeepaid(adminFeePaid);
    row.SetOrigtaxlevied(original);
    row.SetOrigtotalbill(adminFeeOriginal + original);
    row.SetTotaltaxlevied(levied);
    row.SetTotaltaxbill(adminFee + levied);
  }
}

void TVNSQOR2XML::StageCodes(TXmlNode parcel, TCustomImpTsum& row) {
  const std::vector<TXmlNode> districts = parcel.FirstChild("districts").Children("district");
  for (size_t i = 0; i < districts.size() && i < kXmlListedCodes; ++i)
    SetSpecialDistrict(row, i, Trim(districts[i].ChildValue("districtcode")));

  // The liber and page of the recording whose padded book and page compare highest.
  std::optional<std::string> highest;
  for (const TXmlNode recording : parcel.FirstChild("recordings").Children("recording")) {
    const std::string book = recording.ChildValue("book");
    const std::string page = recording.ChildValue("bookpage");
    // Padding keeps book and page apart. Book "12" page "7" and book "1" page "27" would both read
    // "127" unpadded; padded, book "12" is the higher. The comparison is by text, and the first of
    // two equal keys stays.
    const std::string key = PadRight(book, 5) + PadRight(page, 5);
    if (highest && key <= *highest) continue;
    highest = key;
    row.SetLibercode(book);
    row.SetPagecode(page);
  }

  // The list opens with a slash and each item closes with one, as in "/A1=30000/B2=12.5/". A
  // parcel without TIFAs gets "/" alone.
  std::string tifas = "/";
  const std::vector<TXmlNode> tifaNodes = parcel.FirstChild("tifas").Children("tifa");
  for (size_t i = 0; i < tifaNodes.size() && i < kXmlListedCodes; ++i)
    tifas += Trim(tifaNodes[i].ChildValue("tifacode")) + "=" + DecimalText(DecimalOf(tifaNodes[i], "basevalue")) + "/";
  row.SetTifas(tifas);

  int trackedYear = 0;
  for (const TXmlNode certificate : parcel.FirstChild("certificates").Children("iftcft")) {
    const int baseYear = IntegerOf(certificate, "baseyear");
    // A certificate counts only if its base year lies after the expiry of the one last taken.
    // After one running from 2005 to 2017, a base year of 2010 is passed over and 2018 replaces
    // it. A missing base year reads as 0 and is never taken.
    if (baseYear <= trackedYear) continue;
    row.SetIftcerttype(certificate.ChildValue("certificatetype"));
    row.SetIftcert(certificate.ChildValue("certificatenbr"));
    row.SetIftcftbase(IntegerOf(certificate, "basevalue"));
    row.SetIftbaseyear(baseYear);
    const int expiry = IntegerOf(certificate, "expirationyear");
    if (expiry > 0) row.SetIftexpiryyear(expiry);
    trackedYear = expiry;
  }

  std::string levyExemptions = "/";
  const std::vector<TXmlNode> exemptions = parcel.FirstChild("levyexemptions").Children("levyexemption");
  for (size_t i = 0; i < exemptions.size() && i < kXmlListedCodes; ++i) {
    const TXmlNode exemption = exemptions[i];
    const std::string code = Trim(exemption.ChildValue("levyxcode"));
    std::string method = Trim(exemption.ChildValue("levyxmethod"));
    // When the file names no method it follows from the code: one containing "NPHP" gets XNPHP,
    // any other RENZN.
    if (method.empty()) method = code.find("NPHP") != std::string::npos ? "XNPHP" : "RENZN";
    // Code RZN79 with variable 2079, type I, start year 2079 and no method adds
    // "RZN79=2079=I=2079=RENZN/".
    levyExemptions += code + "=" + std::to_string(IntegerOf(exemption, "levyxvar")) + "=" +
                      Trim(exemption.ChildValue("levyxvartype")) + "=" + Trim(exemption.ChildValue("starttaxyear")) +
                      "=" + method + "/";
  }
  row.SetLevyxs(levyExemptions);
}

void TVNSQOR2XML::StageLegals(TXmlNode parcel, const std::string& parcelNbr) {
  TVNSCustomImporter& importer = Parent();
  int number = 0;
  for (const TXmlNode description : parcel.FirstChild("propertydescriptions").Children("description")) {
    TCustomImpLegal* line = &importer.StageLegalLine(parcelNbr, LineNbr());
    // Lines are numbered from 1 in file order for each parcel, and a description without text
    // still takes a number.
    line->SetLinenbr(++number);
    line->SetLegaldescription(description.ChildValue("text"));
  }
}

void TVNSQOR2XML::StageContacts(TXmlNode parcel, const std::string& parcelNbr) {
  TVNSCustomImporter& importer = Parent();
  int32_t contactID = 0;
  for (const TXmlNode contact : parcel.FirstChild("contacts").Children("contact")) {
    TCustomImpContact* row = importer.Storage().ImpContactWorking->Add();
    row->SetBatchid(importer.BatchID);
    row->SetParcelnbr(parcelNbr);
    row->SetSourceline(static_cast<int32_t>(LineNbr()));
    // Ids run -1, -2 and so on and start again with each parcel, so they tell contacts apart only
    // together with the parcel number.
    row->SetContactid(--contactID);
    // These defaults are set before the elements are read, so a flag the file carries overrides
    // them.
    row->SetIsgenericyn("N");
    row->SetIssecureyn("N");
    row->SetAutoformatnameyn("N");
    row->SetAutoformataddressyn("N");
    row->SetOwnershipxferyn("Y");
    for (TXmlNode field = contact.FirstChild(); field; field = field.NextSibling()) {
      const std::string name = field.Name();
      // Elements find their property by name. One with no such property is tried with "yn" added,
      // so "isgeneric" reaches ISGENERICYN as Y or N; an element that fits neither way is passed
      // over.
      if (GetPropInfo(*row, name)) {
        SetPropFromNode(*row, name, field);
      } else if (GetPropInfo(*row, name + "yn")) {
        SetPropFromVariant(*row, name + "yn", Variant(XmlYNValue(field.Value())));
      }
    }
    // The file carries the name parts; the sort name is worked out from them.
    if (Trim(row->GetSortName()).empty())
      row->SetSortname(ContactSortName(row->GetLastname(), row->GetFirstname(), row->GetMiddlename(), row->GetSuffix()));
  }
}
