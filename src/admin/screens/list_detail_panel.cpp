/*
 * Runs a settings page that pairs a list of records with a form for the chosen one. The rows are
 * read once into FRecords, and New, Edit, Delete and Save work on that copy until ApplyUpdates
 * hands it to the derived page's own Save. FCurrent is an index into FRecords, while FListed turns
 * a list position into such an index, because filtering and sorting make the two differ. After a
 * change SyncList must rebuild FListed before ShowItem picks a record by position. FMode decides
 * which controls are open.
 */
#include "admin/screens/list_detail_panel.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "admin/screens/panel_helpers.h"
#include "ui/controls/edit_mode_setter.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "ground/values/text_basics.h"
#include "framework/rules/business_rule_errors.h"
#include "framework/screens/exception_handlers.h"
#include "ui/widgets/latin1_text.h"
#include "taxrules/rules/lookups/lookup_loader_support.h"

namespace {

QPushButton* NewButton(QWidget* parent, QBoxLayout* row, const char* name, const char* caption) {
  auto* button = new QPushButton(ToQString(caption), parent);
  button->setObjectName(name);
  row->addWidget(button);
  return button;
}

// "Property Classes" gives "Property Class", "Payment Methods" "Payment Method".
std::string RecordWord(const std::string& caption) {
  // Tested before the plain "s" ending, which would turn "Classes" into "Classe".
  if (caption.size() > 4 && caption.compare(caption.size() - 4, 4, "sses") == 0)
    return caption.substr(0, caption.size() - 2);
  if (caption.size() > 1 && caption.back() == 's') return caption.substr(0, caption.size() - 1);
  return caption;
}

}  // namespace

// Builds and wires the widgets but reads no rows: a virtual call made from this constructor would
// not reach the derived page's ReadRecords.
TQVListDetailPanel::TQVListDetailPanel(const char* className, const char* caption, const char* codeColumn,
                                       std::vector<TCodeField> fields, const char* secondColumnFrom)
    : FCodeColumn(codeColumn) {
  setObjectName(className);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(NewPanelCaption(this, caption));
  auto* body = new QHBoxLayout;
  lbCodes = new QListWidget(this);
  lbCodes->setObjectName("lbCodes");
  body->addWidget(lbCodes, 2);
  auto* detail = new QVBoxLayout;
  Form = new TCodeRecordForm(this, std::move(fields), secondColumnFrom);
  detail->addWidget(Form);
  detail->addStretch(1);
  auto* buttons = new QHBoxLayout;
  btnNew = NewButton(this, buttons, "btnNew", "&New");
  btnEdit = NewButton(this, buttons, "btnEdit", "&Edit");
  btnDelete = NewButton(this, buttons, "btnDelete", "&Delete");
  btnSave = NewButton(this, buttons, "btnSave", "&Save");
  btnCancel = NewButton(this, buttons, "btnCancel", "&Cancel");
  detail->addLayout(buttons);
  auto* navigation = new QHBoxLayout;
  sbFirst = NewButton(this, navigation, "sbFirst", "|<");
  sbPrior = NewButton(this, navigation, "sbPrior", "<");
  sbNext = NewButton(this, navigation, "sbNext", ">");
  sbLast = NewButton(this, navigation, "sbLast", ">|");
  navigation->addStretch(1);
  detail->addLayout(navigation);
  const std::string record = RecordWord(caption);
  const std::pair<QPushButton*, std::string> hints[] = {{btnNew, "Add a New " + record},
                          {btnEdit, "Edit an Existing " + record},
                          {btnDelete, "Delete an Existing " + record},
                          {btnSave, "Save " + record + " Record"},
                          {btnCancel, "Cancel Changes"},
                          {sbFirst, "Go to first " + record + " Record"},
                          {sbPrior, "Go to prior " + record + " Record"},
                          {sbNext, "Go to next " + record + " Record"},
                          {sbLast, "Go to last " + record + " Record"}};
  for (const auto& [button, hint] : hints) button->setToolTip(ToQString(hint));
  body->addLayout(detail, 3);
  layout->addLayout(body, 1);

  // The handler is captured by copy because it must outlive the constructor. RunHandlingErrors is
  // the place where a refusal thrown during a click ends, so that it does not pass into Qt's event
  // loop.
  auto on = [this](QPushButton* button, std::function<void()> handler) {
    connect(button, &QPushButton::clicked, this, [handler] { RunHandlingErrors(handler); });
  };
  on(btnNew, [this] { btnNewClick(); });
  on(btnEdit, [this] { btnEditClick(); });
  on(btnDelete, [this] { btnDeleteClick(); });
  on(btnSave, [this] { btnSaveClick(); });
  on(btnCancel, [this] { btnCancelClick(); });
  // The four moves pass unchecked positions, as ShowItem brings them into range.
  on(sbFirst, [this] { ShowItem(0); });
  on(sbPrior, [this] { ShowItem(lbCodes->currentRow() - 1); });
  on(sbNext, [this] { ShowItem(lbCodes->currentRow() + 1); });
  on(sbLast, [this] { ShowItem(lbCodes->count() - 1); });
  if (auto* code = qobject_cast<QLineEdit*>(Form->Control(FCodeColumn)))
    connect(code, &QLineEdit::editingFinished, this, [this] { RunHandlingErrors([this] { edtCodeExit(); }); });
  // Clicks are watched rather than changes of the current row, so the setCurrentRow calls in
  // SyncList and ShowItem do not come back through this handler.
  connect(lbCodes, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { RunHandlingErrors([this, item] { ShowItem(lbCodes->row(item)); }); });
}

