/*
 * Holds the life cycle shared by the code-table pages: load once, edit in a grid, save as one
 * piece of work. The first SetupAsPreferenceForm calls Load, which has the page's LoadRows fill
 * the grid; later showings keep the rows and edits. ApplyUpdates posts the open cell and runs the
 * page's SaveRows inside ApplyCodeTableWork. One base drives a banded grid and keeps the keys
 * itself, while a template does the same for a list grid that holds its own keys. FLoaded keeps a
 * page that was never set up from being saved.
 */
#include "admin/screens/code_table_panel.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "admin/screens/panel_helpers.h"
#include "framework/rules/business_rule_errors.h"
#include "framework/screens/control_routines.h"
#include "framework/screens/exception_handlers.h"

#include "admin/rules/code_table_rules.h"
#include "ui/controls/edit_grid_editors.h"
#include "ui/controls/edit_grid_list_view.h"
#include "ui/controls/edit_grid_panel.h"
#include "ui/controls/edit_mode_setter.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/security/permits.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "data/storage/work_guards.h"
#include "taxrules/rules/lookups/lookup_loader_support.h"

bool ConfirmCodeTableDelete() {
  return MsgDlg(CodeTableDeleteWarning, mtInformation, TMsgDlgButtons{mbYes, mbNo}, 0) == mrYes;
}

// The inner block ends the work before the storage's pending changes are written. If save raises,
// both Apply and ApplyUpdates are passed over.
void ApplyCodeTableWork(bool clearModels, const std::function<void()>& save) {
  TStorage& storage = RequiredStorage();
  {
    TProcedureWork work(storage, clearModels);
    save();
    work.Apply();
  }
  storage.ApplyUpdates();
}

void CancelHostDialog(TQorCategoryDetailPanelForm& panel) {
  if (TQorCategoryDetailForm* dialog = panel.Dialog()) dialog->EscapeClose();
}

TQVCategoryDetailPanelForm::TQVCategoryDetailPanelForm()
    : FEditModeSetter(std::make_unique<TQorSetControlEditMode>()) {}

// Defined here, where TQorSetControlEditMode is complete. The header only declares that class, and
// the unique_ptr needs the full type to delete it.
TQVCategoryDetailPanelForm::~TQVCategoryDetailPanelForm() = default;

bool TQVCategoryDetailPanelForm::Permits() {
  return Permits_Setup();
}

void TQVCategoryDetailPanelForm::SetupAsPreferenceForm() {
  ControlColors()->SetStandardColors(this);
}

// Despite its name it moves the focus itself. The search runs only to the right: from column 1 of
// 4 editors it tries 2 and then 3, and it does not wrap to the start.
bool TQVCategoryDetailPanelForm::CanSetFocusToNextGridControl(TQORTestGridListViewv3* grid) const {
  if (grid == nullptr || qobject_cast<TQORTestEditGridComboBoxv3*>(QApplication::focusWidget()) == nullptr)
    return false;
  TQORTestEditGridComponentPanelv3* panel = grid->ComponentPanel();
  for (int column = panel->GetCurrentColumnNbr() + 1; column < panel->EditorCount(); ++column) {
    QWidget* editor = panel->Column(column);
    if (!TQORTestEditGridComponentPanelv3::CanTakeFocus(editor)) continue;
    panel->FocusControl(editor);
    return true;
  }
  return false;
}

void LayOutCodePage(QWidget* page, const char* caption, QWidget* grid) {
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(NewPanelCaption(page, caption));
  layout->addWidget(grid, 1);
}

void TQVBandedCodePanel::Handled(const std::function<void()>& handler) {
  RunHandlingErrors(handler);
}

TQVBandedCodePanel::TQVBandedCodePanel(const char* className, const char* caption, const char* viewName,
                                       std::vector<TCodeGridColumn> columns, const char* marker,
                                       const char* duplicateNoun)
    : Keys(marker), FDuplicateMessage(*duplicateNoun ? CodeTableDuplicateMessage(duplicateNoun) : std::string()) {
  setObjectName(className);
  Grid = new TQVCodeBandedGrid(this, viewName, std::move(columns));
  LayOutCodePage(this, caption, Grid);
  Grid->Utils().OnEscape = [this](TQorDevExGridUtils&) { CancelHostDialog(*this); };
  Grid->OnDelete = [this] { Handled([this] { btnDeleteClick(); }); };
  // CheckDuplicateCode raises from inside this grid event, so the call goes through Handled to
  // keep the exception from travelling out through the event code.
  Grid->OnFocusedItemChanged = [this](int row) { Handled([this, row] { FocusedItemChanged(row); }); };
}

void TQVBandedCodePanel::SetupAsPreferenceForm() {
  if (!FLoaded) {
    FLoaded = true;
    Load();
  }
  TQVCategoryDetailPanelForm::SetupAsPreferenceForm();
}

