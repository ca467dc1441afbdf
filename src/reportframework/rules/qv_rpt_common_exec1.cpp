/*
 * Carries the criteria of the tax report filter dialog through a run. AssignUnitProperties copies
 * them into plain fields and must run first, because the other methods work from those fields:
 * SetParameters hands them to the statement, AddRangesData writes them into the single row of
 * RangesTable, and PublishedProperties turns them into range texts. A blank value, a tax year of 0
 * or a parcel number equal to the blank mask counts as not given, so it neither limits the query
 * nor shows in the header lines.
 */
#include "reportframework/rules/qv_rpt_common_exec1.h"

#include <filesystem>
#include <vector>

#include "foundation/services/files/program_info.h"
#include "ground/values/date_texts.h"
#include "ground/values/qor_strings_chars.h"
#include "ground/values/text_basics.h"
#include "reportframework/rules/report_filter_options.h"
#include "reportframework/rules/report_run_support.h"
#include "reportframework/rules/report_utils.h"
#include "taxrules/rules/lookups/tax_utilities.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"

namespace {

using report::ColumnType;
using report::Value;

// Street number, direction and street name, each trimmed, one blank between
// them (an empty part keeps its blank), the whole trimmed.
std::string HeaderAddress(const std::string& number, const std::string& direction, const std::string& street) {
  // Number "12", no direction and street "Main" give "12  Main" with two blanks. Three empty parts
  // trim down to an empty text, which AddRangesData relies on to leave the address line out.
  return Trim(Trim(number) + " " + Trim(direction) + " " + Trim(street));
}

// The number followed by a blank, the direction followed by a blank (each
// left out when empty), then the trimmed street name.
std::string PropertyAddress(const std::string& number, const std::string& direction, const std::string& street) {
  std::string text;
  // Emptiness is tested without trimming, and only the street is trimmed. "12", "" and " Main "
  // give "12 Main"; with no street the blank after the number stays.
  if (!number.empty()) text += number + " ";
  if (!direction.empty()) text += direction + " ";
  return text + Trim(street);
}

// Labels and values of one header text pair, joined by CR LF.
struct THeaderLines {
  std::string labels;
  std::string values;
  void Add(const std::string& label, const std::string& value) {
    // The labels alone decide on the line break, so an empty value still takes its own line and
    // both texts keep the same number of lines.
    if (!labels.empty()) {
      labels += ReportLineBreak;
      values += ReportLineBreak;
    }
    labels += label;
    values += value;
  }
};

// What each header item is: its label, value and the kind of criterion it shows.
enum class THeaderItemKind { TaxYear, Parcel, TaxPeriod, Name, Address };
struct THeaderItem {
  THeaderItemKind kind;
  std::string label;
  std::string value;
};

}  // namespace

TVNSQVRptCommonExec1::TVNSQVRptCommonExec1(const std::string& fileName) : TVNSQVRptMainCommonExec(fileName) {
  // The pipeline is given the address of RangesTable, so the table must stay a member of this
  // object. ReportDM is used here and so must already exist when the base constructor returns.
  ReportDM->Pipelines().add("ppRanges", "Ranges", &RangesTable);
  // During construction a subclass's override cannot be reached; the qualified name makes that
  // plain. A subclass with more columns has to define them from its own constructor.
  TVNSQVRptCommonExec1::AddRangesFields();
}

// The parameters, the header row and the parcel range text all take the mask from here, so one
// override changes what counts as an empty parcel number in all three.
std::string TVNSQVRptCommonExec1::BlankParcelNbr() const {
  return SysOption->GetBlankParcelNbr();
}

