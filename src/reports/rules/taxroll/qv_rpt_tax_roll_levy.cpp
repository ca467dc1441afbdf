/*
 * Runs the tax-roll levy procedure and links three parcel queries to its rows. The constructor
 * declares the procedure's parameters and two extra pipelines, AssignProperties copies the
 * dialog's criteria into the fields, and SetParameters binds those fields. The same fields feed
 * PublishedProperties, so the printed filter summary matches what was queried.
 */
#include "reports/rules/taxroll/qv_rpt_tax_roll_levy.h"

#include "ground/values/qor_strings_chars.h"
#include "reportframework/rules/parcel_report_data_module.h"

namespace {

// A list as the filter summary shows it: the keys without their quotes.
std::string Unquoted(const std::string& list) {
  // Turns 'A','B' into A,B; an empty list stays empty. Only the summary uses this, since the
  // procedure gets the lists with their quotes.
  return Replace(list, "'", "");
}

}  // namespace

TVNSQVRptTaxRollLevy::TVNSQVRptTaxRollLevy(const std::string& fileName) : TVNSQVRptMainCommonExec(fileName) {
  SetProcedureName("QV_RPT_TAXROLL_LEVY_EXEC");
  SetColumnSelectList("*");
  // SetParameters binds by these names, so a name added or changed here must be changed there too.
  SetParameterList(
      ":TaxPeriod_In, :Filter_AuthorityList, :Filter_CalcMethods, :Filter_TaxUnits, :Filter_Schools, "
      ":Filter_DebtSchools, :Filter_Villages, :PrintShortForm_In");
  // The pipelines are given the addresses of this object's own tables, so the tables must live as
  // long as the pipelines use them.
  ReportDM->Pipelines().add("ppDBReceipts", "Excluded", &ExcludedTable).visible = false;
  ReportDM->Pipelines().add("ppDBRestr", "Restrictions", &RestrictionsTable).visible = false;
  RecordFilters = true;
}

void TVNSQVRptTaxRollLevy::AssignProperties(const TStringList& criteria) {
  TaxPeriod = criteria.Values("CBTAXPERIOD");
  AuthorityList = criteria.Values("FILTER_AUTHORITIES");
  CalcMethodList = criteria.Values("FILTER_CALCMETHODS");
  // Only the exact text LONG gives the long form; a blank or other value gives the short one.
  ShortForm = criteria.Values("SHORTORLONG") != "LONG";
  PrintToPrinter = criteria.Values("CKBTOPRINTER") == "TRUE";
  TaxUnitList = criteria.Values("FILTER_TAXUNITS");
  SchoolList = criteria.Values("FILTER_SCHOOLS");
  DebtSchoolList = criteria.Values("FILTER_DEBTSCHOOL");
  VillageList = criteria.Values("FILTER_VILLAGE");
}

void TVNSQVRptTaxRollLevy::SetParameters() {
  TVNSQVRptMainCommonExec::SetParameters();
  // Every parameter is bound, blank or not, so an empty list reaches the procedure as an empty
  // string.
  qrySQL().ParamByName("TaxPeriod_In").SetString(TaxPeriod);
  qrySQL().ParamByName("Filter_AuthorityList").SetString(AuthorityList);
  qrySQL().ParamByName("Filter_CalcMethods").SetString(CalcMethodList);
  qrySQL().ParamByName("Filter_TaxUnits").SetString(TaxUnitList);
  qrySQL().ParamByName("Filter_Schools").SetString(SchoolList);
  qrySQL().ParamByName("Filter_DebtSchools").SetString(DebtSchoolList);
  qrySQL().ParamByName("Filter_Villages").SetString(VillageList);
  qrySQL().ParamByName("PrintShortForm_In").SetString(ShortForm ? "Y" : "N");
}

void TVNSQVRptTaxRollLevy::ExecuteSubProcedure() {
  ReportDM->LinkToParcels("Details",
                          "Select * from QV_TAXESPARCELRANGES Where TaxID = :TaxID and IncludeorExclude = 'I'");
  ReportDM->LinkToParcels("Excluded",
                          "Select * from QV_TAXESPARCELRANGES Where TaxID = :TaxID and IncludeorExclude = 'E'");
  ReportDM->LinkToParcels("Restrictions", "Select * from QV_TAXESDISTRICTS Where TaxID = :TaxID");
}

IPublishedProperties::TPropertyTexts TVNSQVRptTaxRollLevy::PublishedProperties() const {
  return {{"Tax_Period", TaxPeriod},
          {"Authorities", Unquoted(AuthorityList)},
          {"Calc_Methods", Unquoted(CalcMethodList)},
          {"TaxUnit_Restrictions", Unquoted(TaxUnitList)},
          {"Schools_Restrictions", Unquoted(SchoolList)},
          {"DebtSchools_Restrictions", Unquoted(DebtSchoolList)},
          {"Villages_Restrictions", Unquoted(VillageList)}};
}
