/*
 * Shows a parcel's levy exemptions in a grid that edits in place, with a row of small command
 * buttons below it. The grid model holds the rows and the delegate makes the cell editors; this
 * class steers both. Commands find the open editor through the grid's current cell and commit or
 * drop it by emitting the delegate's own signals, so the view handles them as if the clerk had
 * left the cell. The owner binds rules with BindRows and calls DetachRows before the bound rows
 * are freed.
 */
#include "parcels/screens/parcel_levyx_frame.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/controls/edit_mode_setter.h"
#include "ground/values/text_basics.h"
#include "framework/rules/business_rule_errors.h"
#include "parcels/screens/parcel_levyx_grid_delegate.h"
#include "parcels/screens/parcel_levyx_grid_model.h"
#include "framework/screens/enabler.h"
#include "framework/screens/grid_utils.h"
#include "ui/widgets/latin1_text.h"
#include "taxrules/rules/lookups/lookup_loaders.h"
#include "taxrules/rules/parcels/tbl_parcel_business_rules.h"
#include "taxrules/rules/parcels/tbl_parcel_levyx.h"

namespace {

// The button puts itself into the parent's layout, so the parent must already have one. Without
// NoFocus a click would take the focus from the open cell editor, which commits on losing it,
// before Cancel or Delete could drop the typed text.
QToolButton* LevyXNavigatorButton(QWidget* parent, const char* name, const QString& text, const QString& hint) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setText(text);
  button->setToolTip(hint);
  button->setFocusPolicy(Qt::NoFocus);
  button->setMinimumWidth(24);
  parent->layout()->addWidget(button);
  return button;
}

}  // namespace

TVNSParcelLevyXframe::TVNSParcelLevyXframe(QWidget* parent) : TQORUIFrame(parent) {
  setObjectName(QStringLiteral("VNSParcelLevyXframe"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);

  cxgLevyxs = new TQorBandedTableView(this);
  cxgLevyxs->setObjectName(QStringLiteral("cxgLevyxs"));
  cxgLevyxs->setProperty("columnNames", QStringList{"cxgcLevyxs_Levyxcode", "cxgcLevyxs_Starttaxyear",
                                                    "cxgcLevyxs_FinalTaxYear", "cxgcLevyxs_Levyxname"});
  cxgLevyxs->AlwaysShowEditor = true;
  cxgLevyxs->ImmediateEditor = true;
  cxgLevyxs->Appending = true;
  cxgLevyxs->Inserting = true;
  cxgLevyxs->Deleting = true;
  cxgLevyxs->NewItemRowVisible = true;
  cxgLevyxs->SetEditing(true);
  cxgLevyxs->setSortingEnabled(false);
  cxgLevyxs->setTabKeyNavigation(true);
  cxgLevyxs->setSelectionMode(QAbstractItemView::SingleSelection);
  cxgLevyxs->verticalHeader()->hide();
  cxgLevyxs->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  cxgLevyxs->horizontalHeader()->setSectionsClickable(false);
  cxgLevyxs->horizontalHeader()->setMinimumSectionSize(44);
  cxgLevyxs->setMinimumWidth(65 + 45 + 44 + 125 + 4);
  layout->addWidget(cxgLevyxs, 1);

  // The model keeps a plain pointer to these rows and does not own them, so they are made first
  // and held by the frame.
  FPrototypeRows = std::make_unique<TTblParcelLevyxs>();
  FModel = new TVNSParcelLevyXGridModel(cxgLevyxs, FPrototypeRows.get(), QString::fromLatin1(NewItemRowText));
  FModel->setParent(this);
  cxgLevyxs->setModel(FModel);
  FDelegate = new TVNSParcelLevyXGridDelegate(this);
  cxgLevyxs->setItemDelegate(FDelegate);
  // Connected after setModel, so the view has already handled the change in rows when the span is
  // set anew.
  connect(FModel, &QAbstractItemModel::modelReset, this, [this] { SpanNewItemRow(); });
  connect(FModel, &QAbstractItemModel::rowsInserted, this, [this] { SpanNewItemRow(); });
  connect(FModel, &QAbstractItemModel::rowsRemoved, this, [this] { SpanNewItemRow(); });
  connect(cxgLevyxs, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
    if (FModel->IsNewItemRow(index.row())) AppendRecord();
  });
  cxgLevyxs->installEventFilter(this);
  SpanNewItemRow();

  auto* navigator = new QWidget(this);
  navigator->setObjectName(QStringLiteral("cxgLevyxsNavigator"));
  auto* buttons = new QHBoxLayout(navigator);
  buttons->setContentsMargins(0, 0, 0, 0);
  buttons->setSpacing(1);
  nbInsert = LevyXNavigatorButton(navigator, "nbInsert", QStringLiteral("+"), tr("Insert record"));
  nbDelete = LevyXNavigatorButton(navigator, "nbDelete", QStringLiteral("-"), tr("Delete record"));
  nbEdit = LevyXNavigatorButton(navigator, "nbEdit", QStringLiteral("Edit"), tr("Edit record"));
  nbPost = LevyXNavigatorButton(navigator, "nbPost", QStringLiteral("Post"), tr("Post edit"));
  nbCancel = LevyXNavigatorButton(navigator, "nbCancel", QStringLiteral("Cancel"), tr("Cancel edit"));
  buttons->addStretch(1);
  layout->addWidget(navigator);
  connect(nbInsert, &QToolButton::clicked, this, [this] { InsertRecord(); });
  connect(nbDelete, &QToolButton::clicked, this, [this] { DeleteRecord(); });
  connect(nbEdit, &QToolButton::clicked, this, [this] { EditRecord(); });
  connect(nbPost, &QToolButton::clicked, this, [this] { PostEdit(); });
  connect(nbCancel, &QToolButton::clicked, this, [this] { CancelEdit(); });

  // Hands the codes to FDelegate, so it cannot run before the delegate exists.
  LoadComboBoxes();
  FGridUtils = std::make_unique<TQorDevExGridUtils>();
  FGridUtils->SetBandedTableView(cxgLevyxs);
  Enabler().AddComponentToIgnore(cxgLevyxs);
}

