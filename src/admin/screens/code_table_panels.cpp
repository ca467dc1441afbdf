/*
 * Defines the setup pages for authority codes, message types, intermediate schools and TIFA
 * districts, plus two text pages. Each grid page supplies its columns, deletion marker, duplicate
 * noun, LoadRows and SaveRows, and its base class decides when they run. Loading reads a view in
 * code order and records each code as the row's key, which later edits of the code cell leave
 * alone. Saving runs the kept deletions first and then stores row by row. Authorities and TIFAs
 * also take a loaded code that was blanked by hand as a deletion.
 */
#include "admin/screens/code_table_panels.h"

#include <QPushButton>
#include <functional>

#include "admin/screens/panel_helpers.h"
#include "ui/controls/edit_grid_list_view.h"
#include "data/dictionary/domain_renderers.h"
#include "foundation/services/security/permits.h"
#include "ground/values/text_basics.h"
#include "data/models/views/view_intermediateschools.h"
#include "data/models/views/view_taxauthorities.h"
#include "data/models/views/view_taxbillmessagetypes.h"
#include "data/models/views/view_tifas.h"
#include "ui/widgets/forms/form_classes.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "taxrules/rules/lookups/lookup_loader_support.h"

namespace {

// Nothing in this source file reads the array: building its elements at program start is what
// registers each page class under its name.
const TFormClassRegistration CodeTablePanelRegistrations[] = {
    PanelRegistration<TQVAuthConfigPanelForm>("TQVAuthConfigPanelForm"),
    PanelRegistration<TQVMessageTypesPanelForm>("TQVMessageTypesPanelForm"),
    PanelRegistration<TQVInterSchoolsPanelForm>("TQVInterSchoolsPanelForm"),
    PanelRegistration<TQVTIFAsPanelForm>("TQVTIFAsPanelForm"),
    PanelRegistration<TQVTaxControlPanelForm>("TQVTaxControlPanelForm"),
    PanelRegistration<TQVTaxLevyPanelForm>("TQVTaxLevyPanelForm"),
};

// Code, description and comments: the columns of the list-view pages.
std::vector<TCodeGridColumn> ListColumns(TCodeGridColumn code, TCodeGridColumn description) {
  // This order fixes the cell indexes 0, 1 and 2 that AddListRows fills and SaveListRows reads.
  return {code, description, {"Comments", "Comments", 120, 256}};
}

// Each row's code, description and comments into the list grid, the code as its key.
template <class TRows, class TGetCode, class TGetDescription>
void AddListRows(TQVCodeListGrid& grid, TRows* rows, TGetCode code, TGetDescription description) {
  for (int i = 0; i < rows->Count(); ++i) {
    const auto& row = *rows->GetItem(i);
    // The code goes in twice: first as the key the grid remembers, then as the cell the user can
    // edit.
    grid.AddLoadedRow(std::invoke(code, row), {std::invoke(code, row), std::invoke(description, row), row.GetComments()});
  }
}

// The marked codes deleted, then each row to store as its trimmed code, description and comments.
void SaveListRows(const TQVCodeListGrid& grid, const std::function<void(const std::string&)>& remove,
                  const std::function<void(const std::string&, const std::string&, const std::string&)>& store) {
  // Deletions run before the rows are stored. If "A1" is deleted and typed again in a new row, it
  // is removed first and then stored; the other order would lose it.
  for (const std::string& code : grid.Keys.Deleted()) remove(code);
  grid.ForEachStoredRow([&](int row) { store(Trim(grid.Cell(row, 0)), grid.Cell(row, 1), grid.Cell(row, 2)); });
}

}  // namespace

// The columns stand in the order of the col indexes that LoadRows and SaveRows use. The code has
// to stay first, because the base class checks duplicates and writes the marker in column 0.
TQVAuthConfigPanelForm::TQVAuthConfigPanelForm()
    : TQVBandedCodePanel("TQVAuthConfigPanelForm", "Authority Codes", "cxgvAuthorities",
                         {{"cxgvCode", "Code", 90, 10, true},
                          {"cxgvDescription", "Description", 130, 30},
                          {"cxgvSortOrder", "Sort Order", 70, 5, false, TCodeGridColumn::ckSmallInt},
                          {"cxgvStateCategory", "State Category", 90, 10, true}},
                         "<DELETED>", "authority code") {}

