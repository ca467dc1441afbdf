/*
 * Runs a dialog with a tree of categories on the left and the chosen category's page on the right.
 * The tree is built from the lines of one options section, each holding a dotted node path, a
 * class name and an optional order. A page is made when its node first becomes current and is then
 * kept in FPanels under that node, so later visits find it with its edits. OK, Apply, Cancel and
 * Escape work through the pages made so far by way of IQorPreferencePanel. A node without a class
 * gets a page of links to its children, which lead back through the tree's current item.
 */
#include "framework/screens/category_detail_form.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <functional>
#include <stdexcept>

#include "foundation/services/database/abort_exception.h"
#include "foundation/services/dialogs/cursor_stack.h"
#include "foundation/services/dialogs/dialog_service.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/options/option_files.h"
#include "framework/screens/exception_handlers.h"
#include "framework/screens/form_panel.h"
#include "framework/screens/wizard_keys.h"
#include "ground/values/assertion_failed.h"
#include "ui/controls/layout_routines.h"
#include "ui/widgets/forms/clerk_changes.h"
#include "ui/widgets/forms/form_classes.h"
#include "ui/widgets/latin1_text.h"
#include "ui/widgets/screen_lock.h"

namespace {

const char* const UnsavedChangesQuestion =
    "You have made changes that are not saved.  If you close this window now, you will lose your changes.  Do you "
    "want to close it and lose your changes?";

// The class name of a panel line's value: the text before its first ",".
std::string PanelLineClass(const std::string& value) {
  // Without a comma find gives npos and substr returns the whole value. A value such as ",5" gives
  // an empty name, which stands for the no-node page.
  return value.substr(0, value.find(','));
}

// The order after the first ","; 0 and false when there is none.
bool PanelLineOrder(const std::string& value, unsigned& order) {
  // The whole rest after the first comma must be a number: "X,12" gives 12, while "X, 12",
  // "X,12,a", "X," and a number too large for unsigned all answer false. order stays 0 in each of
  // those cases, so the caller can use it either way.
  order = 0;
  const std::size_t comma = value.find(',');
  if (comma == std::string::npos) return false;
  const std::string rest = value.substr(comma + 1);
  unsigned parsed = 0;
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), parsed);
  if (error != std::errc() || end != rest.data() + rest.size() || rest.empty()) return false;
  order = parsed;
  return true;
}

// Whether the line's panel class may be shown; raises for a class that is
// no panel and for one that is not registered.
bool PanelLinePermitted(const std::string& className) {
  if (className.empty()) return true;  // the no-node panel
  // The class can only be judged by an instance, so one is made here and destroyed on return; the
  // page the user sees is made later by CategoryTreeViewChange. Constructors of page classes
  // therefore also run while the tree is loading.
  std::unique_ptr<QDialog> probe = CreateFormOfClass(className);
  if (!probe) throw std::runtime_error("Class " + className + " not found");
  const bool panel = dynamic_cast<TQorCategoryDetailPanelForm*>(probe.get()) != nullptr;
  if (!panel && dynamic_cast<TQorSecondaryForm*>(probe.get()) == nullptr)
    throw EAssertionFailed("Form " + className +
                           " must inherit from either TQorCategoryDetailPanelForm or TQorSecondaryForm and "
                           "implement IQorPreferencePanel");
  return FormClassPermits(className);
}

QPushButton* CategoryButton(QWidget* parent, const char* name, const QString& caption) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  // Inside a QDialog a push button is auto-default unless told otherwise, and Enter pressed in a
  // text box would then click it.
  button->setAutoDefault(false);
  return button;
}

}  // namespace

TQorCategoryDetailPanelForm::TQorCategoryDetailPanelForm(QWidget* owner)
    : TQORCustomForm(owner), FControlColors(std::make_unique<TQorSetControlColors>()) {}

TQorCategoryDetailPanelForm::~TQorCategoryDetailPanelForm() = default;

