/*
 * Turns the NAME=VALUE lines in FilterLines into captions with readable values. BuildEntries does
 * the work: it reads the lines in a fixed order and fills FEntries, whose order is the order of
 * the output. GetFieldNames and GetFieldValues each rebuild the entries and copy out one half, so
 * the two lists match by position only while FilterLines, BlankParcelNbr and the database state
 * stay the same between the calls. ExecuteAndLoad runs both and writes the pairs to a table.
 * Parcel numbers and exemption codes draw on the tax database when it is open.
 */
#include "reports/rules/criteria/tax_report_filter_criteria.h"

#include <cmath>

#include "ground/values/number_texts.h"
#include "ground/values/text_basics.h"
#include "reportframework/rules/activity_codes.h"
#include "reportframework/rules/criteria_lists.h"
#include "reportframework/rules/report_filters.h"
#include "reportframework/rules/report_utils.h"
#include "reports/rules/criteria/parcel_criteria.h"
#include "data/storage/storage_access.h"
#include "taxrules/rules/levies/cached_taxes_exemptions.h"
#include "taxrules/rules/lookups/tax_utilities.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"

namespace {

constexpr const char* CriteriaAmountMask = "$##,###,##0";
constexpr const char* CriteriaAcreageMask = "##,###,##0.00";

// Two ends trimmed and joined by " to ".
std::string JoinedEnds(const std::string& begin, const std::string& end) {
  // The word stays even when an end is empty: "" and "SMITH" give " to SMITH".
  return Trim(begin) + " to " + Trim(end);
}

// Text made up of blanks alone becomes empty, which is what lets AddressEnd drop a missing part
// together with its separator.
std::string LeftTrimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

// "number direction name" with no blank for a missing part.
std::string AddressEnd(const std::string& number, const std::string& direction, const std::string& name) {
  // For "12", "" and "MAIN ST" the parts are "12 ", "" and "MAIN ST", giving "12 MAIN ST" with a
  // single blank.
  return LeftTrimmed(number + " ") + LeftTrimmed(direction + " ") + Trim(name);
}

// Scales by 10000, rounds and scales back: 0.00004 becomes 0.4 and then 0, while 0.00006 becomes
// 0.6 and then 0.0001.
double RoundedTo4(double value) {
  return std::round(value * 10000.0) / 10000.0;
}

}  // namespace

void TQVRptTaxReportFilterCriteria::Add(const char* caption, const std::string& value) {
  FEntries.emplace_back(caption, value);
}

std::string TQVRptTaxReportFilterCriteria::ParcelRangeIs() const {
  std::string blank = BlankParcelNbr;
  // A blank number set by the caller takes precedence. The one read here stays in the local copy,
  // so BlankParcelNbr is not changed and a later call reads the option again.
  if (blank.empty() && TaxDatabaseOpen()) blank = TCustomSysOption().GetBlankParcelNbr();
  auto end = [&](const char* name) {
    const std::string parcel = Value(name);
    // An end equal to the blank parcel number means nothing was typed, so it is treated like an
    // empty one.
    if (Trim(parcel).empty() || Trim(parcel) == Trim(blank)) return std::string();
    // Without a known blank number there is no pattern to cut the parcel by, so it is shown whole.
    return blank.empty() ? parcel : GetPartialParcelNbr(parcel, blank);
  };
  const std::string begin = end("EDTBEGINPARCELNBR");
  const std::string last = end("EDTENDPARCELNBR");
  // One filled end is enough for a range: "12" with no last parcel gives "12 to ".
  std::string text = Trim(begin + last).empty() ? std::string() : begin + " to " + last;
  // The sources are tested in rising precedence: a pick list replaces the typed range, and a file
  // replaces both.
  if (!Trim(Value("PICKLIST")).empty()) text = "From List";
  // The Print By page writes the file's key list only while its file list is ticked.
  if (!Trim(Value("PRINTFROMFILE2")).empty()) text = "From File: " + Value("PRINTFILENAME");
  return text;
}

// The result holds " to " even when no part is filled, so BuildEntries checks the six address
// fields before asking for it.
std::string TQVRptTaxReportFilterCriteria::PropertyAddressRangeIs() const {
  return AddressEnd(Value("EDTBEGINPROPSTREETNBR"), Value("CBBEGINPROPDIRECTION"), Value("EDTBEGINPROPSTREETNAME")) +
         " to " + AddressEnd(Value("EDTENDPROPSTREETNBR"), Value("CBENDPROPDIRECTION"), Value("EDTENDPROPSTREETNAME"));
}

