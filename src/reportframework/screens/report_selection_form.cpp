/*
 * Shows the report templates as a tree built from lists of "path=template file" lines and lets the
 * user find, pick, clone, rename or delete one. The lists in FLists are the source: a clone or
 * delete changes them first and BuildTree then makes new nodes, while a rename edits the line and
 * its node in place. A change of the current node runs SelectionChanged, which derives FFullName
 * and FReportName; FormUpdateUI sets the buttons from those. Work on the template files goes
 * through the Internal... virtuals, so a list line changes only after its file operation.
 */
#include "reportframework/screens/report_selection_form.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include "ui/controls/layout_routines.h"
#include "foundation/services/dialogs/cursor_stack.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/options/option_files.h"
#include "ground/values/qor_strings_message.h"
#include "ground/values/text_basics.h"
#include "framework/screens/exception_handlers.h"
#include "ui/widgets/latin1_text.h"
#include "reportframework/rules/report_order.h"
#include "reportframework/rules/template_scans.h"

namespace {

// The one-character delimiter as a string, for the tree routines and for joining paths.
const std::string Delimiter(1, ReportTreeDelimiter);

QPushButton* SelectionButton(QWidget* parent, const char* name, const char* caption) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  return button;
}

// The path without its last part. With "/" standing for the delimiter, "A/B/C" gives "A/B", and a
// path of one part gives an empty string.
std::string ParentPath(const std::string& path) {
  const size_t last = path.rfind(ReportTreeDelimiter);
  return last == std::string::npos ? std::string() : path.substr(0, last);
}

// The caption at the end of a path: "A/B/C" gives "C", and a path without a delimiter comes back
// whole.
std::string LastPart(const std::string& path) {
  const size_t last = path.rfind(ReportTreeDelimiter);
  return last == std::string::npos ? path : path.substr(last + 1);
}

// Visits a node before its children and siblings from top to bottom. The walk can't be stopped
// early, so callers who want the first match test their own found pointer. The visitor must not
// add or remove nodes, since the walk goes by child index.
void ForEachTreeNode(QTreeWidget* tree, const std::function<void(QTreeWidgetItem*)>& visit) {
  std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* node) {
    visit(node);
    for (int i = 0; i < node->childCount(); ++i) walk(node->child(i));
  };
  for (int i = 0; i < tree->topLevelItemCount(); ++i) walk(tree->topLevelItem(i));
}

// Matches on the file, the value side of the line, so the path need not be known. It runs from the
// end because Delete moves the later lines down by one.
void RemoveLineOfFile(TStringList& lines, const std::string& fileName) {
  for (int i = lines.Count() - 1; i >= 0; --i)
    if (lines.ValueFromIndex(i) == fileName) lines.Delete(i);
}

}  // namespace