TQorCategoryDetailForm* TQorCategoryDetailPanelForm::Dialog() const {
  // The page is re-parented when it is shown, so the dialog is looked up at each call instead of
  // being stored. Answers null while the page is not inside such a dialog.
  for (QWidget* parent = parentWidget(); parent != nullptr; parent = parent->parentWidget())
    if (auto* dialog = dynamic_cast<TQorCategoryDetailForm*>(parent)) return dialog;
  return nullptr;
}

TQorPreferencesPanelForm::TQorPreferencesPanelForm(QWidget* parent) : TQorSecondaryForm(parent) {
  FormCreate();
}

TQorCategoryDetailForm::TQorCategoryDetailForm(std::string sectionName, QWidget* parent)
    : TQorSecondaryForm(parent), FSectionName(std::move(sectionName)) {
  FormCreate();
  auto* layout = new QVBoxLayout(this);
  auto* body = new QHBoxLayout();
  auto* treeColumn = new QVBoxLayout();
  // No Alt letter: each letter of the word is one a panel beside the tree
  // holds ("&Cancel", "&Assign", "Dele&te User", "&Edit", "&Groups", "Internet &Options",
  // "&Rights", "Clear S&ys Message"); the tree is the dialog's first control.
  CategoryLabel = new QLabel(tr("Category"), this);
  CategoryLabel->setObjectName(QStringLiteral("CategoryLabel"));
  CategoryTreeView = new QTreeWidget(this);
  CategoryTreeView->setObjectName(QStringLiteral("CategoryTreeView"));
  CategoryTreeView->setHeaderHidden(true);
  CategoryLabel->setBuddy(CategoryTreeView);
  treeColumn->addWidget(CategoryLabel);
  treeColumn->addWidget(CategoryTreeView, 1);
  body->addLayout(treeColumn);
  FormPanel = new TQorFormPanel(this);
  FormPanel->setObjectName(QStringLiteral("FormPanel"));
  body->addWidget(FormPanel, 1);
  layout->addLayout(body, 1);
  auto* lowerBevel = new QFrame(this);
  lowerBevel->setObjectName(QStringLiteral("LowerBevel"));
  lowerBevel->setFrameShape(QFrame::HLine);
  lowerBevel->setFrameShadow(QFrame::Sunken);
  layout->addWidget(lowerBevel);
  auto* buttons = new QHBoxLayout();
  buttons->setSpacing(10);
  buttons->addStretch(1);
  btnPrint = CategoryButton(this, "btnPrint", tr("Print"));
  OkButton = CategoryButton(this, "OkButton", tr("OK"));
  btnApply = CategoryButton(this, "btnApply", tr("Apply"));
  CancelButton = CategoryButton(this, "CancelButton", tr("Cancel"));
  for (QPushButton* button : {btnPrint, OkButton, btnApply, CancelButton}) buttons->addWidget(button);
  layout->addLayout(buttons);
  connect(OkButton, &QPushButton::clicked, this, [this] { OkButtonClick(); });
  connect(btnApply, &QPushButton::clicked, this, [this] { btnApplyClick(); });
  connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButtonClick(); });
  connect(btnPrint, &QPushButton::clicked, this, [this] { btnPrintClick(); });
  // Connected before LoadCategoryPanelDefs, so a node made current while the tree is being built
  // already opens its page. The handler uses FormPanel and the four buttons, which is why they are
  // made first.
  connect(CategoryTreeView, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* node) { CategoryTreeViewChange(node); });
  setTabOrder(CategoryTreeView, FormPanel);
  LoadCategoryPanelDefs();
  FitCategoryTree();
  CategoryTreeView->collapseAll();
  // collapseAll also closes the branches above the current node; scrollToItem opens its parents
  // again so that it can be seen.
  if (QTreeWidgetItem* current = CategoryTreeView->currentItem()) CategoryTreeView->scrollToItem(current);
  btnApply->hide();
  btnPrint->hide();
  // Enter presses the focused button (none is the dialog's default, so Enter
  // in a box presses nothing); Tab leaves a page's grid.
  new TQorWizardKeys(this);
  CategoryTreeView->setFocus();
}

