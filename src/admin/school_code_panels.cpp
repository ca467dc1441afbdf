/*
 * Fills a banded grid with school districts, lets each be given an intermediate district from a
 * combo, and writes the rows back to storage. Loading first builds the combo's items, then adds
 * the rows and registers their codes in Keys. Validation and saving both read the grid's cells and
 * rely on Keys to tell which codes to pass over and which to delete.
 */
#include "admin/school_code_panels.h"

#include "admin/panel_helpers.h"
#include "data/domain_renderers.h"
#include "foundation/dialogs/message_dialogs.h"
#include "foundation/values/text_basics.h"
#include "models/views/view_intermediateschools.h"
#include "models/views/view_schools.h"
#include "platform/ui/forms/form_classes.h"
#include "storage/storage.h"
#include "taxrules/lookups/lookup_loader_support.h"

namespace {

const TFormClassRegistration SchoolPanelRegistrations[] = {
    PanelRegistration<TVNSSchoolsPanelForm>("TVNSSchoolsPanelForm"),
};

}  // namespace

TVNSSchoolsPanelForm::TVNSSchoolsPanelForm()
    : TQVBandedCodePanel("TVNSSchoolsPanelForm", "School Codes", "cxgvSchools",
                         {{"cxgvSchools_SchoolDistrict", "Code", 50, 5, true},
                          {"cxgvSchools_SchoolName", "Description", 162, 30},
                          {"cxgvSchools_ISDistrict", "ISD", 50, 2, true, TCodeGridColumn::ckCombo, true},
                          {"cxgvSchools_Comments", "Comments", 80}},
                         "<DEL>", "") {
  Grid->SetDeleteNeedsRow();
}

void TVNSSchoolsPanelForm::LoadIntSchoolCodes() {
  // Both lists are appended to below, so without clearing them a second load would double their
  // entries.
  shIntSchoolCodesOnly.Clear();
  shIntSchools.Clear();
  TViewIntermediateschools* rows = LoaderStorage().TViewIntermediateschools_ByCreateSQL(
      "from View_IntermediateSchools WHERE IsDistrict <> " + TSysintermediateschoolDomain_AsSqlString("00") +
      " Order by IsDistrict");
  std::vector<std::string> codes;
  for (int i = 0; i < rows->Count(); ++i) {
    const TCustomViewIntermediateschool& row = *rows->GetItem(i);
    shIntSchoolCodesOnly.Add(row.GetIsdistrict());
    // A display line is the code, three spaces and the name, cut at 35 characters: a two-character
    // code leaves 30 for the name.
    shIntSchools.Add((row.GetIsdistrict() + "   " + row.GetIsdname()).substr(0, 35));
    codes.push_back(row.GetIsdistrict());
  }
  Grid->SetComboItems(colISDistrict, codes);
}

void TVNSSchoolsPanelForm::LoadRows() {
  LoadIntSchoolCodes();
  TViewSchools* rows = LoaderStorage().TViewSchools_ByCreateSQL(
      "from View_Schools WHERE SchoolDistrict <> " + TSysschooldistrictcodeDomain_AsSqlString("00000") +
      " Order by SchoolDistrict");
  for (int i = 0; i < rows->Count(); ++i) {
    const TCustomViewSchool& row = *rows->GetItem(i);
    // The code is registered as loaded along with its row, so Keys and the grid describe the same
    // set of districts.
    Keys.AddLoaded(row.GetSchooldistrict());
    const int r = Grid->AppendRow();
    Grid->SetCell(r, colSchoolDistrict, row.GetSchooldistrict());
    Grid->SetCell(r, colSchoolName, row.GetSchoolname());
    Grid->SetCell(r, colISDistrict, row.GetIsdistrict());
    Grid->SetCell(r, colComments, row.GetComments());
  }
}

bool TVNSSchoolsPanelForm::ValidateUpdates() {
  if (!LoaderDatabaseOpen()) return true;
  // The cell still being edited is posted first, or the checks below would read its old text.
  Grid->PostEdit();
  bool valid = true;
  for (int row = 0; row < Grid->RowCount(); ++row) {
    const std::string code = Grid->Cell(row, colSchoolDistrict);
    if (Keys.IsSkipped(code)) continue;
    // Both columns are checked for each row, and the loop goes on after a failure: a row missing
    // both values brings two messages, and one failure anywhere makes the result false.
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
  TStorage& storage = LoaderStorage();
  // Deletions go before the stores, so a code deleted and then entered again ends up stored.
  for (const std::string& code : Keys.Deleted()) storage.SchoolsD(code);
  for (int row : StoredRows()) {
    // A row with a blank description is left out of the save without a message; ValidateUpdates is
    // where the user is told.
    if (Trim(Grid->Cell(row, colSchoolName)).empty()) continue;
    storage.SchoolsIu(Grid->Cell(row, colSchoolDistrict), Grid->Cell(row, colSchoolName),
                      Grid->Cell(row, colISDistrict), Grid->Cell(row, colComments));
  }
}