void TVNSQVRptCommonExec1::AddRangesFields() {
  // The text sizes here must match the lengths AddRangesData cuts its values to; change both
  // together.
  std::vector<report::ColumnDef> columns = {{"TaxPeriod", ColumnType::String, 20},
                                            {"TaxUnit", ColumnType::String, 200},
                                            {"BeginParcelNbr", ColumnType::String, 20},
                                            {"EndParcelNbr", ColumnType::String, 20},
                                            {"BeginOwnerName", ColumnType::String, 50},
                                            {"EndOwnerName", ColumnType::String, 50},
                                            {"BeginPropAddr", ColumnType::String, 50},
                                            {"EndPropAddr", ColumnType::String, 50},
                                            {"RangePline1", ColumnType::String, 200},
                                            {"RangePline2", ColumnType::String, 200},
                                            {"RangeOnlyPline1", ColumnType::String, 200},
                                            {"RangeOnlyPline2", ColumnType::String, 200},
                                            {"PayoffDate1", ColumnType::DateTime, 0},
                                            {"PayoffDate2", ColumnType::DateTime, 0},
                                            {"PayoffDate3", ColumnType::DateTime, 0},
                                            {"PrintAllZeroLines", ColumnType::Boolean, 0},
                                            {"PrintZeroLinesOnly", ColumnType::Boolean, 0},
                                            {"OtherData1", ColumnType::String, 50},
                                            {"OtherData2", ColumnType::String, 50},
                                            {"OtherData3", ColumnType::String, 50},
                                            {"OtherData4", ColumnType::String, 50},
                                            {"UIOrderBy", ColumnType::String, 100},
                                            {"UIOrderByWithDesc", ColumnType::String, 100},
                                            {"TIFACode", ColumnType::String, 10},
                                            {"TaxYear", ColumnType::Integer, 0},
                                            {"RangeAndYearPline1", ColumnType::String, 200},
                                            {"RangeAndYearPline2", ColumnType::String, 200},
                                            {"RangeAndPeriodPline1", ColumnType::String, 200},
                                            {"RangeAndPeriodPline2", ColumnType::String, 200},
                                            {"NameRange_CatCode", ColumnType::String, 5},
                                            {"BeginYear", ColumnType::Integer, 0},
                                            {"EndYear", ColumnType::Integer, 0},
                                            {"AppName", ColumnType::String, 10}};
  RangesTable.defineColumns(std::move(columns));
}

void TVNSQVRptCommonExec1::AssignUnitProperties(const TStringList& criteria, const TTaxReportFilterOptions& options) {
  // A choice the dialog did not offer keeps these defaults: zero lines printed, and not only
  // those. The two flags go into the "Ranges" row; the line count in CheckZeroValues uses
  // PrintAllZero and ZeroLinesOnly, which AssignUnitProp sets.
  PrintAllZeroLines = true;
  PrintZeroLinesOnly = false;
  if (options.ShowPrintAllZero) PrintAllZeroLines = IsTrueCriterion(criteria.Values("CKBPRINTALLZERO"));
  if (options.ShowZeroLinesOnly) PrintZeroLinesOnly = IsTrueCriterion(criteria.Values("CKBZEROLINESONLY"));
  BeginPropDirection = criteria.Values("CBBEGINPROPDIRECTION");
  EndParcelNbr = criteria.Values("EDTENDPARCELNBR");
  BeginPropStreetName = criteria.Values("EDTBEGINPROPSTREETNAME");
  BeginParcelNbr = criteria.Values("EDTBEGINPARCELNBR");
  BeginPropStreetNbr = criteria.Values("EDTBEGINPROPSTREETNBR");
  EndPropDirection = criteria.Values("CBENDPROPDIRECTION");
  EndOwnerName = criteria.Values("EDTENDOWNERNAME");
  BeginOwnerName = criteria.Values("EDTBEGINOWNERNAME");
  EndPropStreetNbr = criteria.Values("EDTENDPROPSTREETNBR");
  EndPropStreetName = criteria.Values("EDTENDPROPSTREETNAME");
  const std::string year = Trim(criteria.Values("CBTAXYEAR"));
  // Nine digits reach 999999999 at most, which fits an int, so std::stoi cannot overflow. Any
  // other text becomes 0, meaning no year.
  TaxYearValue = IsNumericStr(year) && year.size() <= 9 ? std::stoi(year) : 0;
  GetMbor = criteria.Values("FILTER_GETMBOR");
  TaxPeriodValue = criteria.Values("CBTAXPERIOD");
  PayoffDate1 = criteria.Values("EDTPAYOFFDATE1");
  PayoffDate2 = criteria.Values("EDTPAYOFFDATE2");
  PayoffDate3 = criteria.Values("EDTPAYOFFDATE3");
  NameCategory = criteria.Values("RPT_NAMECATEGORY");
  // Parcels from a file and from the pick list are joined into one comma list: "1,2" and "3"
  // become "1,2,3," and then lose the last comma.
  std::string list;
  const std::string fromFile = Trim(criteria.Values("PRINTFROMFILE2"));
  const std::string pickList = Trim(criteria.Values("PICKLIST2"));
  if (!fromFile.empty()) list += fromFile + ",";
  if (!pickList.empty()) list += pickList + ",";
  list = Trim(list);
  if (!list.empty() && list.back() == ',') list.pop_back();
  // An empty list leaves ParcelNbrList as it was, and the two fields below follow the same rule,
  // unlike the plain assignments above.
  if (!list.empty()) ParcelNbrList = list;
  if (!criteria.Values("PICKLIST2").empty()) PickList = criteria.Values("PICKLIST2");
  if (!criteria.Values("PRINTFILENAME").empty()) PrintFileName = criteria.Values("PRINTFILENAME");
}