void TQorCategoryDetailForm::FitCategoryTree() {
  // Every node's caption shows whole at its depth, expanded or not.
  const QFontMetrics metrics(CategoryTreeView->font());
  int widest = 0;
  std::function<void(QTreeWidgetItem*, int)> measure = [&](QTreeWidgetItem* item, int depth) {
    // The root level is indented too, hence depth + 1. With an indentation of 20, a caption 90
    // wide at depth 2 needs 3 * 20 + 90 = 150.
    widest = std::max(widest, (depth + 1) * CategoryTreeView->indentation() + metrics.horizontalAdvance(item->text(0)));
    for (int i = 0; i < item->childCount(); ++i) measure(item->child(i), depth + 1);
  };
  for (int i = 0; i < CategoryTreeView->topLevelItemCount(); ++i) measure(CategoryTreeView->topLevelItem(i), 0);
  // Room beyond the captions: the frame on both sides, 16 more, and a vertical scroll bar, so that
  // its appearance covers no text. With a frame of 1 and a bar of 16 this is 34, and the 150 above
  // becomes 184, just over the minimum of 180.
  const int chrome = 2 * CategoryTreeView->frameWidth() + 16 +
                     CategoryTreeView->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, CategoryTreeView);
  CategoryTreeView->setFixedWidth(std::max(180, widest + chrome));
  // Room for the tree beside a page; it fits a 1280 x 720 screen.
  resize(CategoryTreeView->width() + 620, 560);
}

TQorCategoryDetailForm::~TQorCategoryDetailForm() {
  // Must be set before the tree is emptied: a change of the current item raised meanwhile would
  // otherwise make new pages in a dialog being destroyed.
  FClosing = true;
  ReleaseCategoryPanelDefs();
}

// Turns the section's lines into FForms, which both the tree and the later class lookup use. Lines
// whose class is not permitted are left out, so they get no node of their own. Without an options
// file the list stays empty.
void TQorCategoryDetailForm::LoadCategoryPanelDefs() {
  TStringList read;
  if (AppOptionsFile) AppOptionsFile->ReadSectionValues(FSectionName, read);
  std::vector<std::string> kept;
  bool sorted = false;
  for (int i = 0; i < read.Count(); ++i) {
    const std::string value = read.ValueFromIndex(i);
    unsigned order = 0;
    // PanelLineOrder has to stand on the left of the ||. The other way round, once one line had an
    // order the call would be skipped and every later line would keep order 0.
    sorted = PanelLineOrder(value, order) || sorted;
    try {
      if (!PanelLinePermitted(PanelLineClass(value))) continue;
    } catch (const std::exception& error) {
      // A line with a bad class is reported and dropped, and the remaining lines still load.
      HandleApplicationException(error);
      continue;
    }
    char prefix[16];
    // Padding to ten places makes text order equal number order: 2 sorts before 10 because a space
    // sorts before a digit. The largest 32-bit value, 4294967295, has exactly ten digits, so the
    // prefix is ten characters long for each line.
    std::snprintf(prefix, sizeof prefix, "%10u", order);
    kept.push_back(prefix + read.Strings(i));
  }
  // One order anywhere sorts the whole list; with none the file's own sequence stands. Lines
  // without an order count as 0 and come first, and equal orders fall back to the text of the
  // line. For example "A=X,10", "B=Y,2" and "C=Z" come out as C, B, A.
  if (sorted) std::stable_sort(kept.begin(), kept.end());
  FForms.Clear();
  // Cuts off the ten-character sort prefix again.
  for (const std::string& line : kept) FForms.Add(line.substr(10));
  BuildTreeView(CategoryTreeView, true, ".", FForms);
}

QWidget* TQorCategoryDetailForm::NodePanel(QTreeWidgetItem* node) const {
  // Null means that the node has not been opened, that its page has since been destroyed, or that
  // node itself is null, since no page is stored under a null node. Callers pass the tree's
  // current item without checking it.
  const auto found = FPanels.find(node);
  return found == FPanels.end() ? nullptr : found->second.data();
}

