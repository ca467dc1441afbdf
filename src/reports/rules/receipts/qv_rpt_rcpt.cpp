/*
 * Carries the receipt dialog's criteria to the stored procedure, to the report heading and to the
 * published filter description. AssignUnitProperties copies the answers into text fields
 * unchecked; SetParameters then validates and converts them, throwing EReceiptCriterion on a bad
 * date, year or list ID, and finishes by writing the one-row Ranges table from the same fields.
 * The Get methods word those fields for PublishedProperties. Derived reports supply the procedure
 * name and may extend the parameter list.
 */
#include "reports/rules/receipts/qv_rpt_rcpt.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "foundation/services/files/program_info.h"
#include "ground/values/date_texts.h"
#include "ground/values/number_texts.h"
#include "ground/values/qor_strings_chars.h"
#include "ground/values/text_basics.h"
#include "data/models/views/view_taxunits.h"
#include "reportframework/rules/report_filter_options.h"
#include "reportframework/rules/report_filters.h"
#include "reports/rules/header_lines.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "taxrules/rules/lookups/tax_utilities.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"

namespace {

using report::ColumnType;
using report::Value;

// An end receipt number with this value counts as blank when the heading decides whether a receipt
// range was given.
constexpr const char* NoEndReceiptNbr = "zzzzzzzz";

// A name here needs its row in ReceiptParams to receive a value from the dialog. Derived classes
// may append further names, which they then set themselves.
constexpr const char* ReceiptParameterList =
    ":TaxPeriod_In, :Filter_TaxUnit, :BeginYear_In, :EndYear_In, :BegAccntDate_In, :EndAccntDate_In, "
    ":BegPayoffDate_in, :EndPayoffDate_in, :BegReceiptNbr_in, :EndReceiptNbr_in, :BegParcelNbr_In, "
    ":EndParcelNbr_In, :NameRange_CatCode, :BeginName_In, :EndName_In, :Filter_ReceiptStatus, :Filter_Username1, "
    ":Filter_ReceiptType_RegularYN, :Filter_ReceiptType_BORYN, :Filter_ReceiptType_SplitYN, "
    ":Filter_ReceiptType_OtherYN, :ParcelNbrList_In, :Filter_PropType_List, :Filter_Classes_List, "
    ":Filter_RollTypes, :Filter_HomesteadStatus, :Filter_TaxExemptionID_List, :Filter_School_List, "
    ":Paytypelist_In, :Filter_OverPaymentsYN, :Countonlyyn";

// How a field's text reaches its parameter.
enum class TParamKind { Text, Date, Year, KeyListIDs };

// The member pointer lets one loop in SetParameters read every criterion. A new criterion needs a
// field, a row in the table below and its name in the parameter list.
struct TReceiptParam {
  const char* name;
  std::string TVNSQVRptRcpt::*field;
  TParamKind kind;
};

// The fields that have a parameter, in the order of the parameter list.
const TReceiptParam ReceiptParams[] = {
    {"TaxPeriod_In", &TVNSQVRptRcpt::TaxPeriod, TParamKind::Text},
    {"Filter_TaxUnit", &TVNSQVRptRcpt::TaxUnit, TParamKind::Text},
    {"BeginYear_In", &TVNSQVRptRcpt::BeginYear, TParamKind::Year},
    {"EndYear_In", &TVNSQVRptRcpt::EndYear, TParamKind::Year},
    {"BegAccntDate_In", &TVNSQVRptRcpt::BeginAcntDate, TParamKind::Date},
    {"EndAccntDate_In", &TVNSQVRptRcpt::EndAcntDate, TParamKind::Date},
    {"BegPayoffDate_in", &TVNSQVRptRcpt::BeginPayoffDate, TParamKind::Date},
    {"EndPayoffDate_in", &TVNSQVRptRcpt::EndPayoffDate, TParamKind::Date},
    {"BegReceiptNbr_in", &TVNSQVRptRcpt::BeginReceiptNbr, TParamKind::Text},
    {"EndReceiptNbr_in", &TVNSQVRptRcpt::EndReceiptNbr, TParamKind::Text},
    {"BegParcelNbr_In", &TVNSQVRptRcpt::BeginParcelNbr, TParamKind::Text},
    {"EndParcelNbr_In", &TVNSQVRptRcpt::EndParcelNbr, TParamKind::Text},
    {"NameRange_CatCode", &TVNSQVRptRcpt::NameCategory, TParamKind::Text},
    {"BeginName_In", &TVNSQVRptRcpt::BeginName, TParamKind::Text},
    {"EndName_In", &TVNSQVRptRcpt::EndName, TParamKind::Text},
    {"Filter_ReceiptStatus", &TVNSQVRptRcpt::ReceiptStatus, TParamKind::Text},
    {"Filter_Username1", &TVNSQVRptRcpt::UserName1, TParamKind::Text},
    {"Filter_ReceiptType_RegularYN", &TVNSQVRptRcpt::RegularYN, TParamKind::Text},
    {"Filter_ReceiptType_BORYN", &TVNSQVRptRcpt::BORYN, TParamKind::Text},
    {"Filter_ReceiptType_SplitYN", &TVNSQVRptRcpt::SplitYN, TParamKind::Text},
    {"Filter_ReceiptType_OtherYN", &TVNSQVRptRcpt::OtherYN, TParamKind::Text},
    {"ParcelNbrList_In", &TVNSQVRptRcpt::ParcelNbrList, TParamKind::KeyListIDs},
    {"Filter_PropType_List", &TVNSQVRptRcpt::PropertyTypes, TParamKind::Text},
    {"Filter_Classes_List", &TVNSQVRptRcpt::Classes, TParamKind::Text},
    {"Filter_RollTypes", &TVNSQVRptRcpt::RollTypes, TParamKind::Text},
    {"Filter_HomesteadStatus", &TVNSQVRptRcpt::HomesteadStatus, TParamKind::Text},
    {"Filter_TaxExemptionID_List", &TVNSQVRptRcpt::TaxExemptionIDs, TParamKind::Text},
    {"Filter_School_List", &TVNSQVRptRcpt::Schools, TParamKind::Text},
    {"Paytypelist_In", &TVNSQVRptRcpt::PaymentTypes, TParamKind::Text},
    {"Filter_OverPaymentsYN", &TVNSQVRptRcpt::Overpayments, TParamKind::Text},
    {"Countonlyyn", &TVNSQVRptRcpt::CountOnly, TParamKind::Text},
};

// A whole number of at most nine digits, or nothing.
bool ReadWholeNumber(const std::string& text, int64_t& value) {
  // The limit of nine digits keeps the value inside an int, which YearOr0 relies on when it
  // narrows the result: "999999999" fits, while a ten-digit number could overflow. Spaces around
  // the number are allowed.
  const std::string trimmed = Trim(text);
  return !trimmed.empty() && trimmed.size() <= 9 && IsNumericStr(trimmed) && TryParseInteger(trimmed, value);
}

// Empty items are kept: "12,,15" gives "12", "" and "15", and "12," gives "12" and "". The ID
// check in SetParameters can then reject them instead of passing over them.
std::vector<std::string> SplitAtCommas(const std::string& text) {
  std::vector<std::string> items;
  for (size_t from = 0; from <= text.size();) {
    // When no comma is left, find returns npos, the largest size_t, so min picks the end of the
    // text; the next start then lies past the end and stops the loop.
    const size_t comma = std::min(text.find(',', from), text.size());
    items.push_back(text.substr(from, comma - from));
    from = comma + 1;
  }
  return items;
}

// Unreadable or blank text becomes 0, which YearRange takes as no year given. The heading thus
// needs no error path of its own.
int YearOr0(const std::string& text) {
  int64_t year = 0;
  return ReadWholeNumber(text, year) ? static_cast<int>(year) : 0;
}

// "OWNER" gives "Owner".
std::string Capitalised(const std::string& word) {
  std::string text = LowerCase(word);
  // The category may be blank, and an empty string has no first letter to replace.
  if (!text.empty()) text[0] = UpperCase(text.substr(0, 1))[0];
  return text;
}

// Years 2019 and 2021 give "2019 to 2021", 2020 twice gives "2020", 2019 alone gives ">= 2019",
// and 2021 alone as the end gives "<= 2021". Two zeros give an empty text.
std::string YearRange(int begin, int end) {
  if (begin != 0 && begin == end) return std::to_string(begin);
  if (begin != 0 && end != 0) return std::to_string(begin) + " to " + std::to_string(end);
  if (begin != 0) return ">= " + std::to_string(begin);
  if (end != 0) return "<= " + std::to_string(end);
  return "";
}

}  // namespace