// Undoes the constructor's registration while the grid still exists: child widgets are deleted
// later, by the QWidget base destructor.
TVNSParcelLevyXframe::~TVNSParcelLevyXframe() {
  Enabler().RemoveComponentToIgnore(cxgLevyxs);
}

// One load fills both lists. The delegate gets its own copy of the codes and reads it when an
// editor is created, so a drop-down already open keeps its old entries.
void TVNSParcelLevyXframe::LoadComboBoxes() {
  LoadAllLevyXs(&shLevyXDescriptions, nullptr, &shLevyXCodes);
  QStringList codes;
  for (int index = 0; index < shLevyXCodes.Count(); ++index) codes << ToQString(shLevyXCodes[index]);
  FDelegate->SetCodes(codes);
}

bool TVNSParcelLevyXframe::SupportsBR(TQORCustomBusinessRules* rules) const {
  return dynamic_cast<TTblParcelBusinessRules*>(rules) != nullptr;
}

// The comparison is exact. With codes "A1" and "B2" in rows 0 and 1, giving row 0 the code "B2"
// skips row 0, matches row 1, empties the caller's string and throws. Blank cells are passed over,
// so several new records without a code can stand side by side.
void TVNSParcelLevyXframe::CheckForDuplicateForCode(std::string& code, int rowIndex) const {
  for (int row = 0; row < FModel->RecordCount(); ++row) {
    if (row == rowIndex) continue;
    const std::string cell = ToLatin1(FModel->index(row, TVNSParcelLevyXGridModel::colCode).data().toString());
    if (Trim(cell).empty() || cell != code) continue;
    code.clear();
    throw EVNSBRException(DuplicateCodeMessage);
  }
}

void TVNSParcelLevyXframe::StartNewRecord(int index) {
  const int row = FModel->AddNewRecord(index);
  const QModelIndex first = FModel->index(row, TVNSParcelLevyXGridModel::colCode);
  cxgLevyxs->setFocus();
  cxgLevyxs->setCurrentIndex(first);
  // Moving the current cell may already have opened the editor; edit is called only when it has
  // not.
  if (cxgLevyxs->indexWidget(first) == nullptr) cxgLevyxs->edit(first);
}

