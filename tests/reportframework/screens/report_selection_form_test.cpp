/*
 * Drives the report selection dialog against template files written into a temporary program
 * folder. Each test writes standard or custom templates first and then starts a form, because the
 * form reads its tree and lists at startup. The tests pick nodes by their full path, click the
 * real buttons and check the tree, the lists, the files on disk and the user options. Answers to
 * message boxes are queued before the click that raises them. The global user options file is
 * swapped for one in the temporary folder while a test runs.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>

#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "foundation/services/options/option_files.h"
#include "reportframework/rules/report_files.h"
#include "reportframework/rules/report_selection_lists.h"
#include "reportframework/rules/template_scans.h"
#include "reportframework/screens/app_report_selection_form.h"
#include "support/foundation/services/temp_folder.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/reportframework/rules/template_fixture.h"
#include "ui/controls/layout_routines.h"
#include "ui/widgets/latin1_text.h"

namespace {

// QV's dialog with the report-editing right given or refused by the test.
class TTestSelectionForm : public TQVReportSelectionForm {
 public:
  explicit TTestSelectionForm(bool right) : FRight(right) {}

 protected:
  bool CanEditReports() const override { return FRight; }

 private:
  bool FRight;
};

// Owns the temporary folder, the redirected data directory and the replaced options file of one
// test. Members that depend on the folder are created after it and released before it.
class ReportSelectionFormTest : public ScriptedDialogsTest {
 protected:
  // The order matters: the data directory, the reports path and the options file are all built
  // from the root of the program folder, so that folder has to exist first.
  void SetUp() override {
    ScriptedDialogsTest::SetUp();
    Program = std::make_unique<TTestProgramFolder>();
    Data = std::make_unique<ScopedEnvironment>("XDG_DATA_HOME", Program->Root() + "data");
    Program->SetOption("Paths", "Reports", Program->Root() + "reports");
    // The options file is a global. The one in place is moved aside here and moved back in
    // TearDown, so searches stored by one test cannot reach the next.
    FPreviousUser = std::move(UserOptionsFile);
    UserOptionsFile = std::make_unique<TMavrelIniFile>(Program->Root() + "user.ini", "Usr");
  }
  // Undoes SetUp in reverse. The options file goes back first, which destroys the temporary one
  // while its folder is still there.
  void TearDown() override {
    UserOptionsFile = std::move(FPreviousUser);
    Data.reset();
    Program.reset();
    ScriptedDialogsTest::TearDown();
  }
  // Writes a template below reports/standard. The subfolders become the tree folders, and the
  // ArchiveFileName text becomes the report's caption; the file name does not show in the tree.
  std::string Standard(const std::string& relative, const std::string& caption) {
    return Program->Write("reports/standard/" + relative,
                          "object R: Report\n  ArchiveFileName = '" + caption + "'\n  Tag = 0\nend\n");
  }
  std::string CustomFolder() const { return GetReportMetadataPath(); }
  // Writes a template straight into the custom folder and returns its full path. The two parts are
  // joined without a separator, so the folder path has to end with one.
  std::string Custom(const std::string& relative, const std::string& caption) {
    WriteTextFile(CustomFolder() + relative, "object R: Report\n  ArchiveFileName = '" + caption + "'\nend\n");
    return CustomFolder() + relative;
  }
  // Builds a form and runs its startup action without showing it. Templates and options must be in
  // place before the call. The second argument of SetDefaultFolder is true only for a non-empty
  // folder, so the default argument starts a form without one.
  static std::unique_ptr<TTestSelectionForm> Started(bool right = true, const std::string& folder = "") {
    auto form = std::make_unique<TTestSelectionForm>(right);
    form->SetDefaultFolder(folder, !folder.empty());
    form->FormStartupAction();
    return form;
  }
  static std::vector<std::string> TopNodes(const QTreeWidget* tree) {
    std::vector<std::string> texts;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) texts.push_back(ToLatin1(tree->topLevelItem(i)->text(0)));
    return texts;
  }
  // A list line pairs the report's tree path with its file, as in "Custom\A\Copy of X=/c/x1.rtm";
  // this keeps the part before the equals sign.
  static std::vector<std::string> Paths(const TStringList& lines) {
    std::vector<std::string> names;
    for (int i = 0; i < lines.Count(); ++i) names.push_back(lines.Names(i));
    return names;
  }
  // Makes the first node with this backslash-joined path current and tells whether there was one.
  // The walk goes on after a match, but the found flag keeps a later duplicate from taking the
  // selection. On false the selection is unchanged, so callers assert the result.
  static bool Select(TQORReportSelectionForm& form, const std::string& path) {
    bool found = false;
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* node) {
      if (!found && GetFullNodeName(node, "\\") == path) {
        form.tvReports->setCurrentItem(node);
        found = true;
      }
      for (int i = 0; i < node->childCount(); ++i) walk(node->child(i));
    };
    for (int i = 0; i < form.tvReports->topLevelItemCount(); ++i) walk(form.tvReports->topLevelItem(i));
    return found;
  }

  std::unique_ptr<TTestProgramFolder> Program;
  std::unique_ptr<ScopedEnvironment> Data;

 private:
  // Holds the global options file while the test's own one is in its place.
  std::unique_ptr<TMavrelIniFile> FPreviousUser;
};

TEST_F(ReportSelectionFormTest, FoldersFollowTheSortOrderOrTheAlphabetAndCaptionsStopAtTheAmpersand) {
  Standard("receipts/r1.rtm", "Receipt Form");
  Standard("collect/c1.rtm", "Collections & Totals");
  Standard("parcels/pclstats/p1.rtm", "Parcel Count");
  auto alphabetical = Started();
  // The folder names are lower case on disk and start with a capital in the tree. "Collections &
  // Totals" is listed as "Collections", the text before the ampersand with the blank trimmed.
  EXPECT_EQ(TopNodes(alphabetical->tvReports), (std::vector<std::string>{"Collect", "Parcels", "Receipts"}));
  EXPECT_EQ(
      Paths(alphabetical->Lists().All),
      (std::vector<std::string>{"Collect\\Collections", "Parcels\\Pclstats\\Parcel Count", "Receipts\\Receipt Form"}));
  // Sort order entries reach only a form started afterwards, hence the second one. As soon as
  // folders have entries, a folder without one, here Parcels, is left out of the tree.
  Program->SetOption("ReportSortOrder", "1", "Receipts");
  Program->SetOption("ReportSortOrder", "2", "Collect");
  auto ordered = Started();
  EXPECT_EQ(TopNodes(ordered->tvReports), (std::vector<std::string>{"Receipts", "Collect"}));
}

TEST_F(ReportSelectionFormTest, ClonesGetACopyCaptionFreeInTheirCustomFolder) {
  const std::string bill = Standard("taxbills/tbbills/bill.rtm", "Tax Bill");
  auto form = Started();
  ASSERT_TRUE(Select(*form, "Taxbills\\Tbbills\\Tax Bill"));
  form->btnClone->click();
  // Cloning moves the selection to the new copy, so the standard report has to be selected again
  // to be cloned a second time.
  ASSERT_TRUE(Select(*form, "Taxbills\\Tbbills\\Tax Bill"));
  form->btnClone->click();
  // The list is sorted by text: the parenthesis in "Copy (2)" comes before the "o" of "Copy of",
  // so the second copy stands first.
  EXPECT_EQ(Paths(form->Lists().Custom), (std::vector<std::string>{"Custom\\Taxbills\\Tbbills\\Copy (2) of Tax Bill",
                                                                   "Custom\\Taxbills\\Tbbills\\Copy of Tax Bill"}));
  EXPECT_EQ(form->FullName(), "Custom\\Taxbills\\Tbbills\\Copy (2) of Tax Bill");
  const std::string second = form->ReportName();
  // The clone lands in the custom folder under the same subfolders as its source,
  // taxbills/tbbills.
  EXPECT_EQ(std::filesystem::path(second).parent_path().string() + "/", CustomFolder() + "taxbills/tbbills/");
  EXPECT_EQ(GetReportCaption(second), "Copy (2) of Tax Bill");
  EXPECT_EQ(GetReportCaption(bill), "Tax Bill") << "the standard template is untouched";

  // A clone of "Copy (2) of Tax Bill" takes the first free copy caption.
  form->btnClone->click();
  EXPECT_EQ(form->FullName(), "Custom\\Taxbills\\Tbbills\\Copy (3) of Tax Bill");
  const struct {
    const char* caption;
    const char* source;
  } sources[] = {{"Copy (2) of Tax Bill", "Tax Bill"}, {"copy of  Tax Bill", "Tax Bill"}, {"Tax Bill", "Tax Bill"}};
  // The copy prefix is removed in its numbered and plain forms, in any case and with extra blanks
  // after it. A caption without a prefix comes back unchanged.
  for (const auto& s : sources) EXPECT_EQ(CloneSourceCaption(s.caption), s.source) << s.caption;
  // Only "Copy (2) of X" is taken here, so the plain "Copy of X" is still the first free caption.
  // Once that is added too, the next free number is 3.
  TStringList custom{"Custom\\A\\Copy (2) of X=/c/x2.rtm"};
  EXPECT_EQ(UniqueCopyCaption(custom, "Custom\\A", "X"), "Copy of X");
  custom.Add("Custom\\A\\Copy of X=/c/x1.rtm");
  EXPECT_EQ(UniqueCopyCaption(custom, "Custom\\A", "X"), "Copy (3) of X");
  // Captions have to differ only within one folder: nothing is listed under Custom\B, so the plain
  // form is free there.
  EXPECT_EQ(UniqueCopyCaption(custom, "Custom\\B", "X"), "Copy of X");
}

TEST_F(ReportSelectionFormTest, FindSelectsMatchesInListOrderAndKeepsFiveSearches) {
  Standard("receipts/r1.rtm", "Receipt Listing");
  Standard("receipts/r2.rtm", "Receipt Form");
  Standard("trans/t1.rtm", "Daily Receipts");
  Standard("trans/t2.rtm", "Transactions");
  auto form = Started();
  form->cbFindReport->setEditText("receipt");
  std::vector<std::string> selected;
  // Three reports match and the button is pressed four times. The search ignores case and does not
  // wrap round: the fourth press stays on the last match, Trans\Daily Receipts.
  for (int press = 0; press < 4; ++press) {
    form->btnFind->click();
    selected.push_back(form->FullName());
  }
  EXPECT_EQ(selected, (std::vector<std::string>{"Receipts\\Receipt Form", "Receipts\\Receipt Listing",
                                                "Trans\\Daily Receipts", "Trans\\Daily Receipts"}));
  EXPECT_EQ(form->btnFind->text(), "&Find Next");

  // With "receipt" from above this makes six different searches, one more than is kept, so the
  // oldest drops out.
  for (const char* text : {"two", "three", "four", "five", "six"}) {
    form->cbFindReport->setEditText(text);
    form->btnFind->click();
  }
  // The newest search is stored under MRU1. Reading a sixth number with "-" as the default proves
  // that no sixth entry was written.
  std::vector<std::string> stored;
  for (int number = 1; number <= 6; ++number)
    stored.push_back(UserOptionsFile->ReadString("TQVReportSelectionForm", "MRU" + std::to_string(number), "-"));
  EXPECT_EQ(stored, (std::vector<std::string>{"six", "five", "four", "three", "two", "-"}));
  // A second form has to fill its box from the stored entries. The stored order is by age, while
  // the box shows them alphabetically.
  auto again = Started();
  std::vector<std::string> items;
  for (int i = 0; i < again->cbFindReport->count(); ++i) items.push_back(ToLatin1(again->cbFindReport->itemText(i)));
  EXPECT_EQ(items, (std::vector<std::string>{"five", "four", "six", "three", "two"})) << "the items show sorted";
}

// Expand All goes back to the report the selection label names when the
// tree's selection moved away from it.
TEST_F(ReportSelectionFormTest, ExpandAllSelectsTheReportTheLabelNames) {
  Standard("receipts/r1.rtm", "Receipt Form");
  Standard("trans/t1.rtm", "Transactions");
  auto form = Started();
  ASSERT_TRUE(Select(*form, "Receipts\\Receipt Form"));
  EXPECT_EQ(form->lblCurrentSelection->text(), "Receipt Form");
  {
    // With the tree's signals blocked the form does not hear of the move, so the label still names
    // Receipt Form while the current node is the Trans folder.
    QSignalBlocker quiet(form->tvReports);
    form->tvReports->setCurrentItem(form->tvReports->topLevelItem(1));
  }
  form->btnExpandAll->click();
  ASSERT_NE(form->tvReports->currentItem(), nullptr);
  EXPECT_EQ(form->tvReports->currentItem()->text(0), "Receipt Form");
  // Trans does not hold the selected report, so its being open shows that every folder was
  // expanded and not just the path to the selection.
  EXPECT_TRUE(form->tvReports->topLevelItem(1)->isExpanded());
}

TEST_F(ReportSelectionFormTest, TheDefaultFolderOpensInAnyCase) {
  Standard("labels/l1.rtm", "Mailing Labels");
  Standard("parcels/pclstats/p1.rtm", "Parcel Count");
  Standard("parcels/other/o1.rtm", "Other");
  // The folder is typed in another case than the tree shows it. It must still be found two levels
  // down, beside a sibling folder.
  auto form = Started(true, "PARCELS\\pclstats");
  ASSERT_NE(form->tvReports->currentItem(), nullptr);
  EXPECT_EQ(GetFullNodeName(form->tvReports->currentItem(), "\\"), "Parcels\\Pclstats");
  EXPECT_TRUE(form->tvReports->currentItem()->isExpanded());
  EXPECT_FALSE(form->tvReports->topLevelItem(0)->isExpanded()) << "the other folders are collapsed";
  // The current node is a folder and not a report, so there is nothing to name in the label and
  // nothing to accept.
  EXPECT_EQ(form->lblCurrentSelection->text(), "(none)");
  EXPECT_FALSE(form->btnOK->isEnabled());
}

TEST_F(ReportSelectionFormTest, DeletingAsksAndAReadOnlyTemplateStays) {
  Standard("receipts/r1.rtm", "Receipt Form");
  const std::string kept = Custom("receipts/kept.rtm", "Kept");
  const std::string gone = Custom("receipts/gone.rtm", "Gone");
  // Takes the write permission from one template only, so the same form can show a deletion that
  // works and one that is refused. It is given back at the end of the test.
  std::filesystem::permissions(kept, std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
  auto form = Started();
  ASSERT_TRUE(Select(*form, "Custom\\Receipts\\Gone"));
  Dialogs.QueueMessageAnswer(mrOk);
  form->btnDelete->click();
  EXPECT_EQ(Dialogs.Messages().back().Message, "Please confirm.  Do you want to delete the report:  Gone");
  EXPECT_FALSE(std::filesystem::exists(gone));
  EXPECT_EQ(Paths(form->Lists().Custom), std::vector<std::string>{"Custom\\Receipts\\Kept"});

  ASSERT_TRUE(Select(*form, "Custom\\Receipts\\Kept"));
  // Two answers are needed here: the first confirms the deletion, the second closes the message
  // that it failed.
  Dialogs.QueueMessageAnswer(mrOk);
  Dialogs.QueueMessageAnswer(mrOk);
  form->btnDelete->click();
  EXPECT_EQ(Dialogs.Messages().back().Message,
            "Unable to delete the report Kept.  The report may be read only or you may not have sufficient rights to "
            "delete it.");
  // A refused deletion leaves the file, its list entry and the selection as they were.
  EXPECT_TRUE(std::filesystem::exists(kept));
  EXPECT_EQ(Paths(form->Lists().Custom), std::vector<std::string>{"Custom\\Receipts\\Kept"});
  EXPECT_EQ(form->FullName(), "Custom\\Receipts\\Kept");
  form->resize(560, 480);
  form->show();
  SaveScreenshot(form.get(), "report_selection_dialog");
  std::filesystem::permissions(kept, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
}

TEST_F(ReportSelectionFormTest, RenamingWritesTheCaptionIntoTheTemplateAndABlankOneKeepsIt) {
  const std::string mine = Custom("mine.rtm", "Mine");
  auto form = Started();
  // The blank text comes first and must restore "Mine" in both the tree and the file. The second
  // text then replaces it, trimmed to "Our Bills". With no standard templates, Custom is the first
  // top node and the report its only child.
  for (const auto& [typed, shown] : {std::pair{"  ", "Mine"}, std::pair{" Our Bills ", "Our Bills"}}) {
    ASSERT_TRUE(Select(*form, std::string("Custom\\") + ToLatin1(form->tvReports->topLevelItem(0)->child(0)->text(0))));
    QTest::keyClick(form->tvReports, Qt::Key_F2);
    QTreeWidgetItem* node = form->tvReports->currentItem();
    ASSERT_NE(node, nullptr);
    // After F2 has started the renaming, setting the node's text stands in for typing and leaving
    // the editor. The form corrects the text and writes the template during this call, so both can
    // be checked at once.
    node->setText(0, typed);
    EXPECT_EQ(ToLatin1(node->text(0)), shown);
    EXPECT_EQ(GetReportCaption(mine), shown);
  }
  EXPECT_EQ(Paths(form->Lists().Custom), std::vector<std::string>{"Custom\\Our Bills"});
}

TEST_F(ReportSelectionFormTest, WithoutTheEditingRightNothingChangesEvenByKey) {
  const std::string custom = Custom("mine.rtm", "Mine");
  auto form = Started(false);
  ASSERT_TRUE(Select(*form, "Custom\\Mine"));
  // Without the right the report can still be chosen and run; only the changing buttons are off.
  EXPECT_TRUE(form->btnOK->isEnabled());
  for (QPushButton* button : {form->btnClone, form->btnEdit, form->btnDelete, form->btnRename})
    EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
  // Disabled buttons do not stop the Delete key or a direct call of the handlers, so these calls
  // check that the handlers test the right themselves. No question may appear either.
  QTest::keyClick(form->tvReports, Qt::Key_Delete);
  form->CloneClick();
  form->RenameClick();
  EXPECT_TRUE(std::filesystem::exists(custom));
  EXPECT_TRUE(Dialogs.Messages().empty());
  EXPECT_EQ(form->Lists().Custom.Count(), 1);
  EXPECT_FALSE(form->btnNew->isVisible() || form->btnHelp->isVisible());
}

}  // namespace