void TQVListDetailPanel::SetupAsPreferenceForm() {
  // Loaded on the first showing only, so coming back to the page keeps changes not yet applied.
  // With no open database the list starts empty.
  if (!FLoaded) {
    FLoaded = true;
    FRecords = TaxDatabaseOpen() ? ReadRecords() : std::vector<TCodeRecord>();
    FRead = std::set<TCodeRecord>(FRecords.begin(), FRecords.end());
    FDeleted.clear();
    FCurrent = -1;
    SyncList();
    ShowItem(0);
    SetEditing(false);
  }
  TQVCategoryDetailPanelForm::SetupAsPreferenceForm();
}

// Puts a tree with several columns in the list's place. The hidden lbCodes still holds the current
// row, and the tree mirrors it item for item, so a row number means the same in both.
void TQVListDetailPanel::ShowColumns(const std::vector<std::string>& captions) {
  lvName = new QTreeWidget(this);
  lvName->setObjectName("lvName");
  lvName->setRootIsDecorated(false);
  lvName->setUniformRowHeights(true);
  lvName->setAllColumnsShowFocus(true);
  lvName->setSelectionBehavior(QAbstractItemView::SelectRows);
  lvName->setSelectionMode(QAbstractItemView::SingleSelection);
  lvName->setEditTriggers(QAbstractItemView::NoEditTriggers);
  QStringList headers;
  for (const std::string& caption : captions) headers << ToQString(caption);
  lvName->setHeaderLabels(headers);
  lbCodes->parentWidget()->layout()->replaceWidget(lbCodes, lvName);
  lbCodes->hide();
  connect(lbCodes, &QListWidget::currentRowChanged, lvName, [this] { FollowList(); });
  connect(lvName, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    // The item is null when the tree has no current row. A disabled tree means an entry is being
    // edited, and the record under it must not change.
    if (item == nullptr || !lvName->isEnabled()) return;
    const int row = lvName->indexOfTopLevelItem(item);
    if (row != lbCodes->currentRow()) RunHandlingErrors([this, row] { ShowItem(row); });
  });
}

void TQVListDetailPanel::FollowList() {
  if (lvName == nullptr) return;
  // Without the blocker, selecting the tree item would raise currentItemChanged and call back into
  // this page.
  const QSignalBlocker blocker(lvName);
  const int row = lbCodes->currentRow();
  lvName->setCurrentItem(row < 0 ? nullptr : lvName->topLevelItem(row));
}

// Rebuilds the list from FRecords and selects FCurrent again if it is still listed. With records
// "b", "C", "a" and "C" filtered out, a sorted list gives FListed = {2, 0}: item 0 shows "a",
// which is record 2.
void TQVListDetailPanel::SyncList() {
  FListed.clear();
  lbCodes->clear();
  for (std::size_t row = 0; row < FRecords.size(); ++row) {
    if (Listed(FRecords[row])) FListed.push_back(static_cast<int>(row));
  }
  // Case-blind in the program's Latin-1 letters, as its other sorted lists.
  if (SortedList)
    std::stable_sort(FListed.begin(), FListed.end(), [this](int a, int b) {
      // Only indexes are sorted, so FRecords keeps its order and FCurrent stays valid. Equal texts
      // keep their record order.
      return UpperCase(ItemText(FRecords[a])) < UpperCase(ItemText(FRecords[b]));
    });
  for (int row : FListed) lbCodes->addItem(ToQString(ItemText(FRecords[row])));
  if (lvName != nullptr) {
    const QSignalBlocker blocker(lvName);
    lvName->clear();
    for (int row : FListed) {
      QStringList texts;
      for (const std::string& text : ItemColumns(FRecords[row])) texts << ToQString(text);
      lvName->addTopLevelItem(new QTreeWidgetItem(texts));
    }
    for (int column = 0; column < lvName->columnCount(); ++column) lvName->resizeColumnToContents(column);
  }
  const auto item = std::find(FListed.begin(), FListed.end(), FCurrent);
  lbCodes->setCurrentRow(item == FListed.end() ? -1 : static_cast<int>(item - FListed.begin()));
  // Called directly as well, because currentRowChanged is not raised when the row stays at -1.
  FollowList();
}

