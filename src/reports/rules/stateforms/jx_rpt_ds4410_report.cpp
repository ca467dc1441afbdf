/*
 * Runs the DS4410 tabulation from its own filter dialogs. An accepted dialog fills the criteria
 * list, AssignUnitProperties copies the list into fields, and SetParameters binds those fields to
 * the procedure. The TIFA and district lists take another path: ShowFilterForm puts them straight
 * into fields, which feed both the header row and the query. The parcel detail table is registered
 * in the constructor and gets its statement only at the end of SetParameters, when Report2010 is
 * set.
 */
#include "reports/rules/stateforms/jx_rpt_ds4410_report.h"

#include <stdexcept>

#include "ground/values/number_texts.h"
#include "ground/values/text_basics.h"
#include "reportframework/rules/parcel_report_data_module.h"
#include "reportframework/rules/report_utils.h"
#include "reportframework/rules/rtm_tables.h"
#include "reports/rules/criteria/ds4410_criteria.h"
#include "reports/rules/criteria/parcel_criteria.h"
#include "taxrules/rules/lookups/tax_utilities.h"

namespace {

// The order matters: SetParameters also places this list between the parentheses of the detail
// procedure call, where arguments count by position. SetParameters looks the names up in other
// letter case, such as "beginparcelnbr_in".
constexpr const char* DS4410ParameterList =
    ":TabulateFrom_In, :TaxPeriod_In, :TabulateFor_In, :Beginparcelnbr_in, :Endparcelnbr_in, :Filter_TaxUnit_List, "
    ":Filter_Village_List, :Filter_DistrictsList, :Filter_Districts_AnyYN, :Filter_Districts_AllYN, "
    ":Filter_PropType_List, :Filter_ClassesList,:Filter_RollTypes, :Filter_HomesteadStatus, "
    ":Filter_TaxExemptionID_List, :Filter_School_List,:Filter_Taxable_Lower, :Filter_Taxable_Upper, "
    ":Filter_Assessed_Lower, :Filter_Assessed_Upper, :Filter_DescribedAcres_Lower, :Filter_DescribedAcres_Upper, "
    ":Filter_SwampCode, :Filter_TaxYear, :Filter_GetMBOR, :Filter_LastEditDate_Lower_in, "
    ":Filter_LastEditDate_Upper_In, :Filter_LastEditDateType_In, :Filter_Username1, :Filter_Username2, "
    ":TableXLates, :filter_tifacode, :tifalist_fortotals, :districtlist_fortotals";

// The TIFA and district lists of the header hold every code they total.
constexpr int DS4410ListWidth = 2000;

bool Blank(const std::string& text) { return Trim(text).empty(); }

// Turns a bound parameter of the main query into a value for the detail query. Null stays null and
// an integer stays an integer, so a Filter_TaxYear of 2010 arrives as a number; the other kinds go
// over as text, as the acreage limits do.
report::Value BoundValue(const TReportParam& param) {
  switch (param.GetKind()) {
    case TReportParam::Kind::Null:
      return report::Value();
    case TReportParam::Kind::Integer:
      return report::Value::Integer(std::stoll(param.AsText()));
    default:
      return report::Value::Text(param.AsText());
  }
}

}  // namespace

TVNSJXRptDS4410Report::TVNSJXRptDS4410Report(const std::string& fileName) : TVNSQVRptCommonExec1(fileName) {
  SetProcedureName("JX_RPT_DS4410A_EXEC");
  SetParameterList(DS4410ParameterList);
  GetMbor = "Y";
  RecordFilters = true;
  // The table is there in every run, hidden, so SetParameters can look it up by this name.
  TQORRtmTable& parcels = DM().Tables->Add("DS4410Parcels");
  parcels.SetSkipWhenNoRecords(false);
  parcels.SetVisible(false);
  DM().Pipelines().addShared(parcels.Pipeline());
  // A virtual call made while the base class is being constructed cannot reach this override, so
  // the wider columns are set here.
  TVNSJXRptDS4410Report::AddRangesFields();
}

