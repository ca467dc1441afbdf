/*
 * Turns the stored criteria lines of a report filter into the readable texts of a report header.
 * SetFilterList copies the lines, Line fetches one by name, and the getters phrase one or more
 * lines as a text. A subclass publishes by handing its property names to Texts, which asks the
 * virtual PropertyText for each; the subclass answers its own names and leaves the rest to the
 * base. Amount and Acreage are virtual as well, so both subclasses share the range getters but
 * read the numbers by their own rules. The lines must be set before the texts are asked for.
 */
#include "reportframework/rules/filter_descriptions.h"

#include <cstdint>
#include <utility>

#include "ground/values/money_texts.h"
#include "ground/values/number_texts.h"
#include "ground/values/qor_strings_lists.h"
#include "ground/values/text_basics.h"
#include "reportframework/rules/activity_codes.h"
#include "reportframework/rules/report_filters.h"
#include "reportframework/rules/report_utils.h"
#include "taxrules/rules/levies/cached_taxes_exemptions.h"
#include "taxrules/rules/lookups/tax_utilities.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"

namespace {

// Amounts are shown in whole dollars, acreage with two decimals.
constexpr const char* AmountFormat = "$##,###,##0";
constexpr const char* AcreageFormat = "##,###,##0.00";

// Number + " " and direction + " " without leading blanks, then the street.
std::string AddressSide(const std::string& number, const std::string& direction, const std::string& street) {
  // Without a number, direction "N" and street " Main St" give " N " here, then "N " after the
  // erase, and "N Main St" in the end.
  std::string side = number + " " + direction + " ";
  // When number and direction are both empty the side is all blanks and is erased completely. An
  // address with no parts then comes out as an empty text, not as blanks that would look like a
  // range bound.
  side.erase(0, side.find_first_not_of(' ') == std::string::npos ? side.size() : side.find_first_not_of(' '));
  return side + Trim(street);
}

// The first matching text of a code table; empty when none matches.
std::string Wording(const std::string& value, std::initializer_list<std::pair<const char*, const char*>> table) {
  // The comparison is exact, including case, so a code in another case finds no wording.
  for (const auto& [code, text] : table)
    if (value == code) return text;
  return {};
}

}  // namespace

TFilterDescriptionLookups SystemFilterDescriptionLookups() {
  // Both lookups are deferred: the system option and the exemption cache are consulted when a text
  // needs them, not when the description is constructed.
  return {[] { return TCachedSysOption().GetBlankParcelNbr(); },
          [](int id) { return gCachedTaxesExemptions().TaxExemptionIDToCode(id); }};
}

TFilterCriteriaDescription::TFilterCriteriaDescription(TFilterDescriptionLookups lookups)
    : FLookups(std::move(lookups)) {}

void TFilterCriteriaDescription::SetFilterList(const TStringList& lines) {
  FLines.Clear();
  // The lines are copied one by one, so later changes to the caller's list don't reach the
  // descriptions.
  for (int i = 0; i < lines.Count(); ++i) FLines.Add(lines[i]);
}

std::string TFilterCriteriaDescription::Line(const char* name) const {
  // A missing line and a line with an empty value look the same to the getters. Tests such as !=
  // "Y" therefore also hold for a missing line.
  const int index = FLines.IndexOfName(name);
  return index < 0 ? std::string() : FLines.ValueFromIndex(index);
}

// Maps a published name to its getter. The names here must match the lists in the
// PublishedProperties methods letter for letter: a name without a branch gives an empty text, not
// an error, so a new property needs an entry in both places.
std::string TFilterCriteriaDescription::PropertyText(const std::string& name) const {
  if (name == "ValueYear") return GetValueYear();
  if (name == "Parcel_Range") return GetParcel_Range();
  if (name == "Owner_Name_Range") return GetOwner_Name_Range();
  if (name == "TBill_Name_Range") return GetTBill_Name_Range();
  if (name == "Property_Address_Range") return GetProperty_Address_Range();
  if (name == "Tax_Units") return GetTax_Units();
  if (name == "Districts") return GetDistricts();
  if (name == "Villages") return GetVillages();
  if (name == "Property_Types") return GetProperty_Types();
  if (name == "Roll_Types") return GetRoll_Types();
  if (name == "Property_Classes") return GetProperty_Classes();
  if (name == "School_Districts") return GetSchool_Districts();
  if (name == "Tax_Exemptions") return GetTax_Exemptions();
  if (name == "Exemption_Percent") return GetExemption_Percent();
  if (name == "Current_Assessed_Range") return GetCurrent_Assessed_Range();
  if (name == "Current_Taxable_Range") return GetCurrent_Taxable_Range();
  if (name == "Acreage_Range") return GetAcreage_Range();
  if (name == "Swamp_Exemption") return GetSwamp_Exemption();
  if (name == "Values") return GetValues();
  if (name == "Activity_Date_Range") return GetActivity_Date_Range();
  if (name == "Activity_Types") return GetActivity_Types();
  if (name == "User_Names") return GetUser_Names();
  return {};
}