std::string TQVRptTaxReportFilterCriteria::GetPropertyClassList() const {
  // A list of classes is shown only while "all classes" is not chosen; otherwise the two exclusion
  // flags decide the text. Those flags are compared with "TRUE", not with "Y".
  if (Value("RBALLCLASSES") != "Y" && !Trim(Value("Filter_ClassesList")).empty()) return Value("Filter_ClassesList");
  const bool retired = Value("CKEXCLUDERETIRED") == "TRUE";
  const bool bllLhi = Value("CKBBLLS") == "TRUE";
  if (retired && bllLhi) return "Exclude Retired, BLL & LHI Classes";
  if (retired) return "Exclude Retired Classes";
  if (bllLhi) return "Exclude BLL & LHIs";
  return {};
}

std::string TQVRptTaxReportFilterCriteria::GetTaxExemptionList() const {
  std::string codes;
  // A flag is used instead of testing codes for empty, because a code can itself be empty. With
  // the database closed two IDs give ",", so the separators still show how many there were.
  bool first = true;
  for (const std::string& item : CriteriaListKeys(Value("Filter_TaxExemptionID_List"), ',')) {
    if (!first) codes += ",";
    first = false;
    codes += TaxDatabaseOpen() ? gCachedTaxesExemptions().TaxExemptionIDToCode(WholeNumberOr0(item)) : std::string();
  }
  return codes;
}

std::string TQVRptTaxReportFilterCriteria::GetHomesteadStatus() const {
  return ExemptionStatusText(Value("Filter_HomesteadStatus"));
}

void TQVRptTaxReportFilterCriteria::Execute() {
  GetFieldNames();
  GetFieldValues();
}

void TQVRptTaxReportFilterCriteria::GetFieldNames() {
  // Rebuilding here lets this method be called without Execute and still reflect the current
  // filter lines.
  BuildEntries();
  FieldNames.Clear();
  for (const auto& [caption, value] : FEntries) FieldNames.Add(caption);
}

void TQVRptTaxReportFilterCriteria::GetFieldValues() {
  BuildEntries();
  FieldValues.Clear();
  for (const auto& [caption, value] : FEntries) FieldValues.Add(value);
}