// Any position is accepted: with three items, -1 becomes 0 and 3 becomes 2. An empty list gives
// FCurrent = -1 and a cleared form.
void TQVListDetailPanel::ShowItem(int item) {
  item = std::clamp(item, 0, std::max(0, lbCodes->count() - 1));
  FCurrent = item < static_cast<int>(FListed.size()) ? FListed[item] : -1;
  lbCodes->setCurrentRow(FCurrent < 0 ? -1 : item);
  FollowList();
  if (FCurrent < 0 || FMode == mNew)
    Form->Clear();
  else
    Form->Show(FRecords[FCurrent]);
  Shown();
  UpdateButtons();
}

std::string TQVListDetailPanel::ShownCode() const {
  // at throws if the column is missing, so every record must carry the code column.
  return FCurrent < 0 ? std::string() : FRecords[FCurrent].at(FCodeColumn);
}

// To open the form, the caller sets FMode to mNew or mEdit first; closing it sets mView here.
void TQVListDetailPanel::SetEditing(bool on) {
  if (!on) FMode = mView;
  EditModeSetter().SetControls(Form, on);
  // Comes after SetControls, so that opening the whole form cannot undo the lock on the code box.
  if (on && FMode == mEdit && CodeReadOnlyInEdit)
    if (auto* code = qobject_cast<QLineEdit*>(Form->Control(FCodeColumn))) code->setReadOnly(true);
  lbCodes->setEnabled(!on);
  if (lvName != nullptr) lvName->setEnabled(!on);
  btnSave->setEnabled(on);
  btnCancel->setEnabled(on);
  // While an entry is open, the dialog's own buttons and category tree are withheld, so the user
  // must first save or cancel it.
  if (TQorCategoryDetailForm* dialog = Dialog()) {
    dialog->ShowOKApplyCancelButtons(!on);
    dialog->CategoryTreeView->setEnabled(!on);
  }
  EditingChanged(on);
  UpdateButtons();
}

void TQVListDetailPanel::UpdateButtons() {
  const bool viewing = FMode == mView;
  const bool any = FCurrent >= 0;
  // IsInherent is asked only when there is a record. Inherent rows can still be browsed, but not
  // edited or deleted.
  const bool inherent = any && IsInherent(FRecords[FCurrent]);
  btnNew->setEnabled(viewing);
  btnEdit->setEnabled(viewing && any && !inherent);
  btnDelete->setEnabled(viewing && any && !inherent);
  const int item = lbCodes->currentRow();
  sbFirst->setEnabled(viewing && item > 0);
  sbPrior->setEnabled(viewing && item > 0);
  sbNext->setEnabled(viewing && any && item < lbCodes->count() - 1);
  sbLast->setEnabled(viewing && any && item < lbCodes->count() - 1);
}

// Compares exactly, case included, and looks at filtered-out records too. The row being edited is
// skipped, so keeping its own code is no duplicate.
bool TQVListDetailPanel::CodeTaken(const std::string& code) const {
  for (std::size_t row = 0; row < FRecords.size(); ++row)
    if (!(FMode == mEdit && static_cast<int>(row) == FCurrent) && FRecords[row].at(FCodeColumn) == code) return true;
  return false;
}

// Runs when the code box is left and again from btnSaveClick. True means the entry may go on,
// including when there was nothing to judge.
bool TQVListDetailPanel::edtCodeExit() {
  auto* edit = qobject_cast<QLineEdit*>(Form->Control(FCodeColumn));
  if (FMode == mView || edit == nullptr || FJudgingCode) return true;
  const std::string entered = Trim(ToLatin1(edit->text()));
  if (entered.empty() || entered == FCurrentCode) return true;
  // If AcceptCode opens a message, the box loses focus and editingFinished fires again; the flag
  // makes that nested call return at once. It is restored even if AcceptCode throws.
  const QScopedValueRollback judging(FJudgingCode, true);
  const bool accepted = AcceptCode(entered);
  if (accepted) {
    // Remembering the accepted code prevents a second question: after "A1" is changed to "B2" and
    // accepted, Save finds "B2" equal to FCurrentCode and goes straight on.
    FCurrentCode = entered;
  } else {
    edit->setText(ToQString(FCurrentCode));
    edit->setFocus();
  }
  return accepted;
}

