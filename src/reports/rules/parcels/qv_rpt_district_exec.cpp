/*
 * Fills the parcels table of two reports from a totals calculator: one run for the district
 * report, and two runs merged by key for the comparison. The report's criteria are copied to a
 * parameter record, and the calculator runs in the report transaction while its step callback
 * drives the progress window. Its outcome is then copied to a plain table that is swapped into
 * ReportDM. Completed is set to true before a calculator starts, and a cancel in the step callback
 * turns it false.
 */
#include "reports/rules/parcels/qv_rpt_district_exec.h"

#include <vector>

#include "reportframework/rules/parcel_report_data_module.h"
#include "reportframework/rules/report_filters.h"
#include "reportframework/rules/report_progress.h"

namespace {

using report::ColumnType;
using report::Table;
using report::Value;

// The rows of a table in its view order, in a table of their own.
Table CopyOfRows(const Table& source) {
  // The copy gets columns and values but no index or filter, so its order is fixed at the moment
  // of copying. A source without rows gives a table that still has its columns.
  Table copy;
  copy.defineColumns(source.columns());
  const size_t columns = source.columns().size();
  for (size_t row = 0; row < source.size(); ++row) {
    report::RowRef target = copy.append();
    for (size_t column = 0; column < columns; ++column) target.set(column, source.value(row, column));
    target.post();
  }
  copy.first();
  return copy;
}

// The number columns of the comparison: the calculator's sum and the column
// stem after the pass's prefix.
struct TCompared {
  // A pointer to member lets one loop read a different sum on each turn, through (*total).*Sum.
  int64_t TJXRptDistExecResult::*Sum;
  const char* Stem;
};
// RunPass joins prefix and stem, so "MBOR" and "Taxable" give the column MBORTaxable. The
// swampexemption stem is compared by its exact spelling there and gets its column name whole, so
// the two places must change together.
const TCompared ComparedSums[] = {
    {&TJXRptDistExecResult::Taxable, "Taxable"},           {&TJXRptDistExecResult::Equalized, "Equalized"},
    {&TJXRptDistExecResult::Assessed, "Assessed"},         {&TJXRptDistExecResult::Homestead, "Homestead"},
    {&TJXRptDistExecResult::Nonhomestead, "NonHomestead"}, {&TJXRptDistExecResult::SwampExemption, "swampexemption"}};

std::vector<report::ColumnDef> TotalsColumns() {
  // Four key and caption columns come first and the number columns follow. RunPass zeroes a new
  // row from column index 4 on, so a text column added here moves that start. The widths 15, 20
  // and 10 are the lengths RunPass cuts its texts to.
  std::vector<report::ColumnDef> columns = {{"Section", ColumnType::Integer, 0},
                                            {"Description", ColumnType::String, 15},
                                            {"UIDescription", ColumnType::String, 20},
                                            {"TallyFor", ColumnType::String, 10}};
  for (const char* name : {"MBORTaxable", "FinalTaxable", "MBOREqualized", "FinalEqualized", "MBORAssessed",
                           "FinalAssessed", "MBORHomestead", "FinalHomestead", "MBORNonHomestead", "FinalNonhomestead",
                           "mborswampexemption", "finalswampexemption", "mborcount", "finalcount"})
    columns.push_back({name, ColumnType::Int64, 0});
  return columns;
}

// A null cell counts as zero, so an amount can be added to it.
int64_t IntegerOr0(const Value& value) {
  return value.IsNull() ? 0 : value.AsInteger();
}

}  // namespace

// The criteria go over as they stand, without the blank, zero and date tests that SetParameters
// makes for a query. The flag is an argument and not read from the report, because the comparison
// runs the same criteria once with "Y" and once with "N".
void FillDistrictParams(const TVNSQVRptParcel& r, const std::string& getMbor, TJXRptDistrictExecParams& p) {
  p.GetNames_In = r.GetNames;
  p.BeginParcelNbr_In = r.BeginParcelNbr;
  p.EndParcelNbr_In = r.EndParcelNbr;
  p.BeginOwnerName_In = r.BeginOwnerName;
  p.EndOwnerName_In = r.EndOwnerName;
  p.BeginPropStreetNbr_In = r.BeginPropStreetNbr;
  p.BeginPropDirection_In = r.BeginPropDirection;
  p.BeginPropStreetName_In = r.BeginPropStreetName;
  p.EndPropStreetNbr_In = r.EndPropStreetNbr;
  p.EndPropDirection_In = r.EndPropDirection;
  p.EndPropStreetName_In = r.EndPropStreetName;
  p.SplitDate_Lower = r.SplitDateLower;
  p.SplitDate_Upper = r.SplitDateUpper;
  p.ParcelNbrList_In = r.ParcelNbrList;
  p.Filter_TaxUnit_List = r.TaxUnitList;
  p.Filter_Village_List = r.VillageList;
  p.Filter_DistrictsList = r.DistrictsList;
  p.Filter_Districts_AnyYN = r.DistrictsAnyYN;
  p.Filter_Districts_AllYN = r.DistrictsAllYN;
  p.Filter_LastEditDate_Lower_in = r.LastEditDateLower;
  p.Filter_LastEditDate_Upper_In = r.LastEditDateUpper;
  p.Filter_LastEditDateType_In = r.LastEditDateTypes;
  p.Filter_Username1 = r.UserName1;
  p.Filter_Username2 = r.UserName2;
  p.Filter_TaxYear = r.TaxYearValue;
  p.Filter_GetMbor = getMbor;
  p.Filter_School_List = r.SchoolList;
  p.Filter_PropType_List = r.PropTypeList;
  p.Filter_ClassesList = r.ClassesList;
  p.Filter_RollTypes = r.RollTypes;
  p.Filter_HomesteadStatus = r.HomesteadStatus;
  p.Filter_TaxExemptionID_List = r.TaxExemptionIDList;
  p.Filter_Taxable_Lower = r.TaxableLower;
  p.Filter_Taxable_Upper = r.TaxableUpper;
  p.Filter_Assessed_Lower = r.AssessedLower;
  p.Filter_Assessed_Upper = r.AssessedUpper;
  p.Filter_TransferDate_Lower = r.TransferDateLower;
  p.Filter_TransferDate_Upper = r.TransferDateUpper;
  p.Filter_DescribedAcres_Lower = r.AcresLower;
  p.Filter_DescribedAcres_Upper = r.AcresUpper;
  p.TableXlates = r.TableXlates;
  p.Filter_SwampCode = r.SwampCode;
  p.Filter_PriorYearOnly = r.PriorYearOnly;
}

