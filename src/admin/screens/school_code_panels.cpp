/*
 * Two panels edit code tables in a grid: load reads rows from storage, save sends the deleted keys
 * first and then the remaining rows. Both fill their lookup lists before the rows, because the
 * combo columns take their items from them. The school panel keys its rows by district code and
 * reports missing fields itself. The unit-school panel keys them by record id and shows display
 * lines, so codes are turned into lines on load and back into codes on save.
 */
#include "admin/screens/school_code_panels.h"

#include "admin/screens/panel_helpers.h"
#include "ui/controls/edit_grid_list_view.h"
#include "ui/controls/edit_grid_panel.h"
#include "ui/controls/inc_combo.h"
#include "foundation/services/security/permits.h"
#include "framework/rules/business_rule_errors.h"
#include "data/models/prefixed_tables/qv_unitschools.h"
#include "framework/screens/exception_handlers.h"
#include "data/storage/storage_access.h"
#include "taxrules/rules/lookups/lookup_loaders.h"
#include "data/dictionary/domain_renderers.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "ground/values/text_basics.h"
#include "data/models/views/view_intermediateschools.h"
#include "data/models/views/view_schools.h"
#include "ui/widgets/forms/form_classes.h"
#include "data/storage/storage.h"
#include "taxrules/rules/lookups/lookup_loader_support.h"

namespace {

const TFormClassRegistration SchoolPanelRegistrations[] = {
    PanelRegistration<TVNSSchoolsPanelForm>("TVNSSchoolsPanelForm"),
};

}  // namespace

// The columns are given in the order of the enum colSchoolDistrict to colComments. Cells are read
// and written by those indexes, so a column moved here must move in the enum as well.
TVNSSchoolsPanelForm::TVNSSchoolsPanelForm()
    : TQVBandedCodePanel("TVNSSchoolsPanelForm", "School Codes", "cxgvSchools",
                         {{"cxgvSchools_SchoolDistrict", "Code", 50, 5, true},
                          {"cxgvSchools_SchoolName", "Description", 162, 30},
                          {"cxgvSchools_ISDistrict", "ISD", 50, 2, true, TCodeGridColumn::ckCombo, true},
                          {"cxgvSchools_Comments", "Comments", 80}},
                         "<DEL>", "") {
  Grid->SetDeleteNeedsRow();
}

// Both lists are emptied first, so a reload replaces their content instead of adding to it. They
// are filled in step: the same index gives a code in one and its display line in the other.
void TVNSSchoolsPanelForm::LoadIntSchoolCodes() {
  shIntSchoolCodesOnly.Clear();
  shIntSchools.Clear();
  // The district "00" is left out here, so the combo does not offer it.
  TViewIntermediateschools* rows = RequiredStorage().TViewIntermediateschools_ByCreateSQL(
      "from View_IntermediateSchools WHERE IsDistrict <> " + TSysintermediateschoolDomain_AsSqlString("00") +
      " Order by IsDistrict");
  std::vector<std::string> codes;
  for (int i = 0; i < rows->Count(); ++i) {
    const TCustomViewIntermediateschool& row = *rows->GetItem(i);
    shIntSchoolCodesOnly.Add(row.GetIsdistrict());
    // The line is the code, three spaces and the name, cut to 35 characters. A two-character code
    // therefore leaves room for 30 characters of the name.
    shIntSchools.Add((row.GetIsdistrict() + "   " + row.GetIsdname()).substr(0, 35));
    codes.push_back(row.GetIsdistrict());
  }
  Grid->SetComboItems(colISDistrict, codes);
}

void TVNSSchoolsPanelForm::LoadRows() {
  LoadIntSchoolCodes();
  TViewSchools* rows = RequiredStorage().TViewSchools_ByCreateSQL(
      "from View_Schools WHERE SchoolDistrict <> " + TSysschooldistrictcodeDomain_AsSqlString("00000") +
      " Order by SchoolDistrict");
  for (int i = 0; i < rows->Count(); ++i) {
    const TCustomViewSchool& row = *rows->GetItem(i);
    Keys.AddLoaded(row.GetSchooldistrict());
    const int r = Grid->AppendRow();
    Grid->SetCell(r, colSchoolDistrict, row.GetSchooldistrict());
    Grid->SetCell(r, colSchoolName, row.GetSchoolname());
    Grid->SetCell(r, colISDistrict, row.GetIsdistrict());
    Grid->SetCell(r, colComments, row.GetComments());
  }
}

// Without an open tax database there is nothing to check, and the answer is true. Otherwise the
// loop goes on after a failure, so a row lacking both description and ISD brings up two messages.
bool TVNSSchoolsPanelForm::ValidateUpdates() {
  if (!TaxDatabaseOpen()) return true;
  // The edit in progress is posted before the loop, which reads cell values and would otherwise
  // miss what was just typed.
  Grid->PostEdit();
  bool valid = true;
  for (int row = 0; row < Grid->RowCount(); ++row) {
    const std::string code = Grid->Cell(row, colSchoolDistrict);
    if (Keys.IsSkipped(code)) continue;
    // Deduction in std::pair turns each literal into a const char*, so both entries have the same
    // type although the texts differ in length. That is what lets them share one braced list.
    for (auto [column, message] : {std::pair{colSchoolName, "Please provide a Description for "},
                                   std::pair{colISDistrict, "Please provide an ISD for "}}) {
      if (!Trim(Grid->Cell(row, column)).empty()) continue;
      MsgDlg(message + code, mtError, TMsgDlgButtons{mbOK}, 0);
      valid = false;
    }
  }
  return valid;
}