// Adds the names the list lacks; "*" already covers them and is returned as it is. The names must
// be passed in lower case, since only the list is lowered for the comparison. As each goes to the
// very front, they end up reversed: "amount" with ownersortname and taxbillid becomes "taxbillid,
// ownersortname, amount".
std::string ColumnsPutInFront(std::string list, std::initializer_list<const char*> names) {
  if (list == "*") return list;
  for (const char* name : names)
    if (LowerCase(list).find(name) == std::string::npos) list = std::string(name) + ", " + list;
  return list;
}

TVNSQVRptRcpt::TVNSQVRptRcpt(const std::string& fileName) : TVNSQVRptMainCommonExec(fileName) {
  // Left blank for the derived report to fill in its own constructor.
  SetProcedureName("");
  SetColumnSelectList("*");
  CountSelect = "taxreceiptcount";
  SetParameterList(ReceiptParameterList);
  ReportDM->Pipelines().add("ppRanges", "Ranges", &RangesTable);
  // The qualified name makes plain that this class's columns are defined here; a derived class's
  // version is not reached from this constructor.
  TVNSQVRptRcpt::AddRangesFields();
  RecordFilters = true;
}

std::string TVNSQVRptRcpt::BlankParcelNbr() const { return SysOption->GetBlankParcelNbr(); }