TQORReportSelectionForm::TQORReportSelectionForm(QWidget* parent) : TQorSecondaryForm(parent) {
  setObjectName("TQORReportSelectionForm");
  setWindowTitle("Report Selection");
  auto* intro = new QLabel("Select your report from the list shown below...", this);
  tvReports = new QTreeWidget(this);
  tvReports->setObjectName("tvReports");
  tvReports->setHeaderHidden(true);
  // With no edit triggers an editor opens only through editItem in RenameClick, which first checks
  // the rights and the selection. F2 and Delete reach the form through the event filter.
  tvReports->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tvReports->installEventFilter(this);
  lblCurrentSelection = new QLabel("(none)", this);
  lblCurrentSelection->setObjectName("lblCurrentSelection");
  btnOK = SelectionButton(this, "btnOK", "&OK");
  // No Alt letter: "&Clone" holds C, and Escape cancels.
  btnCancel = SelectionButton(this, "btnCancel", "Cancel");
  btnExpandAll = SelectionButton(this, "btnExpandAll", "E&xpand All");
  btnCollapseAll = SelectionButton(this, "btnCollapseAll", "Co&llapse All");
  btnDefaultView = SelectionButton(this, "btnDefaultView", "Default &View");
  btnClone = SelectionButton(this, "btnClone", "&Clone");
  btnEdit = SelectionButton(this, "btnEdit", "&Edit");
  btnDelete = SelectionButton(this, "btnDelete", "&Delete");
  btnRename = SelectionButton(this, "btnRename", "&Rename");
  btnNew = SelectionButton(this, "btnNew", "&New");
  btnHelp = SelectionButton(this, "btnHelp", "&Help");
  cbFindReport = new QComboBox(this);
  cbFindReport->setObjectName("cbFindReport");
  cbFindReport->setEditable(true);
  cbFindReport->setMaxVisibleItems(5);
  // Enter in the field must not add an item by itself; the items come only from FFindHistory
  // through ShowFindHistory.
  cbFindReport->setInsertPolicy(QComboBox::NoInsert);
  btnFind = SelectionButton(this, "btnFind", "&Find");
  auto* findLabel = new QLabel("Find report that contains:", this);
  findLabel->setBuddy(cbFindReport);

  auto* find = new QHBoxLayout;
  find->addWidget(findLabel);
  find->addWidget(cbFindReport, 1);
  find->addWidget(btnFind);
  auto* side = new QVBoxLayout;
  for (QPushButton* button :
       {btnExpandAll, btnCollapseAll, btnDefaultView, btnClone, btnEdit, btnDelete, btnRename, btnNew, btnHelp})
    side->addWidget(button);
  side->addStretch(1);
  auto* middle = new QHBoxLayout;
  middle->addWidget(tvReports, 1);
  middle->addLayout(side);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(new QLabel("Current Selection:", this));
  bottom->addWidget(lblCurrentSelection, 1);
  bottom->addWidget(btnOK);
  bottom->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(intro);
  layout->addLayout(find);
  layout->addLayout(middle, 1);
  layout->addLayout(bottom);
  resize(560, 520);
  setTabOrder(cbFindReport, btnFind);
  setTabOrder(btnFind, tvReports);

  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnExpandAll, &QPushButton::clicked, this, [this] { ExpandAllClick(); });
  connect(btnCollapseAll, &QPushButton::clicked, this, [this] { CollapseAllClick(); });
  connect(btnDefaultView, &QPushButton::clicked, this, [this] { DefaultViewClick(); });
  // Handlers that reach the virtuals or the options file run inside RunHandlingErrors, since an
  // exception must not leave a Qt slot. RenameClick goes without it because it only opens the
  // editor; the file work follows in RenameEnded.
  connect(btnFind, &QPushButton::clicked, this, [this] { RunHandlingErrors([this] { FindClick(); }); });
  connect(btnClone, &QPushButton::clicked, this, [this] { RunHandlingErrors([this] { CloneClick(); }); });
  connect(btnEdit, &QPushButton::clicked, this, [this] { RunHandlingErrors([this] { EditClick(); }); });
  connect(btnDelete, &QPushButton::clicked, this, [this] { RunHandlingErrors([this] { DeleteClick(); }); });
  connect(btnRename, &QPushButton::clicked, this, [this] { RenameClick(); });
  connect(btnNew, &QPushButton::clicked, this, [this] { RunHandlingErrors([this] { InternalCreateNewReport(); }); });
  connect(tvReports, &QTreeWidget::currentItemChanged, this, [this] { SelectionChanged(); });
  // A double click on a report acts as OK. On a folder it is left to the tree, which opens or
  // closes the folder.
  connect(tvReports, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* node) {
    if (node && node->childCount() == 0 && btnOK->isEnabled()) btnOK->click();
  });
  // itemChanged also fires for changes of flags and for text set by code, so FCaptionInEdit tells
  // the user's edit from those.
  connect(tvReports, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* node) {
    if (FCaptionInEdit) RunHandlingErrors([this, node] { RenameEnded(node); });
  });
  // The delegate commits its text before it closes the editor. After a real change RenameEnded has
  // therefore already cleared the flag, and this handler does nothing.
  connect(tvReports->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] {
    // An edit ended without a change.
    if (FCaptionInEdit) {
      FCaptionInEdit = false;
      FormUpdateUIAction();
    }
  });
  connect(cbFindReport, &QComboBox::editTextChanged, this, [this] {
    FFindIndex = -1;
    btnFind->setText("&Find");
  });

  FormCreate();
}