void TQVBandedCodePanel::Load() {
  // Keys and rows are matched by position, so both are emptied together before loading.
  Keys.Clear();
  Grid->Clear();
  if (!TaxDatabaseOpen()) {
    Grid->SetEditMode(false);
    return;
  }
  LoadRows();
  Grid->SetEditMode(true);
  // Comes last, so that the rows just filled in do not count as unsaved changes.
  Grid->MarkUnmodified();
}

bool TQVBandedCodePanel::HasUnsavedChanges() const {
  return FLoaded && Grid->Editable() && Grid->Modified();
}

void TQVBandedCodePanel::ApplyUpdates() {
  if (!FLoaded || !TaxDatabaseOpen() || !Grid->Editable()) return;
  // Finishes the cell still being edited, so its text is in the grid when SaveRows reads it.
  Grid->PostEdit();
  ApplyRows();
}

void TQVBandedCodePanel::ApplyRows() {
  ApplyCodeTableWork(ClearsModelHeap(), [this] { SaveRows(); });
}

// Deletes nothing in the database yet. The key is kept for SaveRows, and the row stays in the grid
// under the marker until then.
void TQVBandedCodePanel::btnDeleteClick() {
  if (!ConfirmCodeTableDelete()) return;
  const int row = Grid->FocusedRow();
  if (row < 0) return;
  Grid->PostEdit();
  // The key must be read before the marker is written: by default it sits in column 0, the very
  // cell that is overwritten next.
  Keys.KeepDeleted(Grid->Cell(row, DeletedKeyColumn()), false);
  Grid->SetCell(row, 0, Keys.Marker());
}

void TQVBandedCodePanel::FocusedItemChanged(int row) {
  CheckDuplicateCode(row);
}

void TQVBandedCodePanel::CheckDuplicateCode(int row) {
  if (FDuplicateMessage.empty()) return;
  const std::string code = Grid->Cell(row, 0);
  // Blank codes and the marker are passed over, so several deleted rows do not count as duplicates
  // of each other.
  if (Keys.IsSkipped(code) || Grid->Utils().IsValidInGrid(code, 0, row) < 0) return;
  // The cell is emptied before the error is raised, so the next check of this row finds a blank
  // code and passes.
  Grid->SetCell(row, 0, "");
  Grid->FocusCell(row, 0);
  throw EVNSBRException(FDuplicateMessage);
}

// Gives row numbers, not codes: for "A", the marker, a blank and "B" the result is 0 and 3.
std::vector<int> TQVBandedCodePanel::StoredRows() const {
  std::vector<int> rows;
  for (int row = 0; row < Grid->RowCount(); ++row)
    if (!Keys.IsSkipped(Grid->Cell(row, 0))) rows.push_back(row);
  return rows;
}

// Does nothing without a hosting dialog. The buttons are taken from the first horizontal layout
// found under the grid; items there that are not push buttons are passed over.
void TQVBandedCodePanel::TabToOkButton() {
  TQorCategoryDetailForm* dialog = Dialog();
  if (dialog == nullptr) return;
  Grid->Utils().FocusButton = dialog->OkButton;
  // Tab from a blank last row goes past the grid's buttons to OK: they come
  // before the grid in the Tab order, so that Tab still reaches them.
  if (auto* buttons = Grid->findChild<QHBoxLayout*>())
    for (int i = 0; i < buttons->count(); ++i)
      if (auto* button = qobject_cast<QPushButton*>(buttons->itemAt(i)->widget())) TabStopBefore(button, Grid);
}

template <class TBase>
TQVListCodePanel<TBase>::TQVListCodePanel(const char* className, const char* caption, const char* gridName,
                                          std::vector<TCodeGridColumn> columns, const char* marker,
                                          const char* duplicateNoun, bool ignoreCase) {
  // The base depends on TBase, so its members are found only through this.
  this->setObjectName(className);
  Grid = new TQVCodeListGrid(this, gridName, std::move(columns), marker, duplicateNoun, ignoreCase);
  LayOutCodePage(this, caption, Grid);
}

template <class TBase>
bool TQVListCodePanel<TBase>::Permits() {
  return Permits_Setup();
}

template <class TBase>
void TQVListCodePanel<TBase>::SetupAsPreferenceForm() {
  if (!FLoaded) {
    FLoaded = true;
    Load();
  }
  TBase::SetupAsPreferenceForm();
  Grid->ShowRows();
}

template <class TBase>
void TQVListCodePanel<TBase>::Load() {
  Grid->StartLoading();
  // Asked once, so that reading the rows and finishing the load go by the same answer.
  const bool databaseOpen = TaxDatabaseOpen();
  if (databaseOpen) LoadRows();
  Grid->FinishLoading(databaseOpen);
}

template <class TBase>
void TQVListCodePanel<TBase>::ApplyUpdates() {
  if (!FLoaded || !TaxDatabaseOpen() || Grid->ReadOnly()) return;
  Grid->PostEdit();
  ApplyCodeTableWork(false, [this] { SaveRows(); });
}

// The template's bodies stand in this source file, so each base a page uses must be instantiated
// here or the program will not link.
template class TQVListCodePanel<TQVCategoryDetailPanelForm>;
template class TQVListCodePanel<TQorCategoryDetailPanelForm>;