// With three records, a current row of 1 puts the new record at 1; a current row of 3 (the
// new-item row) or -1 (none) appends it at 3.
void TVNSParcelLevyXframe::InsertRecord() {
  const int current = cxgLevyxs->currentIndex().row();
  StartNewRecord(current >= 0 && current < FModel->RecordCount() ? current : FModel->RecordCount());
}

void TVNSParcelLevyXframe::AppendRecord() {
  StartNewRecord(FModel->RecordCount());
}

// The new-item row has the number RecordCount and so is refused here. The editor is closed without
// a commit before its row goes, or its text could still be written to a record that is being
// removed.
void TVNSParcelLevyXframe::DeleteRecord() {
  const int current = cxgLevyxs->currentIndex().row();
  if (current < 0 || current >= FModel->RecordCount()) return;
  if (QWidget* editor = OpenEditor()) emit FDelegate->closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
  FModel->RemoveRecord(current);
}

void TVNSParcelLevyXframe::EditRecord() {
  const QModelIndex current = cxgLevyxs->currentIndex();
  if (current.isValid() && OpenEditor() == nullptr) cxgLevyxs->edit(current);
}

// The commit must come before the close, which gives the editor up. A value the delegate refuses
// does not stop the close: the cell keeps its old value.
void TVNSParcelLevyXframe::PostEdit() {
  if (QWidget* editor = OpenEditor()) {
    emit FDelegate->commitData(editor);
    emit FDelegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
  }
}

// Closing the editor first leaves the cell's posted value to judge by: an added record whose code
// was posted earlier stays, one without a code is removed. Without a current cell the row is -1,
// which the model answers with false.
void TVNSParcelLevyXframe::CancelEdit() {
  if (QWidget* editor = OpenEditor()) emit FDelegate->closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
  const int current = cxgLevyxs->currentIndex().row();
  if (FModel->IsBlankNewRecord(current)) FModel->RemoveRecord(current);
}

void TVNSParcelLevyXframe::DetachRows() {
  if (QWidget* editor = OpenEditor()) emit FDelegate->closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
  FModel->Detach();
}

void TVNSParcelLevyXframe::BindRows(TQORCustomBindableBusinessRules* rules) {
  SetBusinessRules(rules);
  FModel->Bind(rules);
}

// Leaving edit mode drops text that is not yet posted; a caller that wants it calls PostEdit
// first. When the new-item row appears or goes, the model is reset and the current cell is lost
// with it.
void TVNSParcelLevyXframe::SetEditMode(bool editing) {
  if (!editing) {
    if (QWidget* editor = OpenEditor()) emit FDelegate->closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
  }
  FGridUtils->SetEditMode(editing);
  FModel->ShowNewItemRow(editing);
  for (QToolButton* button : {nbInsert, nbDelete, nbEdit, nbPost, nbCancel}) button->setEnabled(editing);
}

// Looks at the current cell only; indexWidget answers a cell's open editor as well as a widget set
// on it.
QWidget* TVNSParcelLevyXframe::OpenEditor() const {
  const QModelIndex current = cxgLevyxs->currentIndex();
  return current.isValid() ? cxgLevyxs->indexWidget(current) : nullptr;
}

// A span stays at its row number when rows move. After a record is added to three, row 3 is a
// record and row 4 the new-item row; without clearSpans the record would show as one merged cell.
void TVNSParcelLevyXframe::SpanNewItemRow() {
  cxgLevyxs->clearSpans();
  if (FModel->IsNewItemRow(FModel->NewItemRow()))
    cxgLevyxs->setSpan(FModel->NewItemRow(), 0, 1, TVNSParcelLevyXGridModel::colCount);
}

bool TVNSParcelLevyXframe::eventFilter(QObject* watched, QEvent* event) {
  if (watched == cxgLevyxs && event->type() == QEvent::KeyPress &&
      FModel->IsNewItemRow(cxgLevyxs->currentIndex().row())) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Enter, Insert or a typed character on the new-item row starts a record.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Insert ||
        (!key->text().isEmpty() && key->text().at(0).isPrint())) {
      // The key is consumed, so the character that starts the record does not become part of its
      // code.
      AppendRecord();
      return true;
    }
  }
  return TQORUIFrame::eventFilter(watched, event);
}
