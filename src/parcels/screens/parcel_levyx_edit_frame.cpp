/*
 * Edits a parcel's LevyX rows in a grid with Add, Edit, Delete, Save and Cancel buttons.
 * DisplayData binds the grid to freshly read rules, StartEditing opens edit mode, and a save or
 * cancel runs through the host and ends in DisplayData again. The rows belong to storage, which
 * frees them on apply or cancel, so the grid is detached before either. A delete is the exception
 * to edit mode: it is stored at once. A red label warns when a row touches existing tax bills.
 */
#include "parcels/screens/parcel_levyx_edit_frame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/dictionary/domain_renderers.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/security/permits.h"
#include "ground/values/assertion_failed.h"
#include "ground/values/string_list.h"
#include "ground/values/text_basics.h"
#include "framework/rules/business_rule_errors.h"
#include "data/models/rows/parcels.h"
#include "parcels/screens/parcel_levyx_frame.h"
#include "parcels/screens/parcel_levyx_grid_model.h"
#include "framework/screens/grid_utils.h"
#include "ui/widgets/latin1_text.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "taxrules/rules/parcels/tbl_parcel.h"
#include "taxrules/rules/parcels/tbl_parcel_business_rules.h"
#include "taxrules/rules/parcels/tbl_parcel_levyx.h"