void TVNSSchoolsPanelForm::SaveRows() {
  TStorage& storage = RequiredStorage();
  // Deletes go before the writes, so a code that was deleted and then entered again ends up
  // stored.
  for (const std::string& code : Keys.Deleted()) storage.SchoolsD(code);
  for (int row : StoredRows()) {
    // A row with a blank description is passed over without a message here; ValidateUpdates is
    // where the user is told.
    if (Trim(Grid->Cell(row, colSchoolName)).empty()) continue;
    storage.SchoolsIu(Grid->Cell(row, colSchoolDistrict), Grid->Cell(row, colSchoolName),
                      Grid->Cell(row, colISDistrict), Grid->Cell(row, colComments));
  }
}

namespace {

const TFormClassRegistration UnitSchoolsRegistration =
    PanelRegistration<TQVUnitSchoolsPanelForm>("TQVUnitSchoolsPanelForm");

// The display line of code from the lookup lists; empty when the code is not listed.
std::string DisplayLineOf(const std::string& code, const TStringList& codes, const TStringList& lines) {
  // The two lists must run in parallel, since the position found in codes picks the entry of
  // lines. A negative index means the code was not found.
  const int index = codes.IndexOf(code);
  return index >= 0 ? lines[index] : std::string();
}

}  // namespace

TQVUnitSchoolsPanelForm::TQVUnitSchoolsPanelForm()
    : TQVListCodePanel("TQVUnitSchoolsPanelForm", "Unit Schools", "lvUnitSchools",
                       {{"TaxUnit", "Tax Unit", 140, 0, false, TCodeGridColumn::ckCombo},
                        {"SchoolDistrict", "School District", 235, 0, false, TCodeGridColumn::ckCombo}},
                       "<del>", "", false) {
  Grid->Grid->SetPriorFormControl(Grid->btnNew);
  TQORTestEditGridComponentPanelv3* panel = Grid->Grid->ComponentPanel();
  // The handler can only turn a row down: a row that arrives as invalid stays so. Both the tax
  // unit and the school district must hold more than blanks.
  panel->OnIsRowValid = [this](QObject*, bool& valid) {
    valid = valid && !Trim(Grid->Grid->ComponentPanel()->GetItem(0)).empty() &&
            !Trim(Grid->Grid->ComponentPanel()->GetItem(1)).empty();
  };
  // ColumnCloseUp throws on an entry outside the list, so it is run through RunHandlingErrors
  // instead of letting the exception pass into the control that raised the event.
  panel->OnColumnCloseUp = [this](QObject*, int column) { RunHandlingErrors([this, column] { ColumnCloseUp(column); }); };
  // The key of a deleted row is its record id, not the tax unit in its first cell, because
  // SaveRows deletes by id. A skipped tax unit yields an empty key.
  Grid->DeletedKeyOf = [this](int row, const std::string& taxUnit) {
    return Grid->Keys.IsSkipped(taxUnit) ? std::string() : Grid->Keys.StoredKey(row);
  };
}

bool TQVUnitSchoolsPanelForm::Permits() {
  return Permits_Setup();
}

void TQVUnitSchoolsPanelForm::SetupAsPreferenceForm() {
  // Dialog() may answer null, and then the tab order is left alone.
  if (TQorCategoryDetailForm* dialog = Dialog()) Grid->TabAfterLastCellTo(dialog->OkButton);
  TQVListCodePanel::SetupAsPreferenceForm();
}

// The lookups must come first: DisplayLineOf searches them for each row. A stored code that they
// lack shows as an empty cell.
void TQVUnitSchoolsPanelForm::LoadRows() {
  LoadTaxUnits(&shTaxUnit, &shTaxUnitCodesOnly);
  LoadSchoolDistricts(&shSchoolDist, &shSchoolDistCodesOnly);
  Grid->SetComboItems(0, shTaxUnit);
  Grid->SetComboItems(1, shSchoolDist);
  TQvUnitschools* rows = RequiredStorage().TQvUnitschools_ByCreateSQL("from QV_UnitSchools Order by TaxUnit, SchoolDistrict");
  for (int i = 0; i < rows->Count(); ++i) {
    const TCustomQvUnitschool& row = *rows->GetItem(i);
    Grid->AddLoadedRow(std::to_string(row.GetRecordid()),
                       {DisplayLineOf(row.GetTaxunit(), shTaxUnitCodesOnly, shTaxUnit),
                        DisplayLineOf(row.GetSchooldistrict(), shSchoolDistCodesOnly, shSchoolDist)});
  }
}

// Blank text and listed text are accepted, and a column that is not a TIncCombo is ignored.
// Anything else is cleared and the focus returned before the throw, so the refused text is gone
// when the error is handled.
void TQVUnitSchoolsPanelForm::ColumnCloseUp(int column) {
  auto* combo = qobject_cast<TIncCombo*>(Grid->Grid->ComponentPanel()->Column(column));
  if (combo == nullptr || Trim(combo->Text()).empty() || combo->IndexOf(combo->Text()) >= 0) return;
  combo->SetText("");
  combo->setFocus();
  throw EVNSBRException(InvalidComboMessage);
}

void TQVUnitSchoolsPanelForm::SaveRows() {
  TStorage& storage = RequiredStorage();
  for (const std::string& id : Grid->Keys.Deleted()) storage.UnitschoolsD(CellInteger(id));
  for (int row = 0; row < Grid->RowCount(); ++row) {
    // The cells hold display lines, so the code is taken out of each before it is tested or
    // stored.
    const std::string taxUnit = StoredValueOfLine(Grid->Cell(row, 0));
    const std::string school = StoredValueOfLine(Grid->Cell(row, 1));
    if (Grid->Keys.IsSkipped(taxUnit) || Trim(school).empty()) continue;
    storage.UnitschoolsIu(CellInteger(Grid->Keys.StoredKey(row)), Trim(taxUnit), Trim(school));
  }
}