// Call it before the form starts: FormStartupActionExecute turns both names into their aliased
// form and opens the folder.
void TQORReportSelectionForm::SetDefaultFolder(const std::string& folder, bool expandDefault) {
  FDefaultExpandedNodeName = FStartingDefaultNodeName = folder;
  FExpandDefault = expandDefault;
}

void TQORReportSelectionForm::FormStartupActionExecute() {
  TQorSecondaryForm::FormStartupActionExecute();
  // The find history, under the derived form's section.
  cbFindReport->clear();
  // Emptied first, so that a second start doesn't double the entries. Blank keys are skipped, so
  // the entries close up: with only MRU1 and MRU3 filled, the history holds two.
  FFindHistory.clear();
  if (UserOptionsFile)
    for (int number = 1; number <= 5; ++number) {
      const std::string text = UserOptionsFile->ReadString(FindHistorySection(), "MRU" + std::to_string(number), "");
      if (!Trim(text).empty()) FFindHistory.push_back(text);
    }
  ShowFindHistory();
  // Adding items to an empty combo makes the first one current and puts it in the edit field, so
  // the field is emptied again.
  cbFindReport->setEditText("");
  THourglassScope busy;
  InternalLoadReportTreeView(FLists);
  BuildTree();
  // The nodes carry aliased paths, so the names must be converted before ExpandDefault compares
  // them.
  FDefaultExpandedNodeName = GetDirectoryAlias(FDefaultExpandedNodeName, ReportTreeDelimiter);
  FStartingDefaultNodeName = GetDirectoryAlias(FStartingDefaultNodeName, ReportTreeDelimiter);
  ExpandDefault();
  FormUpdateUIAction();
}

// Makes all nodes anew, so any node pointer held from before is invalid. Signals are blocked to
// keep SelectionChanged from running on a half-built tree; the names of the selection are
// therefore cleared by hand, and the caller must select a node or refresh the buttons.
void TQORReportSelectionForm::BuildTree() {
  QSignalBlocker block(tvReports);
  BuildTreeView(tvReports, true, Delimiter, FLists.All);
  FFullName.clear();
  FReportName.clear();
}

// Selects the first top-level node as a fallback, then looks for the default folder. Without a
// match, or with expanding turned off, the fallback stays selected and the tree's expansion is
// left alone.
void TQORReportSelectionForm::ExpandDefault() {
  if (tvReports->topLevelItemCount() > 0) tvReports->setCurrentItem(tvReports->topLevelItem(0));
  if (!FExpandDefault || FDefaultExpandedNodeName.empty()) return;
  const std::string wanted = UpperCase(FDefaultExpandedNodeName);
  QTreeWidgetItem* found = nullptr;
  ForEachTreeNode(tvReports, [&](QTreeWidgetItem* node) {
    // Compares the start of the path in upper case, so "custom/ta" finds "Custom/Tax". Parents are
    // visited before their children, so the folder itself is met before anything under it, whose
    // path begins the same way.
    if (!found && UpperCase(GetFullNodeName(node, Delimiter)).rfind(wanted, 0) == 0) found = node;
  });
  if (!found) return;
  tvReports->collapseAll();
  tvReports->expandItem(found);
  // Expanding a node doesn't show it while a folder above it is closed, so the whole chain up to
  // the root is opened, and then everything below the node.
  for (QTreeWidgetItem* parent = found->parent(); parent; parent = parent->parent()) parent->setExpanded(true);
  std::function<void(QTreeWidgetItem*)> expandBelow = [&](QTreeWidgetItem* node) {
    node->setExpanded(true);
    for (int i = 0; i < node->childCount(); ++i) expandBelow(node->child(i));
  };
  expandBelow(found);
  tvReports->setCurrentItem(found);
  tvReports->scrollToItem(found, QAbstractItemView::PositionAtTop);
}