void TVNSQVRptCommonExec1::SetParameters() {
  // The base call sets every parameter to null, so it has to come before the values; called last,
  // it would wipe them.
  TVNSQVRptMainCommonExec::SetParameters();
  // A blank value leaves its parameter null, and a name the statement lacks is passed over, so one
  // list of names serves procedures with different parameters. Owner names are passed in lower
  // case, while the header row keeps them as typed.
  auto set = [this](const std::string& name, const std::string& value) {
    if (!Trim(value).empty() && ParamExists(name)) qrySQL().ParamByName(name).SetString(value);
  };
  const std::string blank = Trim(BlankParcelNbr());
  // An untouched mask is not a limit, so its parameter stays null. Both sides are trimmed for the
  // comparison, but the full mask goes to GetPartialParcelNbr.
  auto setParcel = [&](const std::string& name, const std::string& parcel) {
    if (Trim(parcel).empty() || Trim(parcel) == blank) return;
    set(name, GetPartialParcelNbr(parcel, BlankParcelNbr()));
  };
  set("ParcelNbrList_In", ParcelNbrList);
  setParcel("BeginParcelNbr_In", BeginParcelNbr);
  setParcel("EndParcelNbr_In", EndParcelNbr);
  set("NameRange_CatCode", NameCategory);
  set("BeginOwnerName_In", Latin1LowerCase(BeginOwnerName));
  set("EndOwnerName_In", Latin1LowerCase(EndOwnerName));
  set("BeginPropStreetNbr_In", BeginPropStreetNbr);
  set("BeginPropDirection_In", BeginPropDirection);
  set("BeginPropStreetName_In", BeginPropStreetName);
  set("EndPropStreetNbr_In", EndPropStreetNbr);
  set("EndPropDirection_In", EndPropDirection);
  set("EndPropStreetName_In", EndPropStreetName);
  set("TaxPeriod_In", TaxPeriodValue);
  // The year is set as an integer, so it cannot go through the text helper above; 0 leaves the
  // parameter null.
  if (TaxYearValue != 0 && ParamExists("Filter_TaxYear"))
    qrySQL().ParamByName("Filter_TaxYear").SetInteger(TaxYearValue);
  set("Filter_GetMbor", GetMbor);
  set("Filter_PayoffDate1", PayoffDate1);
  set("Filter_PayoffDate2", PayoffDate2);
  set("Filter_PayoffDate3", PayoffDate3);
  set("nametypetoget_in", NameTypeToGet);
}