TVNSQVRptDistrictExec::TVNSQVRptDistrictExec(const std::string& fileName) : TVNSQVRptParcelExec(fileName) {}

TVNSQVRptDistrictExec::~TVNSQVRptDistrictExec() = default;

TJXRptDistrictExec& TVNSQVRptDistrictExec::MakeCalculator(std::unique_ptr<TJXRptDistrictExec>& calculator) {
  // The calculator is built on the report transaction, so that has to be active first; one already
  // active is left as it is.
  if (!ReportDM->ReportTransaction().Active()) ReportDM->StartReportTransaction();
  if (!calculator) {
    calculator = std::make_unique<TJXRptDistrictExec>(ReportDM->Database(), ReportDM->ReportTransaction());
    // The callback holds a bare pointer to this report, so a calculator must not outlive it. The
    // callers here pass members of the report itself.
    calculator->OnStep = [this](TJXRptDistrictExec&, int row, bool& cancel, int recordCount) {
      CalculatorStep(row, cancel, recordCount);
    };
  }
  // Set on each call, not just at creation, so a reused calculator also gets the present blank
  // parcel number and has its tallies switched on again.
  calculator->BlankParcelNbr = BlankParcelNbr();
  calculator->TallyUnits = calculator->TallyVillages = calculator->TallySchools = calculator->TallyDebtSchools =
      calculator->TallyClasses = calculator->TallyParcelTypes = calculator->TallyDistricts = calculator->TallyTIFA =
          calculator->TallyRenZones = true;
  return *calculator;
}

// Runs inside the calculator's Execute. Without a progress window there is nothing to cancel from,
// and the cancel flag stays as it came.
void TVNSQVRptDistrictExec::CalculatorStep(int row, bool& cancel, int recordCount) {
  if (!ProgressForm) return;
  ProgressForm->SetStepPos(1);
  ProgressForm->SetNbrofRecords(recordCount);
  ProgressForm->StepTo(row);
  if (ProgressForm->CancelState() == TReportProgress::Cancelled) {
    Completed = false;
    cancel = true;
  }
}

void TVNSQVRptDistrictExec::RecordFilterLines() {
  if (RecordFilters && ReportFilters) {
    ReportFilters->SingleRow = false;
    ReportFilters->Execute(this);
  }
}

void TVNSQVRptDistrictExec::ExecuteProcedure() {
  AddRangesData();
  if (ProgressForm) {
    ProgressForm->SetStepPos(1);
    ProgressForm->SetDisableCancel(false);
  }
  // Has to come before Execute, since CalculatorStep may turn it false during the run.
  Completed = true;
  TJXRptDistrictExec& calculator = MakeCalculator(Calculator);
  try {
    TJXRptDistrictExecParams params;
    FillDistrictParams(*this, GetMbor, params);
    calculator.Execute(params);
    NoRecords = calculator.GetItemCount() == 0;
  } catch (...) {
    // On a failure the rows the calculator holds at that point still replace the parcels, and then
    // the error goes on to the caller. Filter lines are not recorded in that case.
    Table rows = CopyOfRows(calculator.Results);
    ReportDM->SwapParcels(rows);
    throw;
  }
  // Completed is not tested here, so after a cancel the parcels also become whatever Results
  // holds.
  Table rows = CopyOfRows(calculator.Results);
  ReportDM->SwapParcels(rows);
  RecordFilterLines();
}

IPublishedProperties::TPropertyTexts TVNSQVRptDistrictExec::PublishedProperties() const {
  TPropertyTexts texts = TVNSQVRptParcelExec::PublishedProperties();
  // Only the text is emptied. The entry keeps its name and place in the list.
  if (HideValues)
    for (auto& [name, text] : texts)
      if (name == "Values") text.clear();
  return texts;
}

