/*
 * Edits two code tables in grids: the districts of tracking type "P" and the levy exemptions.
 * LoadRows copies the table into the grid and records its codes in Keys, ValidateUpdates refuses
 * incomplete rows, and SaveRows deletes the codes Keys lists as deleted before it writes the
 * grid's rows. Validation has to come before saving, because SaveRows can pass over an incomplete
 * row without a message. The panels meet in the district table: an exemption also gets a district
 * row of type "L", which the first panel's query leaves out.
 */
#include "admin/screens/district_code_panels.h"

#include "admin/screens/panel_helpers.h"
#include "data/dictionary/domain_renderers.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "ground/values/string_list.h"
#include "ground/values/text_basics.h"
#include "data/models/rows/levyxcodemethods.h"
#include "data/models/views/view_districtcodes.h"
#include "data/models/views/view_levyxcodes.h"
#include "ui/widgets/forms/form_classes.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "taxrules/rules/lookups/lookup_loader_support.h"
#include "taxrules/rules/lookups/lookup_loaders.h"

namespace {

const TFormClassRegistration DistrictCodePanelRegistrations[] = {
    PanelRegistration<TQVDistrictCodesPanelForm>("TQVDistrictCodesPanelForm"),
    PanelRegistration<TVNSRenZoneCodesPanelForm>("TVNSRenZoneCodesPanelForm"),
};

void RefuseRow(const std::string& message) {
  MsgDlg(message, mtError, TMsgDlgButtons{mbOK}, 0);
}

}  // namespace

// The column list must keep the order of the header's enum, since cells are reached by that index.
// The hidden columns hold the tracking type and the code as loaded.
TQVDistrictCodesPanelForm::TQVDistrictCodesPanelForm()
    : TQVBandedCodePanel("TQVDistrictCodesPanelForm", "District Codes", "cxgvDistricts",
                         {{"cxgvCode", "Code", 50, 5, true},
                          {"cxgvTrackingType", "Type", 0, 1, false, TCodeGridColumn::ckHidden},
                          {"cxgvDescription", "Description", 130, 30},
                          {"cxgvUseMultiplier", "Use Multiplier", 40, 0, false, TCodeGridColumn::ckCheck},
                          {"cxgvComments", "Comments", 75, 10, true},
                          {"cxgvOrigCode", "", 0, 5, false, TCodeGridColumn::ckHidden}},
                         "<DEL>", "code") {
  Grid->OnFocusedRecordChanged = [this](int row) { Handled([this, row] { CheckDuplicateCode(row); }); };
  Grid->SetDeleteNeedsRow();
}

// The code goes into two cells: the visible one can be typed over, while the hidden colOrigCode
// keeps the key the row has in the table. SaveRows compares the two to spot a rename.
void TQVDistrictCodesPanelForm::LoadRows() {
  TViewDistrictcodes* rows = RequiredStorage().TViewDistrictcodes_ByCreateSQL(
      "from View_DistrictCodes where View_DistrictCodes.trackingtype = 'P' Order by DistrictCode");
  for (int i = 0; i < rows->Count(); ++i) {
    const TCustomViewDistrictcode& row = *rows->GetItem(i);
    Keys.AddLoaded(row.GetDistrictcode());
    const int r = Grid->AppendRow();
    Grid->SetCell(r, colCode, row.GetDistrictcode());
    Grid->SetCell(r, colTrackingType, row.GetTrackingtype());
    Grid->SetCell(r, colDescription, row.GetDescription());
    Grid->SetCell(r, colUseMultiplier, row.GetCanusemultiplieryn());
    Grid->SetCell(r, colComments, row.GetComments());
    Grid->SetCell(r, colOrigCode, row.GetDistrictcode());
  }
}

bool TQVDistrictCodesPanelForm::ValidateUpdates() {
  // Brings the cell still being edited into the grid, so that the loop judges the new text and not
  // the old.
  Grid->PostEdit();
  for (int row = 0; row < Grid->RowCount(); ++row) {
    const std::string code = Grid->Cell(row, colCode);
    // A stored code emptied is refused rather than renamed to nothing.
    const bool emptiedStored = Trim(code).empty() && !Trim(Grid->Cell(row, colOrigCode)).empty();
    if (emptiedStored || (!Keys.IsSkipped(code) && Trim(Grid->Cell(row, colDescription)).empty())) {
      RefuseRow("All rows must have both a code and a description.");
      return false;
    }
  }
  return true;
}

void TQVDistrictCodesPanelForm::SaveRows() {
  TStorage& storage = RequiredStorage();
  // Deletes run first, so a code that was deleted and then typed into another row ends up stored;
  // the other order would remove it again.
  for (const std::string& code : Keys.Deleted()) storage.DistrictcodesD(code);
  for (int row = 0; row < Grid->RowCount(); ++row) {
    const std::string code = Grid->Cell(row, colCode);
    if (Trim(code) == Keys.Marker()) continue;
    const std::string original = Grid->Cell(row, colOrigCode);
    const std::string description = Grid->Cell(row, colDescription);
    const std::string multiplier = Grid->Cell(row, colUseMultiplier);
    const std::string comments = Grid->Cell(row, colComments);
    // A code loaded as "A10" and typed over as "B10" takes the first branch, which passes both
    // codes so that the stored district is renamed. An unchanged or new code takes the second and
    // is written with type "P", so LoadRows finds it next time. A blank spare row matches neither
    // and is left alone.
    if (!Trim(original).empty() && original != code)
      storage.DistrictcodesUWithcode(original, code, description, multiplier, comments);
    else if (!Trim(code).empty() && !Trim(description).empty())
      storage.DistrictcodesIu(code, "P", description, multiplier, comments);
  }
}