void TQorCategoryDetailForm::CategoryTreeViewChange(QTreeWidgetItem* node) {
  if (node == nullptr || FClosing) return;
  // Held in a QPointer because the focused widget may be destroyed while pages are switched.
  QPointer<QWidget> focused = QApplication::focusWidget();
  {
    // The inner block ends the screen lock and the hourglass before the focus is put back below.
    TScreenLockScope lock;
    THourglassScope hourglass;
    // Each page starts without Print; it stays hidden until SetShowPrintButton is called.
    btnPrint->hide();
    if (NodePanel(node) == nullptr) {
      // A node that exists only as part of a longer path has no line: with just "A.B=X" listed,
      // "A" gives -1, an empty class name and so the page of links. The separator must match the
      // one given to BuildTreeView.
      const int line = FForms.IndexOfName(GetFullNodeName(node, "."));
      const std::string className = line < 0 ? std::string() : PanelLineClass(FForms.ValueFromIndex(line));
      QWidget* panel = nullptr;
      if (className.empty())
        panel = new TQorNoNodePanelForm(this);
      else if (std::unique_ptr<QDialog> made = CreateFormOfClass(className))
        panel = made.release();
      if (panel != nullptr) {
        // The page is made as a QDialog, which is a window of its own; the Qt::Widget flag turns
        // it into an embedded child. From here on the Qt parent owns it.
        panel->setParent(this, Qt::Widget);
        FPanels[node] = panel;
      }
    }
    if (QWidget* panel = NodePanel(node)) {
      FormPanel->SetForm(panel);
      if (auto* noNode = dynamic_cast<TQorNoNodePanelForm*>(panel)) {
        noNode->SetParentForm(this);
        noNode->SetNode(node);
      }
      // Runs each time the node becomes current, not just when the page is made, so a page's setup
      // has to bear being repeated.
      if (auto* preference = dynamic_cast<IQorPreferencePanel*>(panel)) preference->SetupAsPreferenceForm();
    }
    ButtonsAfterPanel();
  }
  // Switching pages can move the focus, so it goes back to where it was, such as the tree during
  // arrow-key browsing, provided that widget can still take it.
  if (focused != nullptr && isActiveWindow() && focused->isVisible() && focused->isEnabled()) focused->setFocus();
}

void TQorCategoryDetailForm::ButtonsAfterPanel() {
  // A panel made now joins the end of the Tab order: the buttons follow it,
  // so Tab goes from the tree through the page to the buttons.
  for (QWidget* button : {btnPrint, OkButton, btnApply, CancelButton}) {
    // The focus chain is a ring, so the widget before the dialog is the last one in Tab order.
    // Moving the buttons there one by one turns tree, Print, OK, Apply, Cancel, page into tree,
    // page, Print, OK, Apply, Cancel.
    QWidget* last = previousInFocusChain();
    while (last != this && last->focusPolicy() == Qt::NoFocus) last = last->previousInFocusChain();
    if (last != this && last != button) setTabOrder(last, button);
  }
}

std::vector<IQorPreferencePanel*> TQorCategoryDetailForm::MadePanels() const {
  // Only pages already opened are listed, in tree order. A category the user never visited is
  // therefore neither validated, applied nor cancelled.
  std::vector<IQorPreferencePanel*> panels;
  for (QTreeWidgetItemIterator it(CategoryTreeView); *it != nullptr; ++it)
    if (auto* panel = dynamic_cast<IQorPreferencePanel*>(NodePanel(*it))) panels.push_back(panel);
  return panels;
}

bool TQorCategoryDetailForm::ValidateUpdates() {
  for (IQorPreferencePanel* panel : MadePanels())
    if (!panel->ValidateUpdates()) return false;
  return true;
}

// Applies the pages in tree order and stops at the first that fails. Pages before it have then
// already applied their edits, and InternalOnApply is not reached.
void TQorCategoryDetailForm::ApplyUpdates() {
  for (QTreeWidgetItemIterator it(CategoryTreeView); *it != nullptr; ++it) {
    auto* panel = dynamic_cast<IQorPreferencePanel*>(NodePanel(*it));
    if (panel == nullptr) continue;
    try {
      panel->ApplyUpdates();
    } catch (const EAbort&) {
      // Passed on with its type intact; the general handler below would turn it into a
      // runtime_error carrying the page's name.
      throw;
    } catch (const std::exception& error) {
      // The page that failed is named; the dialog stays open with every edit.
      throw std::runtime_error(ToLatin1((*it)->text(0)) + ": " + error.what());
    }
  }
  InternalOnApply();
}

