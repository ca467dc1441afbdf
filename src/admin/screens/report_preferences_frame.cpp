/*
 * Lets a user choose which report templates each task prints and in which order, and whether a
 * task type goes straight to the printer. The widgets pass choices on to the preferences object,
 * which reaches the same widgets through the adapters. Changing the type refills the task combo
 * and opens its first task, which refills the assigned list. The actUpdateUIExecute method then
 * brings buttons and actions in line with the selections. The widgets must exist before the
 * adapters, and the adapters must be handed over before the preferences are asked for anything.
 */
#include "admin/screens/report_preferences_frame.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ui/report/printer_device.h"
#include "ui/widgets/forms/form_classes.h"
#include "ui/widgets/latin1_text.h"

TAssignedReportsTree::TAssignedReportsTree(QWidget* parent) : QTreeWidget(parent) {
  setDragEnabled(true);
  setAcceptDrops(true);
  setDropIndicatorShown(true);
  setDragDropMode(QAbstractItemView::InternalMove);
}

void TAssignedReportsTree::dropEvent(QDropEvent* event) {
  // Drags from other widgets, and drops before a handler is attached, are refused.
  if (event->source() != this || !OnDrop) {
    event->ignore();
    return;
  }
  QTreeWidgetItem* dragged = currentItem();
  QTreeWidgetItem* target = itemAt(event->position().toPoint());
  // OnDrop moves the item itself. Were the drag to end as a move action, Qt's own drag code would
  // afterwards remove the selected row.
  event->setDropAction(Qt::IgnoreAction);
  event->accept();
  // Dropping a template on itself changes nothing, so no renumbering is started.
  if (dragged != nullptr && dragged != target) OnDrop(dragged, target);
}

namespace {

// Given or newly made, the preferences get their class checks from the form class registry; checks
// already set on a given object are replaced.
std::unique_ptr<TQORReportPreferences> ProgramPreferences(std::unique_ptr<TQORReportPreferences> given) {
  auto preferences = given ? std::move(given) : std::make_unique<TQORReportPreferences>();
  preferences->ClassRules.Registered = [](const std::string& name) { return FormClassRegistered(name); };
  preferences->ClassRules.Permitted = [](const std::string& name) { return FormClassPermits(name); };
  return preferences;
}

}  // namespace