IPublishedProperties::TPropertyTexts TFilterCriteriaDescription::Texts(std::initializer_list<const char*> names) const {
  TPropertyTexts texts;
  // PropertyText is virtual, so names known to just one subclass resolve here too. Properties with
  // an empty text stay in the result and keep their position.
  for (const char* name : names) texts.emplace_back(name, PropertyText(name));
  return texts;
}

// The sources rank in a fixed order: a file name wins over a pick list, and a pick list over the
// typed range. The range lines may still hold values while one of the others is in force, so the
// order of these tests matters.
std::string TFilterCriteriaDescription::GetParcel_Range() const {
  if (!Trim(Line("PRINTFILENAME")).empty()) return "From File: " + Line("PRINTFILENAME");
  if (!Trim(Line("PICKLIST")).empty()) return "From List";
  // The lookup may be an unset std::function, and calling that would throw; without it the mask
  // counts as empty.
  const std::string blank = FLookups.BlankParcelNbr ? FLookups.BlankParcelNbr() : std::string();
  // An untouched edit field still holds the blank mask. Comparing the trimmed forms turns it into
  // an empty bound, so the mask itself isn't printed as a parcel number. Other values are reduced
  // against the mask by GetPartialParcelNbr.
  auto typed = [&](const std::string& parcel) {
    return Trim(parcel) == Trim(blank) ? std::string() : GetPartialParcelNbr(parcel, blank);
  };
  return TQorReportFilters::GetRange(typed(Line("EDTBEGINPARCELNBR")), typed(Line("EDTENDPARCELNBR")));
}

std::string TFilterCriteriaDescription::GetOwner_Name_Range() const {
  // Owner and tax bill names share the same two edit lines, and the category line tells which kind
  // they hold. At most one of the two name texts is therefore filled; for "PAYEE" both stay empty.
  if (Line("RPT_NAMECATEGORY") != "OWNER") return {};
  return TQorReportFilters::GetRange(Line("EDTBEGINOWNERNAME"), Line("EDTENDOWNERNAME"));
}

std::string TFilterCriteriaDescription::GetTBill_Name_Range() const {
  if (Line("RPT_NAMECATEGORY") != "TBILL") return {};
  return TQorReportFilters::GetRange(Line("EDTBEGINOWNERNAME"), Line("EDTENDOWNERNAME"));
}

std::string TFilterCriteriaDescription::GetProperty_Address_Range() const {
  // Each side is joined into one text before the range is built, so number, direction and street
  // are shown together as a single bound.
  return TQorReportFilters::GetRange(
      AddressSide(Line("EDTBEGINPROPSTREETNBR"), Line("CBBEGINPROPDIRECTION"), Line("EDTBEGINPROPSTREETNAME")),
      AddressSide(Line("EDTENDPROPSTREETNBR"), Line("CBENDPROPDIRECTION"), Line("EDTENDPROPSTREETNAME")));
}

std::string TFilterCriteriaDescription::GetDistricts() const {
  std::string text = Line("Filter_DistrictsList");
  // The flags merely add a prefix to a list; without districts a set flag yields no text. With
  // "01,02" and the any flag the result is "Any - 01,02".
  if (Trim(text).empty()) return {};
  if (Line("Filter_Districts_AnyYN") == "Y") text = "Any - " + text;
  if (Line("Filter_Districts_AllYN") == "Y") text = "All - " + text;
  return text;
}

std::string TFilterCriteriaDescription::GetVillages() const { return Trim(Line("Filter_VillageList")); }
std::string TFilterCriteriaDescription::GetProperty_Types() const { return Line("Filter_PropTypeList"); }
std::string TFilterCriteriaDescription::GetRoll_Types() const { return Line("Filter_RollTypes"); }
std::string TFilterCriteriaDescription::GetSchool_Districts() const { return Line("Filter_SchoolList"); }

std::string TFilterCriteriaDescription::GetProperty_Classes() const {
  const std::string classes = Line("Filter_ClassesList");
  // An explicit class list is shown unless the all-classes choice is on. Otherwise the text falls
  // back to the exclusions, which can apply to all classes. The radio line is compared with "Y"
  // but the check boxes with "TRUE", so the two spellings must not be mixed.
  if (Line("RBALLCLASSES") != "Y" && !Trim(classes).empty()) return classes;
  const bool retired = Line("CKEXCLUDERETIRED") == "TRUE";
  const bool bllLhi = Line("CKBBLLS") == "TRUE";
  if (retired && bllLhi) return "Exclude Retired, BLL & LHI Classes";
  if (retired) return "Exclude Retired Classes";
  if (bllLhi) return "Exclude BLL & LHIs";
  return {};
}