// Falls back to the code itself when there is no storage or no such unit, so the heading still
// shows what was chosen.
std::string TVNSQVRptRcpt::TaxUnitDescription(const std::string& code) const {
  TStorage* storage = Storage();
  if (!storage || Trim(code).empty()) return code;
  const TCustomViewTaxunit* unit = storage->TViewTaxunits_ByPK(code);
  return unit ? unit->GetUidescription() : code;
}

// The program's file name without folder and extension, in capitals and cut to the ten characters
// of the AppName column: "receiptsprogram.exe" gives "RECEIPTSPR".
std::string TVNSQVRptRcpt::AppName() {
  return UpperCase(std::filesystem::path(ProgramFileName()).stem().string()).substr(0, 10);
}

// The names and text widths here must agree with AddRangesData, which cuts each text to its
// column's width; TaxUnit, for instance, is 200 in both places. Change the two together.
void TVNSQVRptRcpt::AddRangesFields() {
  std::vector<report::ColumnDef> columns = {
      {"AppName", ColumnType::String, 10},         {"TaxPeriod", ColumnType::String, 20},
      {"BeginYear", ColumnType::Integer, 0},       {"EndYear", ColumnType::Integer, 0},
      {"TaxUnit", ColumnType::String, 200},        {"BeginAccntDate", ColumnType::String, 20},
      {"EndAccntDate", ColumnType::String, 20},    {"BeginPayOffDate", ColumnType::String, 20},
      {"EndPayOffDate", ColumnType::String, 20},   {"BeginReceiptNbr", ColumnType::String, 20},
      {"EndReceiptNbr", ColumnType::String, 20},   {"BeginParcelNbr", ColumnType::String, 20},
      {"EndParcelNbr", ColumnType::String, 20},    {"NameRange_CatCode", ColumnType::String, 5},
      {"BeginName", ColumnType::String, 40},       {"EndName", ColumnType::String, 40},
      {"RangePline1", ColumnType::String, 200},    {"RangePline2", ColumnType::String, 200},
      {"OrderByField1", ColumnType::String, 50},   {"OrderByField2", ColumnType::String, 50},
      {"OrderByField3", ColumnType::String, 50},   {"UIOrderByField1", ColumnType::String, 50},
      {"UIOrderByField2", ColumnType::String, 50}, {"UIOrderByField3", ColumnType::String, 50},
      {"PropertyType", ColumnType::String, 50},    {"ReceiptStatus", ColumnType::String, 50},
      {"PrintSubTotals", ColumnType::String, 50},  {"UserName", ColumnType::String, 50},
      {"IncludeVals", ColumnType::String, 500},    {"PrintAllZeroLines", ColumnType::Boolean, 0},
      {"UIOrderByFields", ColumnType::String, 150}, {"TotalBy", ColumnType::String, 1},
      {"YearRange", ColumnType::String, 50}};
  RangesTable.defineColumns(std::move(columns));
}