// Returns true only when each dialog shown was accepted. The two lists and the report fields
// change only then, while criteria is refilled as soon as the first dialog is accepted.
bool TVNSJXRptDS4410Report::ShowFilterForm(TStringList& criteria) {
  const auto& dialog = ds4410::FilterDialog();
  if (!dialog) throw std::runtime_error("Report printing is not available yet.");
  TDS4410InputOptions input;
  TDS4410OutputOptions output;
  input.Refiltering = Refiltering;
  if (RefilterOptions.find("&DEFAULTTOPRIOR") != std::string::npos) input.DefaultToPrior = true;
  if (RefilterOptions.find("&REPORT2010") != std::string::npos) input.Report2010 = Report2010 = true;
  // The defaults add up: with both roll type options present the text becomes "ADV&DNR&".
  if (RefilterOptions.find("&ROLLTYPEADVAL") != std::string::npos) input.RollTypeDefaults += "ADV&";
  if (RefilterOptions.find("&ROLLTYPEDNR") != std::string::npos) input.RollTypeDefaults += "DNR&";
  bool result = dialog(input, output);
  std::string tifas;
  std::string districts;
  if (result) {
    criteria.Clear();
    for (int i = 0; i < output.Criteria.Count(); ++i) criteria.Add(output.Criteria[i]);
    if (RefilterOptions.find("POST2008") != std::string::npos) {
      const auto& tifaDialog = ds4410::TIFAAndDistrictDialog();
      if (!tifaDialog) throw std::runtime_error("Report printing is not available yet.");
      result = tifaDialog(tifas, districts);
    }
  }
  if (result) {
    // Without POST2008 both texts are empty here, which clears lists kept from an earlier dialog.
    TIFAListForTotals = tifas;
    DistrictListForTotals = districts;
    AssignUnitProperties(criteria);
  }
  return result;
}

// Needs the keys the filter dialog wrote. The two lists for totals are not among them, so calling
// this alone leaves those lists as they were.
void TVNSJXRptDS4410Report::AssignUnitProperties(const TStringList& criteria) {
  ReadParcelCriteria(criteria);
  // The form's classes caption names the retired classes only.
  ExcludeBLLLHI.clear();
  auto read = [&criteria](const char* name) { return criteria.Values(name); };
  TabulateFrom = read("TabulateFrom");
  TabulateFor = read("TabulateFor");
  ReadExemptionCriteria(criteria);
  TableXlates = read("TABLEXLATES");
  TIFACode = read("Filter_TIFACode");
}

void TVNSJXRptDS4410Report::AddRangesFields() {
  TVNSQVRptCommonExec1::AddRangesFields();
  // The base call has to come first, as it defines the columns that are copied here, widened and
  // defined again. Columns with other names keep their size.
  std::vector<report::ColumnDef> columns = RangesTable.columns();
  for (report::ColumnDef& column : columns)
    if (column.name == "OtherData1" || column.name == "OtherData2") column.size = DS4410ListWidth;
  RangesTable.defineColumns(std::move(columns));
}

// Writes the header row by itself, without calling the base version, so whatever the header needs
// must be set here.
void TVNSJXRptDS4410Report::AddRangesData() {
  const std::string blank = BlankParcelNbr();
  // A parcel number equal to the blank mask means none was typed, so the header shows nothing for
  // it. The comparison comes before trimming because the mask itself may hold spaces.
  const std::string begin = BeginParcelNbr == blank ? "" : Trim(BeginParcelNbr);
  const std::string end = EndParcelNbr == blank ? "" : Trim(EndParcelNbr);
  const ds4410::THeaderLines lines =
      ds4410::HeaderLines(TabulateFrom, TaxPeriodValue, TabulateFor, begin, end, TIFACode);
  // Cuts a text to the given length: a TIFA list of 2500 characters keeps its first 2000, the
  // width AddRangesFields gave the column.
  const auto text = [](const std::string& value, int size) {
    return report::Value::Text(value.substr(0, static_cast<size_t>(size)));
  };
  // Edits the current row when there is one, so a repeated call does not add a second header row.
  report::RowRef row = RangesTable.size() == 0 ? RangesTable.append() : RangesTable.edit(RangesTable.recNo());
  row.set("OtherData1", text(TIFAListForTotals, DS4410ListWidth))
      .set("OtherData2", text(DistrictListForTotals, DS4410ListWidth))
      .set("RangeAndYearPline1", text(lines.Labels, 200))
      .set("RangeAndYearPline2", text(lines.Values, 200))
      .post();
}