TQORReportPreferencesFrame::TQORReportPreferencesFrame(QWidget* parent,
                                                       std::unique_ptr<TQORReportPreferences> preferences)
    : TQORFrame(parent), FPreferences(ProgramPreferences(std::move(preferences))) {
  setObjectName("frameReportPref");
  lblTitle = new QLabel(this);
  lblTitle->setObjectName("lblTitle");
  QFont bold = lblTitle->font();
  bold.setBold(true);
  lblTitle->setFont(bold);
  lblTitle->setWordWrap(true);
  cbPrimaryTaskType = new QComboBox(this);
  cbPrimaryTaskType->setObjectName("cbPrimaryTaskType");
  cbPrimaryTask = new QComboBox(this);
  cbPrimaryTask->setObjectName("cbPrimaryTask");
  ckbToPrinter = new QCheckBox("Print &Directly to Printer", this);
  ckbToPrinter->setObjectName("ckbToPrinter");
  // The preference holds for the user on every desk; this one has no printer.
  lblNoPrinter = new QLabel(report::InstalledPrinterNames().isEmpty() ? report::NoPrinterInstalledMessage : "", this);
  lblNoPrinter->setObjectName("lblNoPrinter");
  // The first lambda keeps the typed pointer in tvNewReports, since TReportDualList carries it
  // only as a plain QTreeWidget and OnDrop is needed below.
  const TReportDualList lists = NewReportDualList(
      this, [this](QWidget* parent) { return tvNewReports = new TAssignedReportsTree(parent); }, QString(),
      [this] { actAddExecute(); }, [this] { actRemoveExecute(); }, [this] { actUpdateUIExecute(); });
  tvAvailableReports = lists.Available;
  lblSelReports = lists.AssignedLabel;
  lblSelReports->setObjectName("lblSelReports");
  btnAdd = lists.AssignButton;
  btnRemove = lists.RemoveButton;

  actAdd = new QAction(btnAdd->text(), this);
  actRemove = new QAction(btnRemove->text(), this);
  actMoveUp = new QAction("Move &Up", this);
  actMoveDown = new QAction("Move Do&wn", this);
  pmAssigned = new QMenu(this);
  pmAssigned->addAction(actMoveUp);
  pmAssigned->addAction(actMoveDown);
  // Makes the tree emit customContextMenuRequested, which opens pmAssigned, instead of handling
  // the right click itself.
  tvNewReports->setContextMenuPolicy(Qt::CustomContextMenu);

  auto* typeLabel = new QLabel("&Type of Assignment", this);
  typeLabel->setBuddy(cbPrimaryTaskType);
  auto* taskLabel = new QLabel("&Where to Assign", this);
  taskLabel->setBuddy(cbPrimaryTask);
  auto* combos = new QGridLayout;
  combos->addWidget(typeLabel, 0, 0);
  combos->addWidget(cbPrimaryTaskType, 0, 1);
  combos->addWidget(taskLabel, 1, 0);
  combos->addWidget(cbPrimaryTask, 1, 1);
  auto* toPrinter = new QHBoxLayout;
  toPrinter->addWidget(ckbToPrinter);
  toPrinter->addWidget(lblNoPrinter, 1);
  combos->addLayout(toPrinter, 2, 1);
  combos->setColumnStretch(1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(lblTitle);
  layout->addLayout(combos);
  layout->addLayout(lists.Layout, 1);

  FTypeCombo = std::make_unique<TQtPreferenceCombo>(cbPrimaryTaskType);
  FTaskCombo = std::make_unique<TQtPreferenceCombo>(cbPrimaryTask);
  FAvailableTree = std::make_unique<TQtPreferenceTree>(tvAvailableReports);
  FAssignedTree = std::make_unique<TQtPreferenceTree>(tvNewReports);
  FPrinterBox = std::make_unique<TQtPreferenceCheckBox>(ckbToPrinter, lblNoPrinter);
  // The preferences take plain pointers; the adapters stay owned by the frame.
  FPreferences->TaskTypeCombo = FTypeCombo.get();
  FPreferences->TaskCombo = FTaskCombo.get();
  FPreferences->AvailableTree = FAvailableTree.get();
  FPreferences->AssignedTree = FAssignedTree.get();
  FPreferences->PrintToPrinterBox = FPrinterBox.get();

  // The activated signal comes only from the user's choice, not from setCurrentIndex. Code that
  // sets an index must therefore call the matching close-up method itself.
  connect(cbPrimaryTaskType, QOverload<int>::of(&QComboBox::activated), this, [this] { cbPrimaryTaskTypeCloseUp(); });
  connect(cbPrimaryTask, QOverload<int>::of(&QComboBox::activated), this, [this] { cbPrimaryTaskCloseUp(); });
  connect(ckbToPrinter, &QCheckBox::clicked, this, [this] { ckbToPrinterClick(); });
  connect(actAdd, &QAction::triggered, this, [this] { actAddExecute(); });
  connect(actRemove, &QAction::triggered, this, [this] { actRemoveExecute(); });
  connect(actMoveUp, &QAction::triggered, this, [this] { MoveUp(); });
  connect(actMoveDown, &QAction::triggered, this, [this] { MoveDown(); });
  connect(tvNewReports, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // Refreshed first so that the menu opens with the right items enabled.
    actUpdateUIExecute();
    // A scroll area reports the position in viewport coordinates, so the viewport does the
    // mapping.
    pmAssigned->popup(tvNewReports->viewport()->mapToGlobal(at));
  });
  actMoveUp->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Up));
  actMoveDown->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Down));
  for (QAction* move : {actMoveUp, actMoveDown}) {
    // Ctrl+Up and Ctrl+Down act only while the assigned list has the focus, which is why the
    // actions are also added to that list.
    move->setShortcutContext(Qt::WidgetShortcut);
    tvNewReports->addAction(move);
  }
  tvNewReports->OnDrop = [this](QTreeWidgetItem* dragged, QTreeWidgetItem* target) { DropReport(dragged, target); };
  actUpdateUIExecute();
}

// FPreferences is declared before the adapters, and members are destroyed in reverse order, so
// without the explicit reset the adapters would be freed first.
TQORReportPreferencesFrame::~TQORReportPreferencesFrame() {
  // The preferences point at the adapters; they go first.
  FPreferences.reset();
}

// The key is the item's data, not the caption the user sees. With no item chosen, this and the two
// methods below give empty text.
std::string TQORReportPreferencesFrame::TaskTypeKey() const {
  return ToLatin1(cbPrimaryTaskType->currentData().toString());
}

std::string TQORReportPreferencesFrame::TaskName() const {
  return ToLatin1(cbPrimaryTask->currentText());
}

std::string TQORReportPreferencesFrame::TaskClass() const {
  return ToLatin1(cbPrimaryTask->currentData().toString());
}

void TQORReportPreferencesFrame::LoadTheReports() {
  FPreferences->LoadReportsFromDirectory();
  FPreferences->LoadDataFromIni();
  if (cbPrimaryTaskType->count() > 0) cbPrimaryTaskType->setCurrentIndex(0);
  // Called directly because setting the index above emits no activated signal.
  cbPrimaryTaskTypeCloseUp();
}