std::string TFilterCriteriaDescription::GetTax_Exemptions() const {
  TStringList ids;
  Split(Line("Filter_TaxExemptionID_List"), ",", ids);
  std::string text;
  for (int i = 0; i < ids.Count(); ++i) {
    int64_t id = 0;
    // A malformed ID is looked up as 0 instead of being skipped, so each list item keeps its
    // place.
    if (!TryParseInteger(Trim(ids[i]), id)) id = 0;
    if (i > 0) text += ",";
    // An unknown ID adds an empty text after its comma. If 3 and 7 have the codes A and B and 5
    // has none, "3,5,7" becomes "A,,B".
    text += FLookups.ExemptionCode ? FLookups.ExemptionCode(static_cast<int>(id)) : std::string();
  }
  return text;
}

std::string TFilterCriteriaDescription::GetExemption_Percent() const {
  // A missing line or another code finds no entry, so the header shows no percentage.
  return Wording(Line("Filter_HomesteadStatus"), {{"A", "1-100 %"}, {"I", "Full"}, {"E", "0 %"}, {"P", "Partial"}});
}

std::string TFilterCriteriaDescription::GetCurrent_Assessed_Range() const {
  // Amount is the subclass's reading of the line: whole numbers in the tax report, money values in
  // the tax bill report. A bound that can't be read arrives as 0.
  return TQorReportFilters::GetRange(AmountFormat, Amount("BEGINCURRENTASSESSED"), Amount("ENDCURRENTASSESSED"));
}

std::string TFilterCriteriaDescription::GetCurrent_Taxable_Range() const {
  return TQorReportFilters::GetRange(AmountFormat, Amount("BEGINCURRENTTAXABLE"), Amount("ENDCURRENTTAXABLE"));
}

std::string TFilterCriteriaDescription::GetAcreage_Range() const {
  return TQorReportFilters::GetRange(AcreageFormat, Acreage("BEGINACREAGE"), Acreage("ENDACREAGE"));
}

std::string TFilterCriteriaDescription::GetSwamp_Exemption() const { return Line("FRAMESWAMP"); }

std::string TFilterCriteriaDescription::GetValues() const {
  return Wording(Line("FILTER_GETMBOR"),
                 {{"Y", "Certified Value for Tax Year"}, {"N", "Current/Final Value for Tax Year"}});
}

std::string TFilterCriteriaDescription::GetActivity_Date_Range() const {
  // The dates are passed on as the text of the lines; nothing here parses or reformats them.
  return TQorReportFilters::GetRange(Line("EDTBEGINLASTEDITDATE"), Line("EDTENDLASTEDITDATE"));
}

std::string TFilterCriteriaDescription::GetActivity_Types() const {
  const std::string codes = Line("EDITDATETYPES");
  // Codes are listed just when the all-types line is exactly "N". A missing line reads as empty
  // and so counts as all types, even if codes are present.
  if (Line("RBALLACTVTYPES") != "N" || Trim(codes).empty()) return {};
  return ActivityCodesToEnglish(codes);
}

std::string TFilterCriteriaDescription::GetUser_Names() const {
  std::string text;
  // Blank users are skipped before the separator is added, so a single name in either field
  // appears without " or ", while "ann" and "bob" give "ann or bob".
  for (const char* name : {"EDTUSER1", "EDTUSER2"}) {
    const std::string user = Trim(Line(name));
    if (user.empty()) continue;
    if (!text.empty()) text += " or ";
    text += user;
  }
  return text;
}

TVNSRptTaxReportFilterCriteriaExec::TVNSRptTaxReportFilterCriteriaExec(TFilterDescriptionLookups lookups)
    : TFilterCriteriaDescription(std::move(lookups)) {}

std::string TVNSRptTaxReportFilterCriteriaExec::GetValueYear() const { return Line("CBVALUEYEAR"); }
std::string TVNSRptTaxReportFilterCriteriaExec::GetTax_Units() const { return Line("Filter_TaxUnitList"); }

std::string TVNSRptTaxReportFilterCriteriaExec::GetMultipliers() const {
  const std::string text = Line("MULTIPLIERS");
  // Blanks alone count as no multipliers; other text is returned untrimmed.
  return Trim(text).empty() ? std::string() : text;
}

std::string TVNSRptTaxReportFilterCriteriaExec::PropertyText(const std::string& name) const {
  // The subclass's own name is tested first, because the base would answer it with an empty text.
  if (name == "Multipliers") return GetMultipliers();
  return TFilterCriteriaDescription::PropertyText(name);
}