TVNSQVRptTotalsCompExec::TVNSQVRptTotalsCompExec(const std::string& fileName) : TVNSQVRptDistrictExec(fileName) {
  // The columns are defined once, here. ExecuteProcedure empties the table before each run without
  // defining them again.
  TotalsTable.defineColumns(TotalsColumns());
}

// Runs one calculator and adds its totals to TotalsTable under the prefix's columns. If a key has
// taxable 500 in the first pass and 450 in the second, the first appends a row with MBORTaxable
// 500 and FinalTaxable 0, and the second finds that row and sets FinalTaxable to 450.
void TVNSQVRptTotalsCompExec::RunPass(const std::string& flag, const char* heading,
                                      std::unique_ptr<TJXRptDistrictExec>& made, const std::string& prefix) {
  PassGetMbor = flag;
  if (ProgressForm) {
    ProgressForm->SetStepPos(1);
    ProgressForm->SetLabelCaption(heading);
    ProgressForm->SetDisableCancel(false);
  }
  Completed = true;
  TJXRptDistrictExec& calculator = MakeCalculator(made);
  TJXRptDistrictExecParams params;
  FillDistrictParams(*this, PassGetMbor, params);
  try {
    calculator.Execute(params);
  } catch (...) {
    NoRecords = calculator.GetItemCount() == 0;
    throw;
  }
  NoRecords = calculator.GetItemCount() == 0;
  // Partial totals of a cancelled pass are added too; the run prints nothing then.
  for (const auto& total : calculator.Items) {
    // The key is cut to ten characters just as it is stored, or a longer one would not be found
    // again and would get a second row. Longer keys of one section that share their first ten
    // characters therefore add up in one row.
    const std::optional<size_t> found = TotalsTable.locate(
        {{"Section", Value::Integer(total->Section)}, {"TallyFor", Value::Text(total->TallyFor.substr(0, 10))}});
    report::RowRef row = found ? TotalsTable.edit(*found) : TotalsTable.append();
    // Adds to what a found row already holds; a new row starts from zero.
    auto add = [&](const std::string& column, int64_t amount) {
      const int64_t before = found ? IntegerOr0(TotalsTable.value(*found, column)) : 0;
      row.set(column, Value::Integer(before + amount));
    };
    row.set("Section", Value::Integer(total->Section))
        .set("Description", Value::Text(total->Description.substr(0, 15)))
        .set("UIDescription", Value::Text(total->UIDescription.substr(0, 20)))
        .set("TallyFor", Value::Text(total->TallyFor.substr(0, 10)));
    // A key that only one pass has then shows 0 and not null for the other. This must stay ahead
    // of the add calls and must skip found rows, or it would wipe sums already there.
    if (!found)
      for (size_t column = 4; column < TotalsTable.columns().size(); ++column) row.set(column, Value::Integer(0));
    add(prefix == "MBOR" ? "mborcount" : "finalcount", total->RowCount);
    for (const TCompared& compared : ComparedSums) {
      const std::string stem = compared.Stem;
      const std::string column =
          stem == "swampexemption" ? (prefix == "MBOR" ? "mborswampexemption" : "finalswampexemption") : prefix + stem;
      add(column, (*total).*compared.Sum);
    }
    row.post();
  }
  // Set once, after the first pass has added its rows. The order then holds for the copy made at
  // the end, which reads the rows in view order.
  if (prefix == "MBOR") TotalsTable.setIndex({{"Section"}, {"TallyFor"}, {"Description"}});
}

void TVNSQVRptTotalsCompExec::ExecuteProcedure() {
  AddRangesData();
  TotalsTable.clearFilter();
  TotalsTable.setIndex({});
  // RunPass adds to the rows it finds, so totals left from an earlier run would be counted again.
  TotalsTable.clear();
  // RunPass overwrites the caption, so it is saved here and put back on both the normal and the
  // failing path.
  const std::string heading = ProgressForm ? ProgressForm->GetLabelCaption() : std::string();
  try {
    RunPass("Y", "Calculating CVR Totals, please wait...", CvrCalculator, "MBOR");
    RunPass("N", "Calculating Final Totals, please wait...", FinalCalculator, "Final");
  } catch (...) {
    if (ProgressForm) ProgressForm->SetLabelCaption(heading);
    // A failed pass leaves before the swap, so the parcels table is not replaced by half a
    // comparison.
    throw;
  }
  if (ProgressForm) ProgressForm->SetLabelCaption(heading);
  RecordFilterLines();
  // A copy is handed over, so TotalsTable keeps its own rows and order.
  Table rows = CopyOfRows(TotalsTable);
  ReportDM->SwapParcels(rows);
}

IPublishedProperties::TPropertyTexts TVNSQVRptTotalsCompExec::PublishedProperties() const {
  // Calls past the district report to its base. Values is emptied whatever HideValues says, as the
  // rows carry both kinds of values.
  TPropertyTexts texts = TVNSQVRptParcelExec::PublishedProperties();
  for (auto& [name, text] : texts)
    if (name == "Values") text.clear();
  return texts;
}
