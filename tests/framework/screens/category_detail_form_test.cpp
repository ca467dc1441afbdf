/*
 * Runs the preferences dialog on sections of an ini file and checks the category tree it builds,
 * the panels it makes for the nodes, and how buttons and keys reach them. UseSection has to run
 * before a dialog is constructed, because the tree comes from the AppOptionsFile in place at that
 * moment. Class names in the section resolve through the registrations made in SetUp. The dialog
 * creates its panels itself, so TSamplePanel reports back through static members that SetUp
 * resets, and loading errors are collected in the fixture through an application exception
 * handler.
 */
#include "framework/screens/category_detail_form.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <fstream>

#include "foundation/services/options/option_files.h"
#include "framework/screens/exception_handlers.h"
#include "framework/screens/form_panel.h"
#include "support/framework/screens/ui_test_support.h"
#include "ui/widgets/forms/form_classes.h"

namespace {

// A panel with one edit; counts its instances and what the dialog asked.
class TSamplePanel : public TQorCategoryDetailPanelForm {
 public:
  TSamplePanel() {
    auto* layout = new QVBoxLayout(this);
    edtValue = new QLineEdit(this);
    edtValue->setObjectName("edtValue");
    layout->addWidget(new QLabel("Value:", this));
    layout->addWidget(edtValue);
    layout->addStretch(1);
    // Counts constructions, not living panels: nothing lowers it, so a panel that is destroyed and
    // made anew counts twice.
    ++Made;
  }
  bool ValidateUpdates() override {
    // The question is recorded before it is answered, so a refused validation appears in Asked as
    // well.
    Asked.push_back("validate");
    return !Refuse;
  }
  void ApplyUpdates() override { Asked.push_back("apply"); }
  void CancelUpdates() override { Asked.push_back("cancel"); }
  bool SetFocustoFirstControl() override {
    edtValue->setFocus();
    return true;
  }
  static bool Permits() { return true; }
  // Static because the registered factory makes the instances and a test has none to prepare. The
  // values outlast a test, hence the reset in SetUp.
  static inline int Made = 0;
  static inline bool Refuse = false;
  static inline std::vector<std::string> Asked;
  QLineEdit* edtValue;
};

// Registered with a permission function that returns false, so a line naming it must leave neither
// a node nor an error.
class TRefusedPanel : public TQorCategoryDetailPanelForm {};

// A registered form of the wrong base class: it is found by name but cannot serve as a panel.
class TPlainDialog : public QDialog {};

struct PreferencesTest : ::testing::Test {
  QTemporaryDir Folder;
  std::vector<std::string> Errors;
  TQorExceptionHandler PreviousHandler;
  // Held by the fixture so that the registrations last through the test body, where the dialog
  // looks the classes up.
  std::unique_ptr<TFormClassRegistration> Registrations[3];

  void SetUp() override {
    TSamplePanel::Made = 0;
    TSamplePanel::Refuse = false;
    TSamplePanel::Asked.clear();
    Registrations[0] = std::make_unique<TFormClassRegistration>(
        "TSamplePanel", [] { return std::make_unique<TSamplePanel>(); }, &TSamplePanel::Permits);
    Registrations[1] = std::make_unique<TFormClassRegistration>(
        "TRefusedPanel", [] { return std::make_unique<TRefusedPanel>(); }, [] { return false; });
    Registrations[2] =
        std::make_unique<TFormClassRegistration>("TPlainDialog", [] { return std::make_unique<TPlainDialog>(); });
    // The handler captures the fixture, so it may stay installed no longer than the fixture lives;
    // TearDown puts the former one back.
    PreviousHandler =
        SetApplicationExceptionHandler([this](const std::exception& error) { Errors.push_back(error.what()); });
  }
  void TearDown() override {
    SetApplicationExceptionHandler(PreviousHandler);
    AppOptionsFile.reset();
  }
  void UseSection(const std::string& lines) {
    const std::string path = Folder.filePath("App.ini").toStdString();
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the options object below is made from the same path.
    std::ofstream(path) << "[Preferences Classes]\n" << lines;
    AppOptionsFile = std::make_unique<TMavrelIniFile>(path, "App");
  }
  // Lists the captions in tree order, parents before their children. An item with a parent is
  // indented by two spaces whatever its depth, so A with the child C gives "A", "  C".
  static std::vector<std::string> TreeTexts(QTreeWidget* tree) {
    std::vector<std::string> texts;
    for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it) {
      std::string indent((*it)->parent() != nullptr ? 2 : 0, ' ');
      texts.push_back(indent + (*it)->text(0).toStdString());
    }
    return texts;
  }
  // Finds the first item in tree order with this caption, or null. The caption is the last part of
  // a dotted name, so "Many.K03" is found as "K03".
  static QTreeWidgetItem* Node(QTreeWidget* tree, const char* text) {
    for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it)
      if ((*it)->text(0) == text) return *it;
    return nullptr;
  }
};