void TVNSJXRptDS4410Report::SetParameters() {
  TVNSQVRptCommonExec1::SetParameters();
  TReportStatement& query = qrySQL();
  // These helpers skip blank texts and zero numbers, leaving the parameter as the base call left
  // it. A limit of 0 therefore means no limit.
  const auto text = [&query](const char* name, const std::string& value) {
    if (!Blank(value)) query.ParamByName(name).SetString(value);
  };
  const auto whole = [&query](const char* name, int value) {
    if (value != 0) query.ParamByName(name).SetInteger(value);
  };
  const auto number = [&query](const char* name, double value) {
    if (value != 0) query.ParamByName(name).SetString(FormatGeneralFloat(value));
  };
  if (!TabulateFrom.empty()) query.ParamByName("TabulateFrom_In").SetString(TabulateFrom);
  // For these three kinds the period value holds a year. With "C" and "2012", Filter_TaxYear
  // becomes 2012 and TaxPeriod_In is emptied, so the year is not also taken for a period.
  if (TabulateFrom == "C" || TabulateFrom == "Z" || TabulateFrom == "Y") {
    query.ParamByName("Filter_TaxYear").SetInteger(WholeNumberOr0(TaxPeriodValue));
    query.ParamByName("TaxPeriod_In").SetString("");
  }
  if (!TabulateFor.empty()) query.ParamByName("TabulateFor_In").SetString(TabulateFor);
  const std::string blankParcel = Trim(BlankParcelNbr());
  // An empty number or one equal to the mask is not bound; another goes through
  // GetPartialParcelNbr together with the mask.
  const auto parcel = [&](const char* name, const std::string& value) {
    if (!value.empty() && Trim(value) != blankParcel)
      query.ParamByName(name).SetString(GetPartialParcelNbr(value, BlankParcelNbr()));
  };
  parcel("beginparcelnbr_in", BeginParcelNbr);
  parcel("endparcelnbr_in", EndParcelNbr);
  text("Filter_TaxUnit_List", TaxUnitList);
  text("Filter_Village_List", VillageList);
  text("Filter_DistrictsList", DistrictsList);
  text("Filter_Districts_AnyYN", DistrictsAnyYN);
  text("Filter_Districts_AllYN", DistrictsAllYN);
  text("Filter_PropType_List", PropTypeList);
  text("Filter_ClassesList", ClassesList);
  text("Filter_RollTypes", RollTypes);
  text("Filter_HomesteadStatus", HomesteadStatus);
  text("Filter_TaxExemptionID_List", TaxExemptionIDList);
  text("Filter_School_List", SchoolList);
  whole("Filter_Taxable_Lower", TaxableLower);
  whole("Filter_Taxable_Upper", TaxableUpper);
  whole("Filter_Assessed_Lower", AssessedLower);
  whole("Filter_Assessed_Upper", AssessedUpper);
  number("Filter_DescribedAcres_Lower", AcresLower);
  number("Filter_DescribedAcres_Upper", AcresUpper);
  if (!SwampCode.empty()) query.ParamByName("Filter_SwampCode").SetString(SwampCode);
  // Comes after the year taken from the period value, so a nonzero TaxYearValue replaces that year
  // and 0 leaves it standing.
  whole("Filter_TaxYear", TaxYearValue);
  text("Filter_GetMbor", GetMbor);
  text("Filter_LastEditDate_Lower_In", LastEditDateLower);
  text("Filter_LastEditDate_Upper_In", LastEditDateUpper);
  text("Filter_LastEditDateType_In", LastEditDateTypes);
  text("Filter_Username1", UserName1);
  text("Filter_Username2", UserName2);
  if (!TableXlates.empty()) query.ParamByName("TableXlates").SetString(LowerCase(TableXlates));
  if (!TIFACode.empty()) query.ParamByName("Filter_TIFACode").SetString(TIFACode);
  if (!TIFAListForTotals.empty()) query.ParamByName("TIFAList_Fortotals").SetString(TIFAListForTotals);
  if (!DistrictListForTotals.empty()) query.ParamByName("districtlist_fortotals").SetString(DistrictListForTotals);
  // Must stay after the last bind above: the values are copied at this point, and a later change
  // to the main query would not reach the detail table. Parameters that were never set are copied
  // as null.
  if (Report2010) {
    report::QueryParams params;
    for (size_t i = 0; i < query.ParamCount(); ++i)
      params.emplace_back(Trim(query.Params(i).Name()), BoundValue(query.Params(i)));
    DM().Tables->GetTableByName("DS4410Parcels")
        .SQLAdd("Select * from JX_RPT_DS4410A_2010_detail(" + ParameterList + ")" + " order by ParcelNbr, TaxPeriodSeason",
                params);
  }
}

IPublishedProperties::TPropertyTexts TVNSJXRptDS4410Report::PublishedProperties() const {
  TPropertyTexts texts = TVNSQVRptCommonExec1::PublishedProperties();
  const TPropertyTexts parcel = ParcelCriteriaTexts(GetMbor);
  texts.insert(texts.end(), parcel.begin(), parcel.end());
  return texts;
}