// Nothing is validated here; bad dates and numbers surface later in SetParameters. Most fields are
// overwritten on each call, but AllClasses, ExcludeRetired and the two payment fields keep their
// earlier values when their conditions do not hold.
void TVNSQVRptRcpt::AssignUnitProperties(const TStringList& criteria, const TReceiptReportFilterOptions& options) {
  EndParcelNbrAsTyped = criteria.Values("EDTENDPARCELNBR");
  PrintSubTotals = criteria.Values("PRINTSUBTOTALS");
  TotalBy.clear();
  // The year is tested last, so it wins if both choices read "TRUE"; with neither, TotalBy stays
  // blank.
  if (criteria.Values("RBTOTALBYDATE") == "TRUE") TotalBy = "D";
  if (criteria.Values("RBTOTALBYYEAR") == "TRUE") TotalBy = "Y";
  if (!criteria.Values("RBALLCLASSES").empty()) AllClasses = criteria.Values("RBALLCLASSES");
  if (criteria.Values("CKEXCLUDERETIRED") == "TRUE") ExcludeRetired = "TRUE";
  if (options.ShowPaymentTab) {
    PaymentTypeItems = criteria.Values("RPT_PAYTYPEITEMS");
    PaymentTypes = criteria.Values("RPT_PAYTYPES");
  }
  PickList = Trim(criteria.Values("PICKLIST2"));
  PrintFileName = Trim(criteria.Values("PRINTFILENAME"));
  TaxPeriod = criteria.Values("CBTAXPERIOD");
  TaxUnit = criteria.Values("RECEIPTTAXUNIT");
  // RECEIPTTAXUNIT takes precedence, and the text of the dialog's box serves when it is blank. The
  // box's wording for all units is cleared, because a blank field leaves the procedure's parameter
  // unset.
  if (Trim(TaxUnit).empty()) {
    TaxUnit = criteria.Values("CBTAXUNIT");
    // Without tax units the dialog's box reads "<none>": no unit either.
    const std::string shown = UpperCase(Trim(TaxUnit));
    if (shown == "ALL TAX UNITS" || shown == "<NONE>") TaxUnit.clear();
  }
  BeginYear = criteria.Values("EDTBEGINTAXYEAR");
  EndYear = criteria.Values("EDTENDTAXYEAR");
  BeginAcntDate = criteria.Values("EDTBEGINACNTDATE");
  EndAcntDate = criteria.Values("EDTENDACNTDATE");
  BeginPayoffDate = criteria.Values("EDTBEGINPAYOFFDATE");
  EndPayoffDate = criteria.Values("EDTENDPAYOFFDATE");
  BeginReceiptNbr = criteria.Values("EDTBEGINRECEIPTNBR");
  EndReceiptNbr = criteria.Values("EDTENDRECEIPTNBR");
  BeginParcelNbr = criteria.Values("BEGINPARCELNBR");
  EndParcelNbr = criteria.Values("ENDPARCELNBR");
  NameCategory = criteria.Values("RPT_NAMECATEGORY");
  BeginName = criteria.Values("EDTBEGINOWNERNAME");
  EndName = criteria.Values("EDTENDOWNERNAME");
  ReceiptStatus = criteria.Values("RECEIPTSTATUS");
  UserName1 = criteria.Values("EDTUSER1");
  RegularYN = criteria.Values("REGULAR");
  BORYN = criteria.Values("BOR");
  SplitYN = criteria.Values("SPLIT");
  OtherYN = criteria.Values("OTHER");
  // Joins the file's list ID and the pick list's ID into one text: "12" and "15" give "12,15", and
  // either one alone stands without a comma.
  std::string list;
  for (const char* key : {"PRINTFROMFILE2", "PICKLIST2"}) {
    const std::string value = Trim(criteria.Values(key));
    if (!value.empty()) list += value + ",";
  }
  list = Trim(list);
  // The trailing comma has to go, since SplitAtCommas would make an empty item of it and
  // SetParameters would throw.
  if (!list.empty() && list.back() == ',') list.pop_back();
  ParcelNbrList = list;
  PropertyTypes = criteria.Values("Filter_PropTypeList");
  Classes = criteria.Values("Filter_ClassesList");
  RollTypes = criteria.Values("Filter_RollTypes");
  HomesteadStatus = criteria.Values("Filter_HomesteadStatus");
  TaxExemptionIDs = criteria.Values("Filter_TaxExemptionID_List");
  Schools = Trim(criteria.Values("Filter_SchoolList"));
  OrderBy = GetOrderByIs();
  UIOrderBy = GetUIOrderByIs();
  ListedReceipts = Trim(options.KeyList.Values("TaxReceiptIDList_In"));
  // The remaining criteria are still sent beside the list; just the four date limits are dropped,
  // in the parameters and in the heading alike.
  if (!ListedReceipts.empty()) {
    // Listed receipts were posted on one day and print on any.
    BeginAcntDate.clear();
    EndAcntDate.clear();
    BeginPayoffDate.clear();
    EndPayoffDate.clear();
  }
}