// In the first case B has order 2 and C has order 1, so C comes first under A although B is
// written first. In the second, First has no order and stands before Z. In the last, Hidden has
// only a refused child, so the parent node is missing too.
TEST_F(PreferencesTest, TheTreeFollowsTheOrdersAndLeavesOutRefusedAndFaultyLines) {
  struct Case {
    const char* lines;
    std::vector<std::string> tree;
  } cases[] = {
      {"A.B=TSamplePanel,2\nA.C=TSamplePanel,1\n", {"A", "  C", "  B"}},
      {"Z.B=TSamplePanel,2\nFirst=TSamplePanel\nZ.C=TSamplePanel,1\n", {"First", "Z", "  C", "  B"}},
      {"Z=TSamplePanel\nA=TSamplePanel\n", {"Z", "A"}},  // no orders: the file's order
      {"A.B=TSamplePanel\nHidden.X=TRefusedPanel\nA.R=TRefusedPanel\n", {"A", "  B"}},
  };
  for (const Case& c : cases) {
    UseSection(c.lines);
    TQorPreferencesForm dialog;
    EXPECT_EQ(TreeTexts(dialog.CategoryTreeView), c.tree) << c.lines;
  }
  // A refused class is dropped silently, unlike a class that is unknown or no panel, which is
  // reported.
  EXPECT_TRUE(Errors.empty());
}

// The dialog opens with every caption of its tree whole, however deep, and
// fits a 1280 x 720 screen.
TEST_F(PreferencesTest, TheDialogOpensWithEveryCaptionOfItsTreeWhole) {
  UseSection(
      "Application Configuration=TSamplePanel,300\n"
      "Application Configuration.Software Configuration=TSamplePanel,315\n"
      "Application Configuration.Software Configuration.Import Maps and Conversions=TSamplePanel,316\n");
  TQorPreferencesForm dialog;
  QTreeWidget* tree = dialog.CategoryTreeView;
  // Items under a collapsed parent have no visible rectangle, so the tree is opened before
  // anything is measured.
  tree->expandAll();
  ShowActive(&dialog);
  EXPECT_LE(dialog.width(), 1280);
  EXPECT_LE(dialog.height(), 720);
  for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it) {
    const QRect shown = tree->visualItemRect(*it);
    // The rectangle's left edge already includes the indentation, so a deeper caption starts
    // further right and has less room for the same text.
    const int textEnd = shown.left() + tree->fontMetrics().horizontalAdvance((*it)->text(0));
    EXPECT_LE(textEnd, tree->viewport()->width()) << (*it)->text(0).toStdString();
  }
  SaveScreenshot(&dialog, "preferences_dialog_long_captions");
}

TEST_F(PreferencesTest, AClassThatIsNoPanelOrNotRegisteredIsShownAndSkipped) {
  UseSection("A=TPlainDialog\nB=TNoSuchPanel\nC=TSamplePanel\n");
  TQorPreferencesForm dialog;
  // C stands after both bad lines, so its node proves that loading goes on past a reported error.
  EXPECT_EQ(TreeTexts(dialog.CategoryTreeView), (std::vector<std::string>{"C"}));
  ASSERT_EQ(Errors.size(), 2u);
  EXPECT_EQ(Errors[0],
            "Form TPlainDialog must inherit from either TQorCategoryDetailPanelForm or TQorSecondaryForm and "
            "implement IQorPreferencePanel");
  EXPECT_EQ(Errors[1], "Class TNoSuchPanel not found");
  EXPECT_EQ(dialog.windowTitle(), "Preferences");
}

// "Many" has no line of its own and exists just as the parent of K01 to K20, which makes it a node
// without a panel.
TEST_F(PreferencesTest, ANodeWithoutAPanelLinksToItsFirstFifteenChildren) {
  std::string lines;
  for (int i = 1; i <= 20; ++i)
    lines += "Many.K" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "=TSamplePanel\n";
  UseSection(lines);
  TQorPreferencesForm dialog;
  // isVisible is true for a label only once the windows around it are shown, so the dialog must be
  // up before the links are counted.
  ShowActive(&dialog);
  dialog.CategoryTreeView->setCurrentItem(Node(dialog.CategoryTreeView, "Many"));
  auto* panel = dynamic_cast<TQorNoNodePanelForm*>(dialog.FormPanel->Form());
  ASSERT_NE(panel, nullptr);
  int shown = 0;
  for (QLabel* label : panel->LinkLabel) shown += label->isVisible() ? 1 : 0;
  EXPECT_EQ(shown, 15);
  // Index 2 is the third link, hence K03 below.
  panel->LinkLabelOnClick(panel->LinkLabel[2]);
  EXPECT_EQ(dialog.CategoryTreeView->currentItem()->text(0), "K03");
  EXPECT_NE(dynamic_cast<TSamplePanel*>(dialog.FormPanel->Form()), nullptr);
}