bool TQorCategoryDetailForm::ValidateAndApply() {
  // All made pages are validated before the first is applied, so a refused value on a later page
  // stops the run before anything is written. A false answer keeps the dialog open.
  if (!ValidateUpdates()) return false;
  try {
    ApplyUpdates();
  } catch (const std::exception& error) {
    HandleApplicationException(error);
    return false;
  }
  return true;
}

void TQorCategoryDetailForm::CancelUpdates() {
  for (IQorPreferencePanel* panel : MadePanels()) panel->CancelUpdates();
}

void TQorCategoryDetailForm::OkButtonClick() {
  if (ValidateAndApply()) accept();
}

void TQorCategoryDetailForm::btnApplyClick() {
  if (!ValidateAndApply()) return;
  QTreeWidgetItem* selected = CategoryTreeView->currentItem();
  // The pages are dropped after a successful apply so that the current one, and the others when
  // next visited, are made afresh.
  ReleaseCategoryPanelForms(nullptr);
  if (selected == nullptr) selected = CategoryTreeView->topLevelItem(0);
  // Called directly because the current item has not changed and the tree sends no signal. With an
  // empty tree selected is null, which the handler ignores.
  CategoryTreeViewChange(selected);
}

void TQorCategoryDetailForm::CancelButtonClick() {
  reject();
}

// Escape asks before edits are lost, while the Cancel button closes at once. MayLoseClerkChanges
// is consulted only when no made page reports unsaved changes.
void TQorCategoryDetailForm::EscapeClose() {
  const std::vector<IQorPreferencePanel*> panels = MadePanels();
  const bool unsaved =
      std::any_of(panels.begin(), panels.end(), [](IQorPreferencePanel* panel) { return panel->HasUnsavedChanges(); });
  if (unsaved) {
    TMessageDialogRequest question;
    question.Message = UnsavedChangesQuestion;
    question.DialogType = mtWarning;
    question.Buttons = TMsgDlgButtons{mbYes, mbNo};
    question.DefaultButton = mbNo;
    // Any answer but Yes keeps the window open, and No is the default button.
    if (DialogService().ShowMessageDialog(question).Result != mrYes) return;
  } else if (!MayLoseClerkChanges(this)) {
    return;
  }
  CancelButtonClick();
}

void TQorCategoryDetailForm::keyPressEvent(QKeyEvent* event) {
  // QDialog's own handling of Escape would call reject directly and skip the question. Escape with
  // a modifier goes to the base class.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    EscapeClose();
    return;
  }
  TQorSecondaryForm::keyPressEvent(event);
}

void TQorCategoryDetailForm::reject() {
  // Cancel and a confirmed Escape both arrive here, so the pages undo their edits in one place,
  // before the dialog closes. OK goes through accept and does not pass here.
  CancelUpdates();
  TQorSecondaryForm::reject();
}

void TQorCategoryDetailForm::btnPrintClick() {
  // Does nothing when there is no current page or when the page is of another base class.
  if (auto* panel = dynamic_cast<TQorCategoryDetailPanelForm*>(NodePanel(CategoryTreeView->currentItem())))
    panel->PrintButtonClick();
}

// Drops every page except keepNode's; null drops them all.
void TQorCategoryDetailForm::ReleaseCategoryPanelForms(QTreeWidgetItem* keepNode) {
  for (auto it = FPanels.begin(); it != FPanels.end();) {
    if (it->first == keepNode) {
      ++it;
      continue;
    }
    if (QWidget* panel = it->second) {
      // Taken out of FormPanel first, so that it does not go on holding a page about to be
      // destroyed.
      if (FormPanel->Form() == panel) FormPanel->SetForm(nullptr);
      panel->hide();
      // Destruction waits for the event loop, so a handler still running in the page can return;
      // hide takes it off the screen in the meantime.
      panel->deleteLater();
    }
    it = FPanels.erase(it);
  }
}