void TVNSQVRptRcpt::SetParameters() {
  TVNSQVRptMainCommonExec::SetParameters();
  // Has to precede the loop below, which sends this field as Filter_OverPaymentsYN. The word is
  // found in any letter case and anywhere in the options.
  if (UpperCase(RefilterOptions).find("OVERPAY") != std::string::npos) Overpayments = "Y";
  if (!ListedReceipts.empty() && ParamExists("TaxReceiptIDList_In")) {
    int64_t id = 0;
    // The value is the number of one stored list, not the receipts themselves, so a single whole
    // number is required.
    if (!ReadWholeNumber(ListedReceipts, id))
      throw EReceiptCriterion("TaxReceiptIDList_In is not a list ID: \"" + ListedReceipts + "\"");
    qrySQL().ParamByName("TaxReceiptIDList_In").SetString(ListedReceipts);
  }
  for (const TReceiptParam& param : ReceiptParams) {
    const std::string& value = this->*param.field;
    // A blank criterion leaves its parameter untouched, and a name the current procedure does not
    // take is passed over. This lets derived reports run with a different parameter list without
    // changing the table.
    if (Trim(value).empty() || !ParamExists(param.name)) continue;
    TReportParam& target = qrySQL().ParamByName(param.name);
    switch (param.kind) {
      case TParamKind::Text:
        target.SetString(value);
        break;
      case TParamKind::Date: {
        TDateTime date = 0;
        // The text must convert before it is sent, so a mistyped date stops the report instead of
        // silently dropping the limit.
        if (!TryStrToDate(Trim(value), date))
          throw EReceiptCriterion(std::string(param.name) + " is not a date: \"" + value + "\"");
        target.SetDate(date);
        break;
      }
      case TParamKind::Year: {
        int64_t year = 0;
        if (!ReadWholeNumber(value, year))
          throw EReceiptCriterion(std::string(param.name) + " is not a year: \"" + value + "\"");
        target.SetInteger(year);
        break;
      }
      case TParamKind::KeyListIDs: {
        // Every item is checked, but the text goes out whole and unchanged: "12, 15" passes
        // because the check trims each item, and it keeps its space. An empty item throws.
        for (const std::string& item : SplitAtCommas(value)) {
          int64_t id = 0;
          if (!ReadWholeNumber(item, id))
            throw EReceiptCriterion(std::string(param.name) + " holds an item that is not a list ID: \"" + item + "\"");
        }
        target.SetString(value);
        break;
      }
    }
  }
  // Done last, so a criterion that fails above throws before the heading row is rebuilt.
  AddRangesData();
}