void TQVRptTaxReportFilterCriteria::BuildEntries() {
  // Clearing first keeps repeated calls from doubling the entries.
  FEntries.clear();
  // The two tests differ on blanks: a value of " " passes set but fails notBlank.
  auto set = [this](const char* name) { return !Value(name).empty(); };
  auto notBlank = [this](const char* name) { return !Trim(Value(name)).empty(); };
  if (set("CBTAXYEAR")) Add("Value Year:", Value("CBTAXYEAR"));
  if (set("CBTAXPERIOD")) Add("Tax Period:", Value("CBTAXPERIOD"));
  const std::string parcels = ParcelRangeIs();
  if (!Trim(parcels).empty()) Add("Parcel Range:", parcels);
  // The same two name fields serve owners and tax bill names; RPT_NAMECATEGORY picks the caption,
  // and another category gives no entry.
  const bool names = set("EDTBEGINOWNERNAME") || set("EDTENDOWNERNAME");
  const std::string nameRange = JoinedEnds(Value("EDTBEGINOWNERNAME"), Value("EDTENDOWNERNAME"));
  if (Value("RPT_NAMECATEGORY") == "OWNER" && names) Add("Owner Name Range:", nameRange);
  if (Value("RPT_NAMECATEGORY") == "TBILL" && names) Add("TBill Name Range:", nameRange);
  // The six parts are run together merely to find out whether one of them is filled.
  std::string address;
  for (const char* name : {"EDTBEGINPROPSTREETNBR", "CBBEGINPROPDIRECTION", "EDTBEGINPROPSTREETNAME",
                           "EDTENDPROPSTREETNBR", "CBENDPROPDIRECTION", "EDTENDPROPSTREETNAME"})
    address += Value(name);
  if (!Trim(address).empty()) Add("Property Address Range:", PropertyAddressRangeIs());
  if (set("Filter_TaxUnitList")) Add("Tax Units:", Value("Filter_TaxUnitList"));
  if (set("Filter_DistrictsList")) {
    std::string districts = Value("Filter_DistrictsList");
    if (Value("Filter_Districts_AnyYN") == "Y") districts = "Any - " + districts;
    if (Value("Filter_Districts_AllYN") == "Y") districts = "All - " + districts;
    Add("Districts:", districts);
  }
  if (set("Filter_VillageList")) Add("Villages:", Value("Filter_VillageList"));
  if (set("Filter_PropTypeList")) Add("Property Types:", Value("Filter_PropTypeList"));
  if (set("Filter_RollTypes")) Add("Roll Types:", Value("Filter_RollTypes"));
  if (set("Filter_ClassesList")) Add("Property Classes:", GetPropertyClassList());
  if (set("Filter_SchoolList")) Add("School Districts:", Value("Filter_SchoolList"));
  if (set("Filter_TaxExemptionID_List")) Add("Tax_Exemptions:", GetTaxExemptionList());
  if (set("Filter_HomesteadStatus")) Add("Exemption Percent:", GetHomesteadStatus());
  if (Value("CHANGEDONLY") == "Y") Add("Changed Tax Bills Only:", "Yes");
  if (Value("EXCLUDELEVY") == "Y") Add("Exclude Tax Bills with Zero Levy:", "Yes");
  if (Value("TBILLADVICE") == "Y") Add("Print Tax Bill Advice Only", "Yes");
  // A value other than Y or N still gets its caption, with an empty text beside it.
  if (set("DEFERONLY")) Add("Deferred:", Value("DEFERONLY") == "Y" ? "Yes" : Value("DEFERONLY") == "N" ? "No" : "");
  if (set("Filter_PaymentStatus")) {
    const std::string status = Value("Filter_PaymentStatus");
    Add("Payment Status:", status == "P" ? "Paid" : status == "U" ? "Unpaid" : status == "R" ? "Partial" : "");
  }
  // Zero stands for "no limit", so a typed 0 and a missing line are treated alike. If just one end
  // is nonzero, both are still passed on and GetRange words the result.
  auto amountRange = [&](const char* caption, const char* begin, const char* end) {
    const double low = WholeNumberOr0(Value(begin));
    const double high = WholeNumberOr0(Value(end));
    if (low != 0 || high != 0) Add(caption, TQorReportFilters::GetRange(CriteriaAmountMask, low, high));
  };
  amountRange("Current Assessed Range:", "BEGINCURRENTASSESSED", "ENDCURRENTASSESSED");
  amountRange("Current Taxable Range:", "BEGINCURRENTTAXABLE", "ENDCURRENTTAXABLE");
  const double acresLow = NumberOr0(Value("BEGINACREAGE"));
  const double acresHigh = NumberOr0(Value("ENDACREAGE"));
  // Rounding decides only whether the entry appears; the range itself gets the unrounded numbers.
  // An acreage of 0.00004 therefore counts as none.
  if (RoundedTo4(acresLow) != 0 || RoundedTo4(acresHigh) != 0)
    Add("Acreage Range:", TQorReportFilters::GetRange(CriteriaAcreageMask, acresLow, acresHigh));
  if (notBlank("FRAMESWAMP")) Add("Swamp Exemption:", Value("FRAMESWAMP"));
  if (notBlank("FILTER_GETMBOR"))
    Add("Values:", Value("FILTER_GETMBOR") == "Y"   ? "Certified Value for Tax Year"
                   : Value("FILTER_GETMBOR") == "N" ? "Current/Final Value for Tax Year"
                                                    : "");
  if (notBlank("EDTBEGINLASTEDITDATE") || notBlank("EDTENDLASTEDITDATE"))
    Add("Activity Date Range:", JoinedEnds(Value("EDTBEGINLASTEDITDATE"), Value("EDTENDLASTEDITDATE")));
  // The codes are listed only on an explicit "N"; when the RBALLACTVTYPES line is missing, no
  // entry is made even if codes are present.
  if (notBlank("EDITDATETYPES") && Value("RBALLACTVTYPES") == "N")
    Add("Activity Types:", ActivityCodesToEnglish(Value("EDITDATETYPES")));
  // Blank users are skipped before the separator is added, so a second user alone appears without
  // a leading " or ".
  std::string users;
  for (const char* name : {"EDTUSER1", "EDTUSER2"}) {
    if (Trim(Value(name)).empty()) continue;
    if (!users.empty()) users += " or ";
    users += Value(name);
  }
  if (!users.empty()) Add("User Names:", users);
}

void TQVRptTaxReportFilterCriteria::ExecuteAndLoad(report::Table& table) {
  // This check has to come before the clear, or a table lacking the columns would lose its rows.
  if (table.findColumn("FieldNames") < 0 || table.findColumn("FieldValues") < 0) return;
  table.clear();
  Execute();
  // Indexing FieldValues by the count of FieldNames relies on Execute having just built both lists
  // from the same lines.
  for (int i = 0; i < FieldNames.Count(); ++i)
    table.append()
        .set("FieldNames", report::Value::Text(FieldNames[i]))
        .set("FieldValues", report::Value::Text(FieldValues[i]))
        .post();
  // Appending moves through the table, so readers are put back at the first row.
  table.first();
}