double TVNSRptTaxReportFilterCriteriaExec::Amount(const char* name) const {
  int64_t value = 0;
  // Parsing goes through int64_t, so amounts beyond the 32-bit range still read correctly before
  // the conversion to double.
  return TryParseInteger(Trim(Line(name)), value) ? static_cast<double>(value) : 0;
}

double TVNSRptTaxReportFilterCriteriaExec::Acreage(const char* name) const {
  double value = 0;
  return TryParseFloat(Trim(Line(name)), value) ? value : 0;
}

IPublishedProperties::TPropertyTexts TVNSRptTaxReportFilterCriteriaExec::PublishedProperties() const {
  // The order here is the order in which the properties are handed out. Multipliers is the one
  // name that the base PropertyText does not know.
  return Texts({
      "ValueYear", "Parcel_Range", "Owner_Name_Range", "TBill_Name_Range", "Property_Address_Range",
      "Tax_Units", "Districts", "Multipliers", "Villages", "Property_Types", "Roll_Types", "Property_Classes",
      "School_Districts", "Tax_Exemptions", "Exemption_Percent", "Current_Assessed_Range",
      "Current_Taxable_Range", "Acreage_Range", "Swamp_Exemption", "Values", "Activity_Date_Range",
      "Activity_Types", "User_Names"});
}

TQVRptTaxBillFilterCriteriaExec::TQVRptTaxBillFilterCriteriaExec(TFilterDescriptionLookups lookups)
    : TFilterCriteriaDescription(std::move(lookups)) {}

// The tax bill dialog keeps its year and unit in other lines than the tax report dialog, which is
// why these getters are virtual.
std::string TQVRptTaxBillFilterCriteriaExec::GetValueYear() const { return Line("CBTAXYEAR"); }
std::string TQVRptTaxBillFilterCriteriaExec::GetTax_Units() const { return Line("CBTAXUNIT"); }

std::string TQVRptTaxBillFilterCriteriaExec::GetInclude_Changed_Only() const {
  // Only the set state is worded; "N" and a missing line both leave the text empty. GetDeferred
  // differs in that it also spells out "No".
  return Line("CHANGEDONLY") == "Y" ? "Yes" : "";
}

std::string TQVRptTaxBillFilterCriteriaExec::GetExclude_Zero_Levy() const {
  return Line("EXCLUDELEVY") == "Y" ? "Yes" : "";
}

std::string TQVRptTaxBillFilterCriteriaExec::GetDeferred() const {
  return Wording(Line("DEFERONLY"), {{"Y", "Yes"}, {"N", "No"}});
}

std::string TQVRptTaxBillFilterCriteriaExec::GetPayment_Status() const {
  // "R" stands for partly paid here, while the exemption percentage uses "P" for partial, so the
  // two code tables can't be shared.
  return Wording(Line("Filter_PaymentStatus"), {{"P", "Paid"}, {"U", "Unpaid"}, {"R", "Partial"}});
}

std::string TQVRptTaxBillFilterCriteriaExec::GetSwamp_Exemption() const { return Trim(Line("FRAMESWAMP")); }

std::string TQVRptTaxBillFilterCriteriaExec::PropertyText(const std::string& name) const {
  if (name == "Include_Changed_Only") return GetInclude_Changed_Only();
  if (name == "Exclude_Zero_Levy") return GetExclude_Zero_Levy();
  if (name == "Deferred") return GetDeferred();
  if (name == "Payment_Status") return GetPayment_Status();
  return TFilterCriteriaDescription::PropertyText(name);
}

double TQVRptTaxBillFilterCriteriaExec::Amount(const char* name) const {
  // Amounts and acreage are both read as money values in this class, unlike the integer and
  // floating readings of the tax report.
  return MoneyOr0(Line(name));
}
double TQVRptTaxBillFilterCriteriaExec::Acreage(const char* name) const {
  return MoneyOr0(Line(name));
}

IPublishedProperties::TPropertyTexts TQVRptTaxBillFilterCriteriaExec::PublishedProperties() const {
  // The four names answered by this class's PropertyText sit between the exemption percentage and
  // the value ranges; the others come from the base.
  return Texts({
      "ValueYear", "Parcel_Range", "Owner_Name_Range", "TBill_Name_Range", "Property_Address_Range",
      "Tax_Units", "Districts", "Villages", "Property_Types", "Roll_Types", "Property_Classes",
      "School_Districts", "Tax_Exemptions", "Exemption_Percent", "Include_Changed_Only", "Exclude_Zero_Levy",
      "Deferred", "Payment_Status", "Current_Assessed_Range", "Current_Taxable_Range", "Acreage_Range",
      "Swamp_Exemption", "Values", "Activity_Date_Range", "Activity_Types", "User_Names"});
}