int TVNSQVRptRcpt::GetReportRecordCount() {
  // The parameter table sends this field as Countonlyyn, which is how the procedure learns that a
  // count is wanted.
  CountOnly = "Y";
  int count = 0;
  try {
    count = TVNSQVRptMainCommonExec::GetReportRecordCount();
  } catch (...) {
    // The field must return to "N" on failure as well, or the next run of this object would still
    // ask for a count.
    CountOnly = "N";
    throw;
  }
  CountOnly = "N";
  return count;
}

void TVNSQVRptRcpt::AddSQL_StartTransaction() {
  // The added text begins with a comma, so OrderBy must already name a column. It is extended
  // before the base call so that the order is complete by then.
  if (OrderByTaxCode) OrderBy += ",PAYDTLUITAXCODE";
  TVNSQVRptMainCommonExec::AddSQL_StartTransaction();
}

// Fills the heading's single row in two forms: one column for each criterion, and two multi-line
// texts that list just the criteria given. Captions go to RangePline1 and values to RangePline2,
// so every caption must be added together with its value to keep the lines level.
void TVNSQVRptRcpt::AddRangesData() {
  const std::string blank = Trim(BlankParcelNbr());
  THeaderLines lines;
  auto addWhenGiven = [&lines](const std::string& caption, const std::string& value) {
    if (!Trim(value).empty()) lines.Add(caption, value);
  };
  addWhenGiven("Begin Account Date: ", BeginAcntDate);
  addWhenGiven("End Account Date: ", EndAcntDate);
  addWhenGiven("Begin Payment Date: ", BeginPayoffDate);
  addWhenGiven("End Payment Date: ", EndPayoffDate);
  addWhenGiven("Begin Receipt Nbr: ", BeginReceiptNbr);
  // A blank begin with the open end value prints no end line. A begin number such as "100" brings
  // the end line with it, whatever the end holds.
  const std::string endForTest = EndReceiptNbr == NoEndReceiptNbr ? "" : EndReceiptNbr;
  if (!Trim(BeginReceiptNbr + endForTest).empty()) lines.Add("End Receipt Nbr: ", EndReceiptNbr);
  addWhenGiven("Begin Parcel Nbr: ", BeginParcelNbr);
  // Uses the number as typed, not the EndParcelNbr sent to the procedure. Text equal to the blank
  // parcel number counts as nothing typed.
  if (Trim(EndParcelNbrAsTyped) != blank) addWhenGiven("End Parcel Nbr: ", EndParcelNbrAsTyped);
  // A category of "OWNER" makes the captions below read "Begin Owner Name" and "End Owner Name".
  const std::string category = Capitalised(NameCategory);
  addWhenGiven(" Begin " + category + " Name: ", BeginName);
  addWhenGiven(" End " + category + " Name: ", EndName);

  const int beginYear = YearOr0(BeginYear);
  const int endYear = YearOr0(EndYear);
  // SetParameters may run more than once on the same object, so the old row is removed to keep the
  // table at one.
  RangesTable.clear();
  report::RowRef row = RangesTable.append();
  row.set("TaxPeriod", RangeText(TaxPeriod, 20))
      .set("TaxUnit", RangeText(Trim(TaxUnit).empty() ? "" : TaxUnitDescription(TaxUnit), 200))
      .set("BeginAccntDate", RangeText(BeginAcntDate, 20))
      .set("EndAccntDate", RangeText(EndAcntDate, 20))
      .set("BeginPayOffDate", RangeText(BeginPayoffDate, 20))
      .set("EndPayOffDate", RangeText(EndPayoffDate, 20))
      .set("BeginReceiptNbr", RangeText(BeginReceiptNbr, 20))
      .set("EndReceiptNbr", RangeText(EndReceiptNbr, 20))
      .set("BeginParcelNbr", RangeText(BeginParcelNbr, 20))
      .set("EndParcelNbr", RangeText(EndParcelNbrAsTyped, 20))
      .set("NameRange_CatCode", RangeText(NameCategory, 5))
      .set("BeginName", RangeText(BeginName, 40))
      .set("EndName", RangeText(EndName, 40))
      .set("RangePline1", RangeText(lines.captions, 200))
      .set("RangePline2", RangeText(lines.values, 200))
      .set("OrderByField1", RangeText(OrderBy1, 50))
      .set("OrderByField2", RangeText(OrderBy2, 50))
      .set("OrderByField3", RangeText(OrderBy3, 50))
      .set("UIOrderByField1", RangeText(UIOrderBy1, 50))
      .set("UIOrderByField2", RangeText(UIOrderBy2, 50))
      .set("UIOrderByField3", RangeText(UIOrderBy3, 50))
      .set("PrintAllZeroLines", Value::Boolean(PrintAllZeroLines))
      .set("PropertyType", RangeText(PropertyTypes, 50))
      .set("ReceiptStatus", RangeText(ReceiptStatus, 50))
      .set("PrintSubTotals", RangeText(PrintSubTotals, 50))
      .set("UserName", RangeText(UserName1, 50))
      .set("IncludeVals", RangeText(RegularYN + "&" + BORYN + "&" + SplitYN + "&" + OtherYN, 500))
      .set("UIOrderByFields", RangeText(UIOrderBy, 150))
      .set("BeginYear", Value::Integer(beginYear))
      .set("EndYear", Value::Integer(endYear))
      .set("TotalBy", RangeText(TotalBy, 1))
      .set("AppName", RangeText(AppName(), 10))
      .set("YearRange", RangeText(YearRange(beginYear, endYear), 50));
  row.post();
  RangesTable.first();
}