// Looks up the node's path in FLists.All to get its template. A folder, or a leaf with no line
// there, leaves FReportName empty, and that is what the other methods test for "no report
// selected".
void TQORReportSelectionForm::SelectionChanged() {
  QTreeWidgetItem* node = tvReports->currentItem();
  FFullName = node ? GetFullNodeName(node, Delimiter) : std::string();
  const int line = FFullName.empty() ? -1 : FLists.All.IndexOfName(FFullName);
  FReportName = node && node->childCount() == 0 && line >= 0 ? FLists.All.ValueFromIndex(line) : std::string();
  // Choosing another node by hand ends the running search. During FindClick the text and position
  // must survive, or "Find Next" would start over. The signal block keeps the text handler from
  // running as well.
  if (!FFinding) {
    QSignalBlocker block(cbFindReport);
    cbFindReport->setEditText("");
    FFindIndex = -1;
    btnFind->setText("&Find");
  }
  FormUpdateUIAction();
}

// Null for a folder, for no selection and for a leaf without a template.
QTreeWidgetItem* TQORReportSelectionForm::SelectedReportNode() const {
  QTreeWidgetItem* node = tvReports->currentItem();
  return node && node->childCount() == 0 && !FReportName.empty() ? node : nullptr;
}

bool TQORReportSelectionForm::IsCustomSelection() const {
  return FLists.Custom.IndexOfName(FFullName) >= 0;
}

// Starts from everything off with Cancel as the default button, then turns on what the selection
// allows. The rights check comes last so that it overrides the rest.
void TQORReportSelectionForm::FormUpdateUI() {
  btnCancel->setDefault(true);
  for (QPushButton* button : {btnOK, btnClone, btnEdit, btnDelete, btnRename}) button->setEnabled(false);
  lblCurrentSelection->setText("(none)");
  if (QTreeWidgetItem* node = SelectedReportNode()) {
    btnOK->setEnabled(true);
    btnOK->setDefault(true);
    lblCurrentSelection->setText(node->text(0));
    const bool custom = IsCustomSelection();
    for (QPushButton* button : {btnEdit, btnDelete, btnRename}) button->setEnabled(custom);
  }
  // Clone isn't tied to the selection here; CloneClick returns at once when no report is selected.
  btnClone->setEnabled(true);
  if (!CanEditReports())
    for (QPushButton* button : {btnClone, btnEdit, btnDelete, btnRename, btnNew}) button->setEnabled(false);
}

// Takes Delete and F2 from the tree, and swallows them even when the action refuses. While a
// caption is being edited the keys pass through.
bool TQORReportSelectionForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == tvReports && event->type() == QEvent::KeyPress && !FCaptionInEdit) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Delete) {
      RunHandlingErrors([this] { DeleteClick(); });
      return true;
    }
    if (key == Qt::Key_F2) {
      RenameClick();
      return true;
    }
  }
  return TQorSecondaryForm::eventFilter(watched, event);
}

void TQORReportSelectionForm::ExpandAllClick() {
  tvReports->expandAll();
  QTreeWidgetItem* node = tvReports->currentItem();
  if (node) {
    // For a report its folder is scrolled to the top, so that the reports beside it show too.
    QTreeWidgetItem* folder = node->childCount() == 0 && node->parent() ? node->parent() : node;
    tvReports->scrollToItem(folder, QAbstractItemView::PositionAtTop);
  }
  tvReports->setFocus();
  // Back to the report the selection label names when the tree moved away.
  const QString shown = lblCurrentSelection->text();
  if (node && node->text(0) == shown) return;
  for (QTreeWidgetItemIterator it(tvReports); *it; ++it)
    if ((*it)->text(0) == shown) {
      tvReports->setCurrentItem(*it);
      return;
    }
}

void TQORReportSelectionForm::ShowFindHistory() {
  // The items show sorted; the history keeps its own order for its keys.
  QStringList items;
  for (const std::string& text : FFindHistory) items << ToQString(text);
  items.sort(Qt::CaseInsensitive);
  cbFindReport->addItems(items);
}