void TQorCategoryDetailForm::ReleaseCategoryPanelDefs() {
  // The pages go before the nodes because FPanels is keyed by node pointers, which clear makes
  // invalid.
  ReleaseCategoryPanelForms(nullptr);
  CategoryTreeView->clear();
}

void TQorCategoryDetailForm::SetShowApplyButton(bool value) {
  // Remembered so that ShowOKApplyCancelButtons(true) brings back Apply only where it was wanted:
  // with it off, hiding and showing the buttons returns just OK and Cancel.
  FShowApply = value;
  btnApply->setVisible(value);
}

void TQorCategoryDetailForm::ShowOKApplyCancelButtons(bool value) {
  OkButton->setVisible(value);
  CancelButton->setVisible(value);
  btnApply->setVisible(value && FShowApply);
}

void TQorCategoryDetailForm::SetShowPrintButton(bool value) {
  btnPrint->setVisible(value);
}

bool TQorCategoryDetailForm::focusNextPrevChild(bool next) {
  // Tab from the tree goes to the panel's first control when the panel takes it.
  if (next && QApplication::focusWidget() == CategoryTreeView)
    if (auto* panel = dynamic_cast<IQorPreferencePanel*>(FormPanel->Form()))
      if (panel->SetFocustoFirstControl()) return true;
  return TQorSecondaryForm::focusNextPrevChild(next);
}

// The section name has to go to the base constructor, since that already reads the section and
// builds the tree.
TQorPreferencesForm::TQorPreferencesForm(QWidget* parent) : TQorCategoryDetailForm("Preferences Classes", parent) {
  setWindowTitle(tr("Preferences"));
}

TQorNoNodePanelForm::TQorNoNodePanelForm(QWidget* parent) : TQorPreferencesPanelForm(parent) {
  auto* layout = new QVBoxLayout(this);
  for (int i = 0; i < LinkCount; ++i) {
    LinkLabel[i] = new QLabel(tr("Empty"), this);
    LinkLabel[i]->setObjectName(QStringLiteral("LinkLabel%1").arg(i + 1));
    LinkLabel[i]->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    QLabel* label = LinkLabel[i];
    // The label is captured by value, so the handler knows which link was activated; the link's
    // own target is the same for all of them.
    connect(label, &QLabel::linkActivated, this, [this, label] { LinkLabelOnClick(label); });
    layout->addWidget(label);
  }
  layout->addStretch(1);
}

void TQorNoNodePanelForm::SetNode(QTreeWidgetItem* node) {
  FNode = node;
  // All links are hidden first, so none is left from an earlier call when the node now has fewer
  // children.
  for (QLabel* label : LinkLabel) label->hide();
  if (node == nullptr) return;
  // Children beyond LinkCount get no link here and are reached through the tree.
  for (int i = 0; i < std::min(LinkCount, node->childCount()); ++i) {
    const QString text = node->child(i)->text(0);
    // The caption is shown as rich text, so characters such as & and < must be escaped. The plain
    // caption is kept in nodeText, because that is what the click handler compares with the tree.
    LinkLabel[i]->setText(QStringLiteral("<a href=\"node\">%1</a>").arg(text.toHtmlEscaped()));
    LinkLabel[i]->setProperty("nodeText", text);
    LinkLabel[i]->show();
  }
}

void TQorNoNodePanelForm::LinkLabelOnClick(QLabel* sender) {
  if (sender == nullptr || FDialog == nullptr) return;
  const QString text = sender->property("nodeText").toString();
  for (QTreeWidgetItemIterator it(FDialog->CategoryTreeView); *it != nullptr; ++it)
    if ((*it)->text(0) == text) {
      // Changing the current item raises the tree's signal, so CategoryTreeViewChange opens the
      // page just as a click in the tree would. This page of links stays in FPanels for the next
      // visit.
      FDialog->CategoryTreeView->setCurrentItem(*it);
      return;
    }
}