void TQVAuthConfigPanelForm::SetupAsPreferenceForm() {
  TQVBandedCodePanel::SetupAsPreferenceForm();
  // Repeated at each showing, because it needs the dialog that hosts the page at that time.
  TabToOkButton();
}

void TQVAuthConfigPanelForm::LoadRows() {
  TViewTaxauthorities* rows =
      RequiredStorage().TViewTaxauthorities_ByCreateSQL("from View_TaxAuthorities Order by AuthorityCode");
  for (int i = 0; i < rows->Count(); ++i) {
    const TCustomViewTaxauthority& row = *rows->GetItem(i);
    // One key is added for each row appended, in step, so that SaveRows can ask for the stored key
    // by row number.
    Keys.AddLoaded(row.GetAuthoritycode());
    const int r = Grid->AppendRow();
    Grid->SetCell(r, colCode, row.GetAuthoritycode());
    Grid->SetCell(r, colDescription, row.GetDescription());
    Grid->SetCell(r, colSortOrder, std::to_string(row.GetUisortorder()));
    // The state category is kept in the view's comments field, not in a field of its own.
    Grid->SetCell(r, colStateCategory, row.GetComments());
  }
}

void TQVAuthConfigPanelForm::FocusedItemChanged(int row) {
  // Runs first because it raises on a duplicate code, so a refused code gets no state category.
  TQVBandedCodePanel::FocusedItemChanged(row);
  const std::string code = Grid->Cell(row, colCode);
  // Only a blank category is filled in from the code; one that was typed stays.
  if (Trim(Grid->Cell(row, colStateCategory)).empty() && !Keys.IsSkipped(code))
    Grid->SetCell(row, colStateCategory, AuthorityStateCategory(code));
}

void TQVAuthConfigPanelForm::SaveRows() {
  TStorage& storage = RequiredStorage();
  for (const std::string& code : Keys.Deleted()) storage.TaxauthoritiesD(code);
  for (int row = 0; row < Grid->RowCount(); ++row) {
    const std::string code = Trim(Grid->Cell(row, colCode));
    const std::string stored = Trim(Keys.StoredKey(row));
    // A loaded row whose code was blanked counts as deleted: with "ABC" loaded and the cell now
    // empty, "ABC" is deleted if the lookup still finds it. A row marked as deleted does not come
    // in here, since the marker is not blank; it is passed over by the skip test below.
    if (code.empty() && !stored.empty()) {
      if (storage.TViewTaxauthorities_ByPK(stored) != nullptr) storage.TaxauthoritiesD(stored);
      continue;
    }
    if (Keys.IsSkipped(code)) continue;
    std::string category = Grid->Cell(row, colStateCategory);
    // Worked out again at saving, because a row can get here with its category still blank, for
    // instance when it was cleared after the last focus move.
    if (Trim(category).empty()) category = AuthorityStateCategory(code);
    storage.TaxauthoritiesIu(code, Grid->Cell(row, colDescription), CellSmallInt(Grid->Cell(row, colSortOrder)),
                             category);
  }
}

TQVMessageTypesPanelForm::TQVMessageTypesPanelForm()
    : TQVListCodePanel("TQVMessageTypesPanelForm", "Message Types", "lvMessageTypes",
                       ListColumns({"Code", "Code", 65, 10, true}, {"Description", "Description", 145, 30}), "<DEL>",
                       "message type", false) {
  // The outer Grid is the page's grid with its buttons, the inner one the list view inside it.
  Grid->Grid->SetNextFormControl(Grid->btnNew);
}

void TQVMessageTypesPanelForm::LoadRows() {
  AddListRows(*Grid, RequiredStorage().TViewTaxbillmessagetypes_ByCreateSQL("from View_TaxBillmessagetypes Order by messagetype"),
              &TCustomViewTaxbillmessagetype::GetMessageType, &TCustomViewTaxbillmessagetype::GetDescription);
}

void TQVMessageTypesPanelForm::SaveRows() {
  TStorage& storage = RequiredStorage();
  SaveListRows(
      *Grid, [&](const std::string& code) { storage.TaxbillmessagetypesD(code); },
      [&](const std::string& code, const std::string& description, const std::string& comments) {
        storage.TaxbillmessagetypesIu(code, description, comments);
      });
}