TVNSRenZoneCodesPanelForm::TVNSRenZoneCodesPanelForm()
    : TQVBandedCodePanel("TVNSRenZoneCodesPanelForm", "Levy Exemptions", "cxgvRenZones",
                         {{"cxgvCode", "Levy Ex CD", 70, 5, true},
                          {"cxgvExemptCode", "Exemption Method", 90, 5, true, TCodeGridColumn::ckCombo},
                          {"cxgvDescription", "Description", 175, 30},
                          {"cxgvDefaultStartYear", "IPV Default Start Year", 65, 4, false, TCodeGridColumn::ckYear},
                          {"cxgvDefaultEndYear", "IPV Default Final Year", 75, 4, false, TCodeGridColumn::ckYear}},
                         "<DEL>", "") {
  Grid->SetDeleteNeedsRow();
  Grid->ShowCancel();
}

void TVNSRenZoneCodesPanelForm::SetupAsPreferenceForm() {
  TQVBandedCodePanel::SetupAsPreferenceForm();
  TStringList codes;
  LoadAllLevyXMethods(nullptr, nullptr, &codes);
  std::vector<std::string> items;
  for (int i = 0; i < codes.Count(); ++i) items.push_back(codes[i]);
  Grid->SetComboItems(colMethod, items);
}

void TVNSRenZoneCodesPanelForm::LoadRows() {
  TViewLevyxcodes* rows = RequiredStorage().TViewLevyxcodes_ByCreateSQL("from View_LevyxCodes Order by LevyxCode");
  for (int i = 0; i < rows->Count(); ++i) {
    const TCustomViewLevyxcode& row = *rows->GetItem(i);
    Keys.AddLoaded(row.GetLevyxcode());
    const int r = Grid->AppendRow();
    Grid->SetCell(r, colCode, row.GetLevyxcode());
    Grid->SetCell(r, colMethod, row.GetLevyxmethod());
    Grid->SetCell(r, colDescription, row.GetLevyxname());
    Grid->SetCell(r, colStartYear, std::to_string(row.GetDefaultstarttaxyear()));
    // The final year is kept in the field named levyxvardefault. A year of 0 appears as "0", which
    // ValidateUpdates treats as not given.
    Grid->SetCell(r, colEndYear, std::to_string(row.GetLevyxvardefault()));
  }
}

// The domain renderer turns the method into an SQL literal for the condition. A flag other than
// "Y" counts as no. A call runs a query, and validation makes one for each row that gets as far as
// the year checks.
bool TVNSRenZoneCodesPanelForm::IsEndYearRequired(const std::string& method) {
  TLevyxcodemethods* rows = RequiredStorage().TLevyxcodemethods_ByCreateFirstPage(
      LoaderEveryRow, "LEvyXCodeMethod = " + TSysdistrictcodeDomain_AsSqlString(method), "");
  return rows->Count() > 0 && rows->GetItem(0)->GetEndyearisrequiredyn() == "Y";
}

// Unlike the district panel, this one goes on after a refusal, so one pass can show several
// messages: a row with a description but neither method nor start year gives at least two. A row
// without a description skips its year checks. With the database closed or the grid not editable,
// it passes at once.
bool TVNSRenZoneCodesPanelForm::ValidateUpdates() {
  if (!TaxDatabaseOpen() || !Grid->Editable()) return true;
  Grid->PostEdit();
  bool valid = true;
  auto refuse = [&valid](const std::string& message) {
    RefuseRow(message);
    valid = false;
  };
  for (int row = 0; row < Grid->RowCount(); ++row) {
    const std::string code = Grid->Cell(row, colCode);
    if (Keys.IsSkipped(code)) continue;
    const std::string method = Trim(Grid->Cell(row, colMethod));
    if (method.empty()) refuse("Please provide an Exemption Method for " + code);
    if (Trim(Grid->Cell(row, colDescription)).empty()) {
      refuse("Please provide a Description for " + code);
      continue;
    }
    if (CellInteger(Grid->Cell(row, colStartYear)) == 0) refuse("Please provide a Starting Year for " + code);
    if (IsEndYearRequired(method) && CellInteger(Grid->Cell(row, colEndYear)) == 0)
      refuse("Please provide a Default Final Year for " + code);
  }
  return valid;
}

void TVNSRenZoneCodesPanelForm::SaveRows() {
  TStorage& storage = RequiredStorage();
  // A deleted exemption takes the district row of the same code with it.
  for (const std::string& code : Keys.Deleted()) {
    storage.RenzonecodesD(code);
    storage.DistrictcodesD(code);
  }
  for (int row = 0; row < Grid->RowCount(); ++row) {
    const std::string code = Grid->Cell(row, colCode);
    const std::string description = Grid->Cell(row, colDescription);
    if (Keys.IsSkipped(code) || Trim(description).empty()) continue;
    // Mind the argument order: the final year comes before the "I", the start year after it.
    storage.LevyxcodesIu(code, description, CellInteger(Grid->Cell(row, colEndYear)), "I",
                         CellInteger(Grid->Cell(row, colStartYear)), "", Grid->Cell(row, colMethod));
    // The district row is added only if the code has none; an existing one stays as it is,
    // description included. The tracking type "L" is the last argument here, but the second in
    // DistrictcodesIu.
    if (storage.TViewDistrictcodes_ByPK(code) == nullptr) storage.DistrictcodesI(code, description, "N", "", "L");
  }
}