TEST_F(PreferencesTest, PanelsAreMadeOnceAndOnlyMadeOnesAreValidatedAndApplied) {
  UseSection("A=TSamplePanel\nB=TSamplePanel\nC=TSamplePanel\n");
  TQorPreferencesForm dialog;
  dialog.SetShowApplyButton(true);
  TSamplePanel::Made = 0;  // loading asked each class of its kind
  ShowActive(&dialog);
  QTreeWidget* tree = dialog.CategoryTreeView;
  tree->setCurrentItem(Node(tree, "A"));
  tree->setCurrentItem(Node(tree, "B"));
  // Going back to A shows the panel made earlier, so the visits to A and B leave the count at 2,
  // and C, never selected, has no panel.
  tree->setCurrentItem(Node(tree, "A"));
  EXPECT_EQ(TSamplePanel::Made, 2);
  EXPECT_EQ(dialog.NodePanel(Node(tree, "C")), nullptr);

  TSamplePanel::Refuse = true;
  dialog.btnApply->click();
  dialog.OkButton->click();
  // Two panels exist but each click stops at the first refusal: one "validate" from Apply and one
  // from OK, with no "apply".
  EXPECT_EQ(TSamplePanel::Asked, (std::vector<std::string>{"validate", "validate"})) << "the first refusal stops";
  EXPECT_TRUE(dialog.isVisible());

  TSamplePanel::Refuse = false;
  TSamplePanel::Asked.clear();
  QWidget* before = dialog.FormPanel->Form();
  dialog.btnApply->click();
  // Both panels are validated before either is applied, so a refusal by the second would leave the
  // first unapplied.
  EXPECT_EQ(TSamplePanel::Asked, (std::vector<std::string>{"validate", "validate", "apply", "apply"}));
  EXPECT_EQ(TSamplePanel::Made, 3) << "Apply makes the shown panel anew";
  EXPECT_NE(dialog.FormPanel->Form(), before);
  EXPECT_EQ(tree->currentItem()->text(0), "A");
  // Apply let go of B's panel and made just the shown one again, which is why Cancel below asks a
  // single panel.
  EXPECT_EQ(dialog.NodePanel(Node(tree, "B")), nullptr);
  SaveScreenshot(&dialog, "preferences_dialog");

  TSamplePanel::Asked.clear();
  dialog.CancelButton->click();
  EXPECT_EQ(TSamplePanel::Asked, (std::vector<std::string>{"cancel"}));
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(PreferencesTest, TabFromTheTreeGoesToThePanelsFirstControl) {
  UseSection("A=TSamplePanel\n");
  TQorPreferencesForm dialog;
  ShowActive(&dialog);
  dialog.CategoryTreeView->setCurrentItem(Node(dialog.CategoryTreeView, "A"));
  dialog.CategoryTreeView->setFocus();
  QApplication::processEvents();
  QTest::keyClick(dialog.CategoryTreeView, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), static_cast<TSamplePanel*>(dialog.FormPanel->Form())->edtValue);
}

// Tab goes from the tree through the page to OK and Cancel and back to the
// tree; Enter in the page's box presses nothing, Enter on a focused button
// presses it.
TEST_F(PreferencesTest, TabRunsThroughThePageToTheButtonsAndEnterPressesOnlyAFocusedButton) {
  UseSection("A=TSamplePanel\n");
  TQorPreferencesForm dialog;
  ShowActive(&dialog);
  dialog.CategoryTreeView->setCurrentItem(Node(dialog.CategoryTreeView, "A"));
  dialog.CategoryTreeView->setFocus();
  QApplication::processEvents();
  QWidget* const edit = static_cast<TSamplePanel*>(dialog.FormPanel->Form())->edtValue;
  std::vector<QWidget*> visited;
  for (int tab = 0; tab < 4; ++tab) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    visited.push_back(QApplication::focusWidget());
  }
  // The fourth Tab closes the circle at the tree. The Apply button is not on the way; this test
  // does not turn it on.
  EXPECT_EQ(visited, (std::vector<QWidget*>{edit, dialog.OkButton, dialog.CancelButton, dialog.CategoryTreeView}));

  // The key is sent straight to the box, although the focus is back on the tree by now.
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_TRUE(dialog.isVisible()) << "Enter in a box presses no button";
  EXPECT_TRUE(TSamplePanel::Asked.empty());
  dialog.OkButton->setFocus(Qt::TabFocusReason);
  QTest::keyClick(dialog.OkButton, Qt::Key_Return);
  EXPECT_EQ(TSamplePanel::Asked, (std::vector<std::string>{"validate", "apply"}));
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

}  // namespace