void TVNSQVRptCommonExec1::AddRangesData() {
  const std::string blank = Trim(BlankParcelNbr());
  // The same test as in SetParameters, so the header lines list a parcel limit only when the query
  // was offered it.
  auto parcelGiven = [&](const std::string& parcel) { return !Trim(parcel).empty() && Trim(parcel) != blank; };
  const bool tbill = NameCategory == "TBILL";
  const std::string beginAddress = HeaderAddress(BeginPropStreetNbr, BeginPropDirection, BeginPropStreetName);
  const std::string endAddress = HeaderAddress(EndPropStreetNbr, EndPropDirection, EndPropStreetName);

  // The order of these pushes is the order of the printed lines.
  std::vector<THeaderItem> items;
  if (TaxYearValue != 0) items.push_back({THeaderItemKind::TaxYear, "Tax Year:", std::to_string(TaxYearValue)});
  if (parcelGiven(BeginParcelNbr)) items.push_back({THeaderItemKind::Parcel, "Begin Parcel Number:", BeginParcelNbr});
  if (parcelGiven(EndParcelNbr)) items.push_back({THeaderItemKind::Parcel, "End Parcel Number:", EndParcelNbr});
  if (!Trim(TaxPeriodValue).empty()) items.push_back({THeaderItemKind::TaxPeriod, "Tax Period:", TaxPeriodValue});
  if (!Trim(BeginOwnerName).empty())
    items.push_back({THeaderItemKind::Name, tbill ? "Begin TBill Name:" : "Begin Owner Name:", BeginOwnerName});
  if (!Trim(EndOwnerName).empty())
    items.push_back({THeaderItemKind::Name, tbill ? "End TBill Name:" : "End Owner Name:", EndOwnerName});
  if (!beginAddress.empty()) items.push_back({THeaderItemKind::Address, "Begin Prop Address:", beginAddress});
  if (!endAddress.empty()) items.push_back({THeaderItemKind::Address, "End Prop Address:", endAddress});

  // Parcel, name and address items go into every pair; only year and period can be left out. With
  // year 2024, begin parcel 100 and period 1, pair(true, false) gives the labels "Tax Year:" and
  // "Begin Parcel Number:" beside the values "2024" and "100".
  auto pair = [&](bool withYear, bool withPeriod) {
    THeaderLines lines;
    for (const THeaderItem& item : items) {
      if (item.kind == THeaderItemKind::TaxYear && !withYear) continue;
      if (item.kind == THeaderItemKind::TaxPeriod && !withPeriod) continue;
      lines.Add(item.label, item.value);
    }
    return lines;
  };
  const THeaderLines all = pair(true, true);
  const THeaderLines rangeOnly = pair(false, false);
  const THeaderLines andYear = pair(true, false);
  const THeaderLines andPeriod = pair(false, true);

  // Cuts a value to its column size; a shorter text passes whole. All eight labels with their line
  // breaks come to 140 characters, so the 200 limit can only shorten the values, not the labels.
  auto text = [](const std::string& value, int size) {
    return Value::Text(value.substr(0, static_cast<size_t>(size)));
  };
  // Clearing first keeps the table at one row when the report is run again with new criteria.
  RangesTable.clear();
  report::RowRef row = RangesTable.append();
  for (const char* name : {"OtherData1", "OtherData2", "OtherData3", "OtherData4"}) row.set(name, Value::Text(""));
  row.set("UIOrderBy", text(GetUIOrderByIs(), 100))
      .set("UIOrderByWithDesc", text(GetUIOrderByIsWithDesc(), 100))
      .set("BeginYear", Value::Integer(0))
      .set("EndYear", Value::Integer(0))
      .set("TaxYear", Value::Integer(TaxYearValue))
      .set("TaxPeriod", text(TaxPeriodValue, 20))
      .set("BeginParcelNbr", text(BeginParcelNbr, 20))
      .set("EndParcelNbr", text(EndParcelNbr, 20))
      .set("BeginOwnerName", text(BeginOwnerName, 50))
      .set("EndOwnerName", text(EndOwnerName, 50))
      .set("BeginPropAddr", text(beginAddress, 50))
      .set("EndPropAddr", text(endAddress, 50))
      .set("RangePline1", text(all.labels, 200))
      .set("RangePline2", text(all.values, 200))
      .set("RangeOnlyPline1", text(rangeOnly.labels, 200))
      .set("RangeOnlyPline2", text(rangeOnly.values, 200))
      .set("RangeAndYearPline1", text(andYear.labels, 200))
      .set("RangeAndYearPline2", text(andYear.values, 200))
      .set("RangeAndPeriodPline1", text(andPeriod.labels, 200))
      .set("RangeAndPeriodPline2", text(andPeriod.values, 200))
      .set("NameRange_CatCode", text(NameCategory, 5))
      .set("PrintAllZeroLines", Value::Boolean(PrintAllZeroLines))
      .set("PrintZeroLinesOnly", Value::Boolean(PrintZeroLinesOnly))
      .set("AppName", text(UpperCase(std::filesystem::path(ProgramFileName()).stem().string()), 10));
  const std::pair<const char*, const std::string*> payoffs[] = {
      {"PayoffDate1", &PayoffDate1}, {"PayoffDate2", &PayoffDate2}, {"PayoffDate3", &PayoffDate3}};
  // A blank date, or one that does not parse, sets nothing in its column and does not stop the
  // run.
  for (const auto& [name, date] : payoffs) {
    TDateTime value = 0;
    if (!Trim(*date).empty() && TryStrToDate(Trim(*date), value)) row.set(name, Value::Date(value));
  }
  row.post();
  RangesTable.first();
}