std::string TVNSQVRptRcpt::GetTaxperiod() const { return Trim(TaxPeriod); }
std::string TVNSQVRptRcpt::GetTaxunit() const { return Trim(TaxUnit); }
std::string TVNSQVRptRcpt::GetAcntDateRange() const {
  return TQorReportFilters::GetRange(BeginAcntDate, EndAcntDate);
}
std::string TVNSQVRptRcpt::GetPayDateRange() const {
  return TQorReportFilters::GetRange(BeginPayoffDate, EndPayoffDate);
}
std::string TVNSQVRptRcpt::GetReceiptNbrRange() const {
  return TQorReportFilters::GetRange(BeginReceiptNbr, EndReceiptNbr);
}

// The sources are tried in order: a print file's name, then a pick list, then the typed range. A
// range typed beside a file or a list is therefore not described.
std::string TVNSQVRptRcpt::GetParcelNbrRange() const {
  if (!Trim(PrintFileName).empty()) return "From File: " + PrintFileName;
  if (!Trim(PickList).empty()) return "From List";
  const std::string blank = BlankParcelNbr();
  // The blank parcel number stands for an empty box, so an untouched end of the range reads as not
  // given.
  auto typed = [&blank](const std::string& parcel) {
    return Trim(parcel) == Trim(blank) ? std::string() : GetPartialParcelNbr(parcel, blank);
  };
  return TQorReportFilters::GetRange(typed(BeginParcelNbr), typed(EndParcelNbrAsTyped));
}