void TQORReportSelectionForm::CollapseAllClick() {
  tvReports->collapseAll();
}

void TQORReportSelectionForm::DefaultViewClick() {
  FDefaultExpandedNodeName = FStartingDefaultNodeName;
  tvReports->collapseAll();
  ExpandDefault();
  tvReports->setFocus();
}

void TQORReportSelectionForm::SaveFindHistory() {
  const std::string text = ToLatin1(cbFindReport->currentText());
  // The button caption serves as the search state: "&Find Next" means this text was already stored
  // by the first search.
  if (Trim(text).empty() || btnFind->text() != "&Find") return;
  const size_t before = FFindHistory.size();
  AddFindHistory(FFindHistory, text);
  // The same size with another text in front counts as nothing added, so neither the combo nor the
  // options are rewritten.
  if (FFindHistory.size() == before && FFindHistory.front() != text) return;
  {
    QSignalBlocker block(cbFindReport);
    cbFindReport->clear();
    ShowFindHistory();
    // Clearing the combo also empties its edit field, so the text being searched is put back
    // before FindClick reads it.
    cbFindReport->setEditText(ToQString(text));
  }
  if (!UserOptionsFile) return;
  // Goes through all five keys each time, so old ones don't linger: with three entries, MRU1 to
  // MRU3 are written and MRU4 and MRU5 deleted.
  for (int number = 1; number <= 5; ++number) {
    const std::string key = "MRU" + std::to_string(number);
    if (number <= static_cast<int>(FFindHistory.size()))
      UserOptionsFile->WriteString(FindHistorySection(), key, FFindHistory[number - 1]);
    else
      UserOptionsFile->DeleteKey(FindHistorySection(), key);
  }
}

void TQORReportSelectionForm::FindClick() {
  SaveFindHistory();
  const int found = FindReportLine(FLists.All, FFindIndex + 1, ToLatin1(cbFindReport->currentText()));
  if (found < 0) return;
  FFinding = true;
  SelectPath(FLists.All.Names(found));
  FFinding = false;
  FFindIndex = found;
  btnFind->setText("&Find Next");
  tvReports->setFocus();
}

// Takes a full path in its exact case. Making the node current runs SelectionChanged, which sets
// FFullName and FReportName; an unknown path changes nothing.
void TQORReportSelectionForm::SelectPath(const std::string& path) {
  QTreeWidgetItem* found = nullptr;
  ForEachTreeNode(tvReports, [&](QTreeWidgetItem* node) {
    if (!found && GetFullNodeName(node, Delimiter) == path) found = node;
  });
  if (!found) return;
  for (QTreeWidgetItem* parent = found->parent(); parent; parent = parent->parent()) parent->setExpanded(true);
  tvReports->setCurrentItem(found);
  tvReports->scrollToItem(found);
}

// The order matters: the line must be in the lists before BuildTree reads them, and the node
// exists for SelectPath only after that.
void TQORReportSelectionForm::AddCustomReport(const std::string& path, const std::string& fileName) {
  AddCustomReportLine(FLists, path, fileName);
  BuildTree();
  FDefaultExpandedNodeName = ParentPath(path);
  SelectPath(path);
}

void TQORReportSelectionForm::CloneClick() {
  if (!CanEditReports() || FReportName.empty()) return;
  const bool standard = UpperCase(FFullName).find("CUSTOM") == std::string::npos;
  // A copy of a standard report keeps its folders below the custom node: "A/B/Report" goes into
  // CustomReportsNode + "/A/B". A copy of a custom report stays in the folder of its source.
  const std::string parent =
      standard ? std::string(CustomReportsNode) + Delimiter + ParentPath(FFullName) : ParentPath(FFullName);
  const std::string source = standard ? LastPart(FFullName) : CloneSourceCaption(GetReportCaption(FReportName));
  std::string newFile;
  // The file is copied first; if that fails, the lists and the tree stay unchanged.
  if (!InternalCopyReportFile(standard, newFile)) return;
  const std::string caption = UniqueCopyCaption(FLists.Custom, parent, source);
  InternalRenameCustomReport(newFile, caption);
  AddCustomReport(parent + Delimiter + caption, newFile);
}