namespace {

QPushButton* FrameButton(QWidget* parent, const char* name, const char* caption) {
  auto* button = new QPushButton(QString::fromLatin1(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

}  // namespace

TVNSParcelLevyxEditFrame::TVNSParcelLevyxEditFrame(QWidget* parent) : TQORFrame(parent) {
  setObjectName(QStringLiteral("VNSParcelLevyxEditFrame"));
  btnAdd = FrameButton(this, "btnAdd", "&Add");
  btnEdit = FrameButton(this, "btnEdit", "Edi&t");
  btnDelete = FrameButton(this, "btnDelete", "&Delete");
  frameParcelLevyXs = new TVNSParcelLevyXframe(this);
  btnSave = FrameButton(this, "btnSave", "&Save");
  btnCancel = FrameButton(this, "btnCancel", "&Cancel");
  lbWarnAboutTaxBills = new QLabel(this);
  lbWarnAboutTaxBills->setObjectName(QStringLiteral("lbWarnAboutTaxBills"));
  lbWarnAboutTaxBills->setStyleSheet(QStringLiteral("color: red"));

  auto* top = new QHBoxLayout;
  top->addWidget(btnAdd);
  top->addWidget(btnEdit);
  top->addWidget(btnDelete);
  top->addStretch();
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(lbWarnAboutTaxBills, 1);
  bottom->addWidget(btnSave);
  bottom->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(top);
  layout->addWidget(frameParcelLevyXs, 1);
  layout->addLayout(bottom);
  setTabOrder(btnAdd, btnEdit);
  setTabOrder(btnEdit, btnDelete);
  setTabOrder(btnDelete, frameParcelLevyXs->cxgLevyxs);
  setTabOrder(frameParcelLevyXs->cxgLevyxs, btnSave);
  setTabOrder(btnSave, btnCancel);

  // Wraps each handler so that what it throws ends in RunHandlingErrors instead of passing through
  // Qt's signal delivery. Handlers can therefore rethrow freely.
  auto run = [this](void (TVNSParcelLevyxEditFrame::*handler)()) {
    return [this, handler] { RunHandlingErrors([this, handler] { (this->*handler)(); }); };
  };
  connect(btnAdd, &QPushButton::clicked, this, run(&TVNSParcelLevyxEditFrame::btnAddClick));
  connect(btnEdit, &QPushButton::clicked, this, run(&TVNSParcelLevyxEditFrame::btnEditClick));
  connect(btnDelete, &QPushButton::clicked, this, run(&TVNSParcelLevyxEditFrame::btnDeleteClick));
  connect(btnSave, &QPushButton::clicked, this, run(&TVNSParcelLevyxEditFrame::btnSaveClick));
  connect(btnCancel, &QPushButton::clicked, this, run(&TVNSParcelLevyxEditFrame::btnCancelClick));
  // The parcel screen refuses a duplicate code as it is entered; the dialog
  // leaves it to the rules' check at saving.
  frameParcelLevyXs->GridModel()->OnCodeChanging = [this](std::string& code, int row) {
    frameParcelLevyXs->CheckForDuplicateForCode(code, row);
  };
  // A typed code or year shows at once whether it touches existing bills.
  connect(frameParcelLevyXs->GridModel(), &QAbstractItemModel::dataChanged, this,
          [this](const QModelIndex& topLeft) {
            if (FEditing) ShowWarningFor(topLeft.row());
          });
  // No parcel is bound yet, so all five buttons start disabled.
  EnableControls(false);
}

TVNSParcelLevyxEditFrame::~TVNSParcelLevyxEditFrame() { Unbind(); }

// The grid lets go of the rows and the rules before ReleaseParcel destroys them; the other order
// would leave it pointing at freed objects.
void TVNSParcelLevyxEditFrame::Unbind() {
  frameParcelLevyXs->DetachRows();
  frameParcelLevyXs->SetBusinessRules(nullptr);
  ReleaseParcel();
}

void TVNSParcelLevyxEditFrame::LoadComboBoxes() { frameParcelLevyXs->LoadComboBoxes(); }

void TVNSParcelLevyxEditFrame::DisplayData(const std::string& parcelNbr) {
  Unbind();
  // Must come before ReadParcel, which overwrites the stored number. Reloading the same parcel
  // keeps the warning, so it can still be read after a save.
  if (parcelNbr != ParcelNbr()) lbWarnAboutTaxBills->clear();
  ReadParcel(parcelNbr);
  frameParcelLevyXs->BindRows(Rules());
  // Comes after BindRows because the Edit and Delete buttons depend on the row count.
  EndEditing();
  QTableView* grid = frameParcelLevyXs->cxgLevyxs;
  grid->setCurrentIndex(frameParcelLevyXs->GridModel()->index(0, TVNSParcelLevyXGridModel::colCode));
}

// Add needs a bound parcel but no rows: on an empty list Add is enabled while Edit and Delete are
// not.
void TVNSParcelLevyxEditFrame::EnableControls(bool editing) {
  FEditing = editing;
  frameParcelLevyXs->SetEditMode(editing);
  const bool rights = Permits_ParcelEdits();
  const bool rows = frameParcelLevyXs->GridModel()->RecordCount() > 0;
  btnAdd->setEnabled(rights && !editing && Rules());
  btnEdit->setEnabled(rights && !editing && rows);
  btnDelete->setEnabled(rights && !editing && rows);
  btnSave->setEnabled(editing);
  btnCancel->setEnabled(editing);
}

// Returns silently when editing is not allowed or already on, so callers test FEditing afterwards.
// The flag is set before the callbacks run, so a host that calls back into here returns at once.
void TVNSParcelLevyxEditFrame::StartEditing() {
  if (!Permits_ParcelEdits() || !Rules() || FEditing) return;
  EnableControls(true);
  if (OnEditStarting) OnEditStarting();
  if (OnEditingChanged) OnEditingChanged(true);
  frameParcelLevyXs->cxgLevyxs->setFocus();
}

// DisplayData calls this on each load; the host is told only if editing was really on.
void TVNSParcelLevyxEditFrame::EndEditing() {
  const bool wasEditing = FEditing;
  EnableControls(false);
  if (wasEditing && OnEditingChanged) OnEditingChanged(false);
}

void TVNSParcelLevyxEditFrame::btnAddClick() {
  StartEditing();
  // Without the edit right FEditing stays false and no row is added.
  if (FEditing) frameParcelLevyXs->AppendRecord();
}

void TVNSParcelLevyxEditFrame::btnEditClick() {
  StartEditing();
  if (!FEditing || frameParcelLevyXs->GridModel()->RecordCount() == 0) return;
  // Editing opens on the code cell of the first row.
  frameParcelLevyXs->cxgLevyxs->setCurrentIndex(
      frameParcelLevyXs->GridModel()->index(0, TVNSParcelLevyXGridModel::colCode));
  frameParcelLevyXs->EditRecord();
}

// Needs a code and a start year of at least 1 before it looks for bills. A row without bills
// leaves the label alone, so when ApplyUpdates checks three rows and only the second has bills,
// that warning survives; with several, the last one shows.
void TVNSParcelLevyxEditFrame::ShowWarningFor(int row) {
  const auto* levyX = dynamic_cast<const TTblParcelLevyX*>(frameParcelLevyXs->GridModel()->Item(row));
  if (levyX == nullptr || Trim(levyX->GetLevyxcode()).empty() || levyX->GetStarttaxyear() < 1) return;
  int count = 0;
  std::string periods;
  TTblParcelLevyXBusinessRules::AnyLevyXTaxBills(levyX->GetStarttaxyear(), levyX->GetLevyxvar(), ParcelNbr(),
                                                 levyX->GetLevyxcode(), count, periods);
  if (count > 0)
    lbWarnAboutTaxBills->setText(
        QStringLiteral("Warning: Tax Bills for %1\nMay need Exemption corrections.").arg(ToQString(periods)));
}

void TVNSParcelLevyxEditFrame::CheckRow(int row) {
  auto* levyX = dynamic_cast<TTblParcelLevyX*>(frameParcelLevyXs->GridModel()->Item(row));
  if (levyX == nullptr) return;
  // The rules are made for this one check; any error they collect becomes an EValidationException,
  // which btnSaveClick treats apart from other failures.
  TTblParcelLevyXBusinessRules rules(levyX);
  rules.ValidateFromValues(levyX->GetLevyxcode(), levyX->GetStarttaxyear(), levyX->GetLevyxvar());
  if (!rules.GetValidateErrors().IsEmpty()) throw EValidationException(rules.GetValidateErrors().Text());
  ShowWarningFor(row);
}

void TVNSParcelLevyxEditFrame::ApplyUpdates() {
  // Brings the value still open in a cell editor into its row, so that the checks below see it.
  frameParcelLevyXs->PostEdit();
  // Blank rows are removed from the last to the first, so a removal does not shift rows still to
  // be visited: with blanks at 1 and 2, row 2 goes first and row 1 keeps its index.
  TVNSParcelLevyXGridModel& model = *frameParcelLevyXs->GridModel();
  // A row left without a code stores nothing.
  for (int row = model.RecordCount() - 1; row >= 0; --row)
    if (model.IsBlankNewRecord(row)) model.RemoveRecord(row);
  // All rows are checked before anything is detached or stored, so a failed check leaves the grid
  // bound and the typed rows in place.
  for (int row = 0; row < model.RecordCount(); ++row) CheckRow(row);
  frameParcelLevyXs->DetachRows();
  Storage()->ApplyUpdates();
}

// Detaches first for the same reason as ApplyUpdates: the storage call frees the rows.
void TVNSParcelLevyxEditFrame::CancelUpdates() {
  frameParcelLevyXs->DetachRows();
  Storage()->CancelUpdates();
}

void TVNSParcelLevyxEditFrame::btnSaveClick() {
  if (!FEditing) return;
  try {
    SaveThroughHost();
  } catch (const EValidationException&) {
    // The typed rows stay for the clerk to mend.
    throw;
  } catch (...) {
    // A save the database refuses leaves nothing half stored.
    btnCancelClick();
    // The cancel above has already reloaded the stored rows; the original error goes on to be
    // reported.
    throw;
  }
  // The apply has freed the old rows, so the grid is bound to newly read ones, which also ends
  // editing.
  DisplayData(ParcelNbr());
}

void TVNSParcelLevyxEditFrame::btnCancelClick() {
  if (!FEditing) return;
  // Cleared here because DisplayData keeps the warning when the parcel stays the same.
  lbWarnAboutTaxBills->clear();
  CancelThroughHost();
  DisplayData(ParcelNbr());
}

void TVNSParcelLevyxEditFrame::btnDeleteClick() {
  if (FEditing || !Permits_ParcelEdits() || !Rules()) return;
  if (!ConfirmDelete()) return;
  TVNSParcelLevyXGridModel& model = *frameParcelLevyXs->GridModel();
  const int row = frameParcelLevyXs->cxgLevyxs->currentIndex().row();
  // With no current cell the row is -1, and nothing is deleted.
  if (row < 0 || row >= model.RecordCount()) return;
  if (OnChanging) OnChanging();
  try {
    model.RemoveRecord(row);
    frameParcelLevyXs->DetachRows();
    Storage()->ApplyUpdates();
  } catch (...) {
    // Calls the page's own cancel, not the host's, because a delete runs outside edit mode.
    CancelUpdates();
    DisplayData(ParcelNbr());
    throw;
  }
  DisplayData(ParcelNbr());
  // Reached only once the delete is stored and the grid shows the new rows.
  if (OnChanged) OnChanged();
}