TQVInterSchoolsPanelForm::TQVInterSchoolsPanelForm()
    : TQVListCodePanel("TQVInterSchoolsPanelForm", "Intermediate Schools", "lvInterSchools",
                       ListColumns({"District", "District", 65, 2}, {"Name", "Name", 145, 30}), "<del>", "district",
                       false) {
  Grid->Grid->SetNextFormControl(Grid->btnNew);
}

// District "00" is left out by the query, so it never shows up as a loaded row that could be
// changed or marked as deleted here.
void TQVInterSchoolsPanelForm::LoadRows() {
  AddListRows(*Grid,
              RequiredStorage().TViewIntermediateschools_ByCreateSQL(
                  "from View_IntermediateSchools WHERE IsDistrict <> " + TSysintermediateschoolDomain_AsSqlString("00") +
                  " Order by IsDistrict"),
              &TCustomViewIntermediateschool::GetIsdistrict, &TCustomViewIntermediateschool::GetIsdname);
}

void TQVInterSchoolsPanelForm::SaveRows() {
  TStorage& storage = RequiredStorage();
  SaveListRows(
      *Grid, [&](const std::string& code) { storage.IntermediateschoolsD(code); },
      [&](const std::string& code, const std::string& name, const std::string& comments) {
        storage.IntermediateschoolsIu(code, name, comments);
      });
}

// The closing true is ignoreCase, which the other two list pages pass as false.
TQVTIFAsPanelForm::TQVTIFAsPanelForm()
    : TQVListCodePanel("TQVTIFAsPanelForm", "TIFA Districts", "lvTIFAs",
                       ListColumns({"Code", "Code", 90, 5, true}, {"Description", "Description", 130, 30}),
                       "<DELETED>", "tifa code", true) {
  // The New button is set before the list here, while the other list pages set it after. Tab past
  // the last cell is sent to OK instead, in SetupAsPreferenceForm.
  Grid->Grid->SetPriorFormControl(Grid->btnNew);
}

void TQVTIFAsPanelForm::SetupAsPreferenceForm() {
  // Without a hosting dialog there is no OK button to go to, and the step is left out.
  if (TQorCategoryDetailForm* dialog = Dialog()) Grid->TabAfterLastCellTo(dialog->OkButton);
  TQVListCodePanel::SetupAsPreferenceForm();
}

void TQVTIFAsPanelForm::LoadRows() {
  AddListRows(*Grid, RequiredStorage().TViewTifas_ByCreateSQL("from View_TIFAs Order by TIFACode"),
              &TCustomViewTifa::GetTifacode, &TCustomViewTifa::GetDescription);
}

// Does not use SaveListRows, because a blanked code has to be handled here. With "T1" loaded and
// its cell emptied, "T1" is deleted if it is still found, and the row is not stored. A blank row
// without a stored key falls through to the skip test and is ignored.
void TQVTIFAsPanelForm::SaveRows() {
  TStorage& storage = RequiredStorage();
  for (const std::string& code : Grid->Keys.Deleted()) storage.TifasD(code);
  for (int row = 0; row < Grid->RowCount(); ++row) {
    const std::string code = Trim(Grid->Cell(row, 0));
    const std::string stored = Trim(Grid->Keys.StoredKey(row));
    if (code.empty() && !stored.empty()) {
      if (storage.TViewTifas_ByPK(stored) != nullptr) storage.TifasD(stored);
      continue;
    }
    if (!Grid->Keys.IsSkipped(code)) storage.TifasIu(code, Grid->Cell(row, 1), Grid->Cell(row, 2));
  }
}

// The two text pages get only a class name and a caption here; they have no grid to load or save.
TQVTaxControlPanelForm::TQVTaxControlPanelForm() : TQorTextPanelForm("TQVTaxControlPanelForm", "Tax Control", {}) {}

TQVTaxLevyPanelForm::TQVTaxLevyPanelForm() : TQorTextPanelForm("TQVTaxLevyPanelForm", "Tax Levy", {}) {}

bool TQVTaxLevyPanelForm::Permits() {
  // The same right that the grid pages ask for.
  return Permits_Setup();
}