void TQVListDetailPanel::btnNewClick() {
  // FCurrent is left alone, so cancelling can return to the record shown before.
  FMode = mNew;
  FCurrentCode.clear();
  Form->Clear();
  FNewEntry.clear();
  NewEntry(FNewEntry);
  if (!FNewEntry.empty()) Form->Show(FNewEntry);
  SetEditing(true);
  Form->Control(FCodeColumn)->setFocus();
}

void TQVListDetailPanel::btnEditClick() {
  if (FCurrent < 0) return;
  FMode = mEdit;
  FCurrentCode = ShownCode();
  SetEditing(true);
  // An empty EditFocusColumn means the code box gets the focus.
  Form->Control(*EditFocusColumn ? EditFocusColumn : FCodeColumn.c_str())->setFocus();
}

void TQVListDetailPanel::btnSaveClick() {
  if (!edtCodeExit()) return;
  // Works on a copy, so when CheckEntry throws, FRecords is unchanged and the entry stays open for
  // correction.
  TCodeRecord entry = FMode == mEdit ? FRecords[FCurrent] : FNewEntry;
  Form->Store(entry);
  entry[FCodeColumn] = Trim(entry[FCodeColumn]);
  CheckEntry(entry);
  if (FMode == mEdit) {
    FRecords[FCurrent] = entry;
  } else {
    FRecords.push_back(entry);
    FCurrent = static_cast<int>(FRecords.size()) - 1;
  }
  // View mode must be back before ShowItem, which clears the form in mNew. If the filter hides the
  // saved record, the current row is -1 and the first item is shown.
  SetEditing(false);
  SyncList();
  ShowItem(std::max(0, lbCodes->currentRow()));
  btnNew->setFocus();
}

void TQVListDetailPanel::btnCancelClick() {
  // Read first, because SetEditing(false) resets FMode. ShowItem then refills the form from
  // FRecords, which drops what was typed.
  const bool wasNew = FMode == mNew;
  SetEditing(false);
  ShowItem(wasNew && CancelNewShowsFirst ? 0 : std::max(0, lbCodes->currentRow()));
  btnNew->setFocus();
}

void TQVListDetailPanel::btnDeleteClick() {
  if (FCurrent < 0) return;
  CheckDelete(FRecords[FCurrent]);
  if (!ConfirmCodeTableDelete()) return;
  // Taken before the erase, which shifts later records down and makes FCurrent point elsewhere.
  const std::string code = DeletedCode(FRecords[FCurrent]);
  if (std::find(FDeleted.begin(), FDeleted.end(), code) == FDeleted.end()) FDeleted.push_back(code);
  FRecords.erase(FRecords.begin() + FCurrent);
  FCurrent = -1;
  SyncList();
  ShowItem(0);
}

// Never returns: the exception also stops the caller, so nothing after a refusal runs.
void TQVListDetailPanel::Refuse(const char* column, const std::string& text) {
  if (QWidget* control = Form->Control(column)) control->setFocus();
  throw EVNSBRException(text);
}

bool TQVListDetailPanel::RefuseWhileEditing() {
  if (FMode == mView) return true;
  MsgDlg(CloseWhileEditingMessage(), mtConfirmation, TMsgDlgButtons{mbOK}, 0);
  return false;
}

// A row whose code is in FDeleted counts even when unedited: if "A" is deleted and entered again
// just as it was, it must be written again after the delete.
std::vector<TCodeRecord> TQVListDetailPanel::ChangedRows() const {
  std::vector<TCodeRecord> rows;
  for (const TCodeRecord& r : FRecords)
    if (Edited(r) || std::find(FDeleted.begin(), FDeleted.end(), DeletedCode(r)) != FDeleted.end()) rows.push_back(r);
  return rows;
}

void TQVListDetailPanel::ApplyUpdates() {
  if (!FLoaded || !TaxDatabaseOpen()) return;
  // If Save throws, FRead and FDeleted stay as they are, so the next Apply still knows the pending
  // changes.
  Save();
  FRead = std::set<TCodeRecord>(FRecords.begin(), FRecords.end());
  // Deleted once: a later Apply leaves a row another workstation enters again.
  FDeleted.clear();
}