// The three name ranges share BeginName and EndName, and the category decides which one has text.
// With "PAYEE", the payee range is filled and the owner and tax bill ranges are empty. The
// comparison is exact, capitals included.
std::string TVNSQVRptRcpt::GetOwnerNameRange() const {
  return NameCategory == "OWNER" ? TQorReportFilters::GetRange(BeginName, EndName) : "";
}
std::string TVNSQVRptRcpt::GetPayeeNameRange() const {
  return NameCategory == "PAYEE" ? TQorReportFilters::GetRange(BeginName, EndName) : "";
}
std::string TVNSQVRptRcpt::GetTBillNameRange() const {
  return NameCategory == "TBILL" ? TQorReportFilters::GetRange(BeginName, EndName) : "";
}

// A status other than these two gives an empty text, so the description then names no status
// filter.
std::string TVNSQVRptRcpt::GetReceiptStatus() const {
  if (ReceiptStatus == "PAID") return "Paid in Full";
  if (ReceiptStatus == "PARTIAL") return "Partial";
  return "";
}

std::string TVNSQVRptRcpt::GetUser() const { return Trim(UserName1); }

// Lists the receipt types switched on, in a fixed order: "Y" for regular, "y" for split and "N"
// for the others gives "Regular,Split".
std::string TVNSQVRptRcpt::GetInclude() const {
  const std::pair<const char*, const std::string*> kinds[] = {
      {"Regular", &RegularYN}, {"BOR", &BORYN}, {"Split", &SplitYN}, {"Other", &OtherYN}};
  std::string text;
  for (const auto& [name, flag] : kinds) {
    if (UpperCase(*flag) != "Y") continue;
    if (!text.empty()) text += ",";
    text += name;
  }
  return text;
}

std::string TVNSQVRptRcpt::GetPropertyTypes() const { return Trim(PropertyTypes); }
std::string TVNSQVRptRcpt::GetRollTypes() const { return Trim(RollTypes); }
std::string TVNSQVRptRcpt::GetSchoolDistricts() const { return Trim(Schools); }

// Chosen classes are described first unless AllClasses is "Y". ExcludeRetired is tested for any
// text because it holds either nothing or "TRUE".
std::string TVNSQVRptRcpt::GetPropertyClasses() const {
  if (AllClasses != "Y" && !Trim(Classes).empty()) return Classes;
  if (!ExcludeRetired.empty()) return "Exclude Retired Classes";
  return "";
}

// The description uses PaymentTypeItems, while the procedure is given PaymentTypes;
// AssignUnitProperties reads both together so that they match.
std::string TVNSQVRptRcpt::GetPaymentTypes() const { return Trim(PaymentTypeItems); }

// The texts are built from the fields at the moment of the call, so the dialog's criteria must
// have been assigned before. Criteria not given stay in the list with an empty text.
IPublishedProperties::TPropertyTexts TVNSQVRptRcpt::PublishedProperties() const {
  return {{"Tax_Period", GetTaxperiod()},
          {"Tax_Unit", GetTaxunit()},
          {"Accounting_Date_Range", GetAcntDateRange()},
          {"Payment_Date_Range", GetPayDateRange()},
          {"Receipt_Number_Range", GetReceiptNbrRange()},
          {"Parcel_Number_Range", GetParcelNbrRange()},
          {"Owner_Name_Range", GetOwnerNameRange()},
          {"Payee_Name_Range", GetPayeeNameRange()},
          {"TBill_Name_Range", GetTBillNameRange()},
          {"Receipt_Status", GetReceiptStatus()},
          {"User", GetUser()},
          {"Include", GetInclude()},
          {"Property_Types", GetPropertyTypes()},
          {"Roll_Types", GetRollTypes()},
          {"School_Districts", GetSchoolDistricts()},
          {"Property_Classes", GetPropertyClasses()},
          {"Payment_Types", GetPaymentTypes()}};
}