void TQORReportSelectionForm::EditClick() {
  if (!CanEditReports() || !IsCustomSelection()) return;
  InternalEditCustomReport();
}

void TQORReportSelectionForm::DeleteClick() {
  QTreeWidgetItem* node = SelectedReportNode();
  if (!CanEditReports() || !node || !IsCustomSelection()) return;
  if (MsgDlg("Please confirm.  Do you want to delete the report:  " + ToLatin1(node->text(0)), mtConfirmation,
             {mbOK, mbCancel}, 0) != mrOk)
    return;
  // The file goes first. If it can't be deleted, its lines stay and the report remains in the
  // tree.
  if (!InternalDeleteCustomReport()) {
    MsgWarning(FormatStringMessage(
        "Unable to delete the report %1.  The report may be read only or you may not have sufficient rights to "
        "delete it.",
        {GetReportCaption(FReportName)}));
    return;
  }
  const std::string fileName = FReportName;
  RemoveLineOfFile(FLists.Custom, fileName);
  RemoveLineOfFile(FLists.All, fileName);
  BuildTree();
  // Nothing stays selected after a delete. BuildTree cleared the names with signals blocked, so
  // the buttons are refreshed explicitly below.
  tvReports->setCurrentItem(nullptr);
  FormUpdateUIAction();
}

// Only opens the editor on the caption; the rename itself happens in RenameEnded once the text has
// changed.
void TQORReportSelectionForm::RenameClick() {
  QTreeWidgetItem* node = SelectedReportNode();
  if (!CanEditReports() || !node || !IsCustomSelection()) return;
  FCaptionBeforeEdit = ToLatin1(node->text(0));
  // Changing the flags fires itemChanged, so this must come before FCaptionInEdit is set, or the
  // rename would end before it began.
  node->setFlags(node->flags() | Qt::ItemIsEditable);
  FCaptionInEdit = true;
  tvReports->editItem(node);
}

// Finishes an edited caption. The flag is cleared first because the flag and text changes below
// would otherwise be taken for another edit.
void TQORReportSelectionForm::RenameEnded(QTreeWidgetItem* node) {
  FCaptionInEdit = false;
  node->setFlags(node->flags() & ~Qt::ItemIsEditable);
  const std::string oldCaption = Trim(FCaptionBeforeEdit);
  const std::string newCaption = Trim(ToLatin1(node->text(0)));
  QSignalBlocker block(tvReports);
  // An empty or unchanged caption never reaches the file. In these cases, and when the file rename
  // fails, the old caption is put back.
  if (newCaption.empty() || newCaption == oldCaption ||
      !InternalRenameCustomReport(FReportName, newCaption)) {
    node->setText(0, ToQString(FCaptionBeforeEdit));
  } else {
    for (TStringList* lines : {&FLists.Custom, &FLists.All}) {
      const int line = lines->IndexOfName(FFullName);
      if (line < 0) continue;
      std::string name = lines->Names(line);
      // Replaces the last occurrence only, since a folder may carry the same text: renaming "Tax"
      // to "Levy" turns "Custom/Tax/Tax" into "Custom/Tax/Levy". FFullName must still hold the old
      // path here, as it finds the line.
      const size_t at = name.rfind(oldCaption);
      if (at != std::string::npos) name.replace(at, oldCaption.size(), newCaption);
      lines->SetString(line, name + "=" + lines->ValueFromIndex(line));
    }
    node->setText(0, ToQString(newCaption));
    FFullName = GetFullNodeName(node, Delimiter);
  }
  // Signals are still blocked, so SelectionChanged doesn't run and the names are cleared by hand.
  tvReports->setCurrentItem(nullptr);
  FFullName.clear();
  FReportName.clear();
  FormUpdateUIAction();
}