void TQORReportPreferencesFrame::cbPrimaryTaskTypeCloseUp() {
  cbPrimaryTask->setCurrentIndex(-1);
  FPreferences->UpdateComboBoxTasksForType(TaskTypeKey());
  if (cbPrimaryTask->count() > 0) {
    cbPrimaryTask->setCurrentIndex(0);
    cbPrimaryTaskCloseUp();
  } else {
    // With no tasks for this type, the previous type's templates and caption would otherwise stay
    // on screen.
    tvNewReports->clear();
    lblSelReports->clear();
  }
  actUpdateUIExecute();
}

void TQORReportPreferencesFrame::cbPrimaryTaskCloseUp() {
  if (cbPrimaryTask->currentIndex() < 0) return;
  FPreferences->UpdateTreeViewReportsForTask(TaskTypeKey(), TaskName(), TaskClass());
  // For a task named Invoices the caption reads "Assigned To Invoices".
  lblSelReports->setText(ToQString("Assigned To " + TaskName()));
  actUpdateUIExecute();
}

void TQORReportPreferencesFrame::actAddExecute() {
  // A double click arrives here without passing the button, so the enabled state is brought up to
  // date and then tested, which keeps a disallowed template from being added.
  actUpdateUIExecute();
  QTreeWidgetItem* selected = tvAvailableReports->currentItem();
  if (!actAdd->isEnabled() || selected == nullptr) return;
  FPreferences->AddReport(TaskTypeKey(), TaskName(), ToLatin1(selected->text(0)), TaskClass());
  // Pressing the button took the focus; giving it back lets the user go on picking from the list.
  tvAvailableReports->setFocus();
  actUpdateUIExecute();
}

void TQORReportPreferencesFrame::actRemoveExecute() {
  QTreeWidgetItem* selected = tvNewReports->currentItem();
  if (selected == nullptr) return;
  FPreferences->DeleteReport(TaskTypeKey(), TaskName(), ToLatin1(selected->text(0)), TaskClass());
  tvNewReports->setFocus();
  actUpdateUIExecute();
}

void TQORReportPreferencesFrame::MoveUp() {
  // A single template has nothing to change places with.
  if (tvNewReports->topLevelItemCount() < 2) return;
  TQORReportPreferences::MoveNodeUp(*FAssignedTree);
  // The move only rearranges the tree; this hands the new order to the preferences.
  RenumberTask();
}

void TQORReportPreferencesFrame::MoveDown() {
  if (tvNewReports->topLevelItemCount() < 2) return;
  TQORReportPreferences::MoveNodeDown(*FAssignedTree);
  RenumberTask();
}

void TQORReportPreferencesFrame::DropReport(QTreeWidgetItem* dragged, QTreeWidgetItem* target) {
  const int from = tvNewReports->indexOfTopLevelItem(dragged);
  // Only top-level items are reordered; a nested item has no top-level index and is left alone.
  if (from < 0) return;
  tvNewReports->takeTopLevelItem(from);
  // The target's position is read after the dragged item is out. Dropping A on C in A, B, C leaves
  // B, C with C at 1, so the result is B, A, C.
  const int to = target ? tvNewReports->indexOfTopLevelItem(target) : tvNewReports->topLevelItemCount();
  // A target that is not top-level gives -1, and the item then goes last, as on empty space.
  tvNewReports->insertTopLevelItem(to < 0 ? tvNewReports->topLevelItemCount() : to, dragged);
  // Taking the item out cost it its current state.
  tvNewReports->setCurrentItem(dragged);
  RenumberTask();
}

void TQORReportPreferencesFrame::RenumberTask() {
  // MoveReport is told the type and task but not the order, so callers must arrange the tree
  // before coming here.
  FPreferences->MoveReport(TaskTypeKey(), FPreferences->ClassorCaption(TaskClass(), TaskName()));
  actUpdateUIExecute();
}

void TQORReportPreferencesFrame::ckbToPrinterClick() {
  FPreferences->UpdateToPrinter(TaskTypeKey(), ckbToPrinter->isChecked());
}

void TQORReportPreferencesFrame::actUpdateUIExecute() {
  // Both start as false and are filled in by ReportInNode through references.
  bool canAdd = false;
  bool canRemove = false;
  FPreferences->ReportInNode(canAdd, canRemove);
  actAdd->setEnabled(canAdd);
  actRemove->setEnabled(canRemove);
  btnAdd->setEnabled(canAdd);
  btnRemove->setEnabled(canRemove);
  // Judged by the count alone: with two or more templates both moves stay enabled, even at the
  // first or last row.
  const bool movable = tvNewReports->topLevelItemCount() > 1;
  actMoveUp->setEnabled(movable);
  actMoveDown->setEnabled(movable);
}
