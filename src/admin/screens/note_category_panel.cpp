/*
 * Edits the note categories in a grid built on TQVBandedCodePanel. LoadRows fills the grid from
 * storage and records each loaded code in Keys; SaveRows sends the deletions Keys has gathered and
 * then the rows that StoredRows names. The column enumerators index the cells in both directions,
 * so loading, saving and the column list must agree.
 */
#include "admin/screens/note_category_panel.h"

#include <QBoxLayout>
#include <QPushButton>

#include "admin/screens/panel_helpers.h"
#include "ground/values/text_basics.h"
#include "data/models/prefixed_tables/qv_notecategories.h"
#include "ui/widgets/forms/form_classes.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "taxrules/rules/lookups/lookup_loader_support.h"

namespace {

const TFormClassRegistration NoteCategoriesRegistration =
    PanelRegistration<TJXNoteCategoriesPanelForm>("TJXNoteCategoriesPanelForm");

}  // namespace

// The columns stand in the order of the enum colCode to colTaxYearRequired; a column moved here
// without its enumerator would put values into the wrong fields.
TJXNoteCategoriesPanelForm::TJXNoteCategoriesPanelForm()
    : TQVBandedCodePanel("TJXNoteCategoriesPanelForm", "Note Categories", "cxgvNoteCategories",
                         {{"cxgvCode", "Code", 70, 8, true},
                          {"cxgvDescription", "Description", 150, 30},
                          {"cxgvComments", "Comments", 150, 256},
                          {"cxgvTaxYearRequired", "Year Req'd", 60, 0, false, TCodeGridColumn::ckCheck}},
                         "<DEL>", "code") {
  // The grid owns the button. It goes in at count() - 1, just before the row's last item: with
  // three items it takes index 2 and the old last one moves to 3.
  btnNew = new QPushButton(tr("&New"), Grid);
  btnNew->setObjectName("btnNew");
  // Beside Delete, under the grid.
  if (auto* buttons = Grid->findChild<QHBoxLayout*>()) buttons->insertWidget(buttons->count() - 1, btnNew);
  connect(btnNew, &QPushButton::clicked, this, [this] { btnNewClick(); });
}

void TJXNoteCategoriesPanelForm::SetupAsPreferenceForm() {
  TQVBandedCodePanel::SetupAsPreferenceForm();
  TabToOkButton();
}

// AppendRow gives the index of the new row, whose code cell then takes the focus. A grid that is
// not editable gets no row.
void TJXNoteCategoriesPanelForm::btnNewClick() {
  if (Grid->Editable()) Grid->FocusCell(Grid->AppendRow(), colCode);
}

void TJXNoteCategoriesPanelForm::LoadRows() {
  TQvNotecategories* rows = RequiredStorage().TQvNotecategories_ByCreateSQL("from QV_NoteCategories Order by NoteCategory");
  for (int i = 0; i < rows->Count(); ++i) {
    const TCustomQvNotecategory& row = *rows->GetItem(i);
    // The code is recorded as loaded so that a later deletion of the row can be told to storage by
    // SaveRows.
    Keys.AddLoaded(row.GetNotecategory());
    const int r = Grid->AppendRow();
    Grid->SetCell(r, colCode, row.GetNotecategory());
    Grid->SetCell(r, colDescription, row.GetDescription());
    Grid->SetCell(r, colComments, row.GetComments());
    Grid->SetCell(r, colTaxYearRequired, row.GetYearrequiredyn());
  }
}

void TJXNoteCategoriesPanelForm::SaveRows() {
  TStorage& storage = RequiredStorage();
  // Deletions go first: a code deleted and then entered again would otherwise be removed just
  // after it was saved.
  for (const std::string& code : Keys.Deleted()) storage.NotecategoriesD(code);
  for (int row : StoredRows())
    storage.NotecategoriesIu(Trim(Grid->Cell(row, colCode)), Grid->Cell(row, colDescription),
                             Grid->Cell(row, colComments), Grid->Cell(row, colTaxYearRequired));
}