// No year gives an empty text, not "0".
std::string TVNSQVRptCommonExec1::GetTaxYear() const {
  return TaxYearValue == 0 ? "" : std::to_string(TaxYearValue);
}

std::string TVNSQVRptCommonExec1::GetTaxperiod() const {
  return Trim(TaxPeriodValue);
}

// The source is chosen in a fixed order: file, then pick list, then typed range. With
// PrintFileName "a.txt" the text is "From File: a.txt" even when a begin parcel was typed too.
std::string TVNSQVRptCommonExec1::GetParcelRange() const {
  if (!Trim(PrintFileName).empty()) return "From File: " + PrintFileName;
  if (!Trim(PickList).empty()) return "From List";
  const std::string blank = BlankParcelNbr();
  // Turns an untouched mask into an empty end of the range; other numbers are shortened by the
  // same function as the parameters.
  auto typed = [&](const std::string& parcel) {
    return Trim(parcel) == Trim(blank) ? std::string() : GetPartialParcelNbr(parcel, blank);
  };
  return TQorReportFilters::GetRange(typed(BeginParcelNbr), typed(EndParcelNbr));
}

// The name fields hold either owners or tax-bill names. "OWNER" fills this text and leaves
// GetTBillNameRange empty, "TBILL" does the reverse, and any other category empties both.
std::string TVNSQVRptCommonExec1::GetOwnerNameRange() const {
  return NameCategory == "OWNER" ? TQorReportFilters::GetRange(BeginOwnerName, EndOwnerName) : "";
}

std::string TVNSQVRptCommonExec1::GetTBillNameRange() const {
  return NameCategory == "TBILL" ? TQorReportFilters::GetRange(BeginOwnerName, EndOwnerName) : "";
}

// Uses PropertyAddress, so without a direction the text reads "12 Main", while the "Ranges" row
// has two blanks there.
std::string TVNSQVRptCommonExec1::GetPropertyAddressRange() const {
  return TQorReportFilters::GetRange(PropertyAddress(BeginPropStreetNbr, BeginPropDirection, BeginPropStreetName),
                                     PropertyAddress(EndPropStreetNbr, EndPropDirection, EndPropStreetName));
}

// The texts are built from the fields at each call, so they follow the latest criteria.
IPublishedProperties::TPropertyTexts TVNSQVRptCommonExec1::PublishedProperties() const {
  return {{"TaxYear", GetTaxYear()},
          {"TaxPeriod", GetTaxperiod()},
          {"Parcel_Range", GetParcelRange()},
          {"Owner_Name_Range", GetOwnerNameRange()},
          {"TBill_Name_Range", GetTBillNameRange()},
          {"Property_Address_Range", GetPropertyAddressRange()}};
}
