// The report pages over the tax database: "Post Notes" (which templates
// offer a parcel note, rows of SY_RPT_NOTED_REPORTS by relative path) and
// "Report Messages" (the message texts of the templates), each stored in one
// transaction.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTreeWidget>
#include <cstdlib>

#include <QPlainTextEdit>
#include "admin/screens/report_message_exec.h"
#include "admin/screens/report_message_panel.h"
#include "admin/screens/report_notice_panel.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/reportframework/rules/preference_controls_fakes.h"
#include "support/reportframework/rules/template_fixture.h"
#include "sys_option_panel_fixture.h"

namespace {

// Fixture that adds a program folder of its own to the database of the base class. The folder
// holds two templates with a caption and one without, and XDG_DATA_HOME points into it for the
// length of a test, so the pages meet only the templates written here.
class ReportNoticePanelTest : public SysOptionPanelsTest {
 protected:
  void SetUp() override {
    SysOptionPanelsTest::SetUp();
    Program = std::make_unique<TTestProgramFolder>();
    // getenv hands out a pointer into the environment, which the setenv below may invalidate, so
    // the value is copied into a string first. An unset variable becomes nullopt, which keeps it
    // apart from one set to an empty text.
    const char* previous = std::getenv("XDG_DATA_HOME");
    FDataHome = previous ? std::optional<std::string>(previous) : std::nullopt;
    setenv("XDG_DATA_HOME", (Program->Root() + "data").c_str(), 1);
    // The ArchiveFileName line supplies the text under which the tests later find the template in
    // the tree: Alpha.rtm is selected as "Alpha Notice".
    const auto captioned = [this](const char* file, const char* caption) {
      Program->Write(std::string("REPORTS/standard/receipts/") + file,
                     std::string("object R: Report\n  ArchiveFileName = '") + caption + "'\n  Tag = 0\nend\n");
    };
    captioned("Alpha.rtm", "Alpha Notice");
    captioned("Beta.rtm", "Beta Notice");
    // Without an ArchiveFileName the tree shows the file name itself, "Plain.rtm", the case the
    // first test needs for a template that cannot be assigned.
    Program->Write("REPORTS/standard/receipts/Plain.rtm", "object R: Report\n  Tag = 0\nend\n");
    // Rows left from the database's own set-up would turn up in Listed() and Rows(), which the
    // tests compare in full.
    Commit("delete from SY_RPT_NOTED_REPORTS");
  }
  // The panel goes first because it was built on User, the options file and the database. The base
  // class takes its part down last.
  void TearDown() override {
    Panel.reset();
    if (FDataHome)
      setenv("XDG_DATA_HOME", FDataHome->c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
    Program.reset();
    SysOptionPanelsTest::TearDown();
  }

  // Destroys the old panel before building the next, so two never live side by side and references
  // from an earlier call are dead. The new panel reads the stored rows again, which lets a test
  // check what ApplyUpdates really saved.
  TVNSSysPrefReportNoticePanelForm& NewPanel() {
    Panel.reset();
    Panel = std::make_unique<TVNSSysPrefReportNoticePanelForm>(
        std::make_unique<TVNSReportPreferences>(*AppOptionsFile, User, &Db()));
    return *Panel;
  }
  // Searches all levels, since templates sit below folder nodes, and wants exactly one match. The
  // ASSERT leaves only this helper: after a failure the test itself runs on with the old
  // selection.
  void Select(QTreeWidget* tree, const char* text) {
    const QList<QTreeWidgetItem*> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1) << text;
    tree->setCurrentItem(found[0]);
  }
  // Captions of the assigned templates in the order shown. The list is flat, so the top level is
  // enough.
  std::vector<std::string> Listed() const {
    std::vector<std::string> texts;
    for (int i = 0; i < Panel->tvNewReports->topLevelItemCount(); ++i)
      texts.push_back(Panel->tvNewReports->topLevelItem(i)->text(0).toStdString());
    return texts;
  }
  // Fetches the whole table through one Lookup as "name|UPPER;name|UPPER", ordered by REPORT_ID,
  // and cuts it at the semicolons. An empty table gives no list and so an empty vector. A file
  // name holding ';' would be cut in two.
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    const std::optional<std::string> list = Lookup(
        "select list(R, ';') from (select REPORT_FILENAME || '|' || REPORT_FILENAME_UPPER as R from "
        "SY_RPT_NOTED_REPORTS order by REPORT_ID)");
    if (!list || list->empty()) return rows;
    std::size_t start = 0;
    // With "a|A;b|B" the loop finds ';' at 3, stores "a|A" and moves start to 4. No further ';'
    // follows, so the rest, "b|B", is stored after the loop.
    for (std::size_t end; (end = list->find(';', start)) != std::string::npos; start = end + 1)
      rows.push_back(list->substr(start, end - start));
    rows.push_back(list->substr(start));
    return rows;
  }

  std::unique_ptr<TTestProgramFolder> Program;
  TMemoryOptions User;
  std::unique_ptr<TVNSSysPrefReportNoticePanelForm> Panel;

 private:
  std::optional<std::string> FDataHome;
};

TEST_F(ReportNoticePanelTest, AssignAndRemoveStoreRelativePathsAndTheLastChoiceWins) {
  // The row is stored before the panel is built, so the panel meets it while loading.
  Commit(
      "insert into SY_RPT_NOTED_REPORTS (REPORT_FILENAME, REPORT_FILENAME_UPPER) values "
      "('standard\\receipts\\Plain.rtm', 'STANDARD\\RECEIPTS\\PLAIN.RTM')");
  NewPanel();
  EXPECT_TRUE(Listed().empty()) << "a template whose caption is its file name never shows";
  Select(Panel->tvAvailableReports, "Plain.rtm");
  EXPECT_FALSE(Panel->btnAdd->isEnabled());
  Select(Panel->tvAvailableReports, "Alpha Notice");
  EXPECT_TRUE(Panel->btnAdd->isEnabled());
  Panel->actAddExecute();
  EXPECT_FALSE(Panel->btnAdd->isEnabled()) << "listed once";
  Select(Panel->tvAvailableReports, "Beta Notice");
  Panel->actAddExecute();
  SaveScreenshot(Panel.get(), "post_notes_panel");
  Panel->ApplyUpdates();
  // The test deletes the Plain row itself, so the comparison below covers just the rows the panel
  // wrote and says nothing about what Apply does with a row it does not show.
  Commit("delete from SY_RPT_NOTED_REPORTS where REPORT_FILENAME = 'standard\\receipts\\Plain.rtm'");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"standard\\receipts\\Alpha.rtm|STANDARD\\RECEIPTS\\ALPHA.RTM",
                                              "standard\\receipts\\Beta.rtm|STANDARD\\RECEIPTS\\BETA.RTM"}));

  // Alpha removed and assigned again stays; Beta removed goes.
  NewPanel();
  EXPECT_EQ(Listed(), (std::vector<std::string>{"Alpha Notice", "Beta Notice"}));
  // Alpha is removed and added within one session and Beta only removed. Saving has to follow the
  // last choice for each template, not the first or the mere fact of a removal.
  Select(Panel->tvNewReports, "Alpha Notice");
  Panel->actRemoveExecute();
  Select(Panel->tvAvailableReports, "Alpha Notice");
  Panel->actAddExecute();
  Select(Panel->tvNewReports, "Beta Notice");
  Panel->actRemoveExecute();
  Panel->ApplyUpdates();
  EXPECT_EQ(Rows(), std::vector<std::string>{"standard\\receipts\\Alpha.rtm|STANDARD\\RECEIPTS\\ALPHA.RTM"});
}

// Assigns two templates and lets the database refuse the second, to prove that ApplyUpdates passes
// the error on and that both inserts share one transaction.
TEST_F(ReportNoticePanelTest, AFailedSaveStoresNothing) {
  Commit("create exception E_REFUSED 'refused'");
  // The trigger raises for a path that contains 'Beta' and lets Alpha's insert through, so a
  // failure comes after one row has already been written. The exception it names has to exist
  // first, hence the separate commit above.
  Commit(
      "create trigger T_REFUSE for SY_RPT_NOTED_REPORTS before insert as begin "
      "if (new.REPORT_FILENAME containing 'Beta') then exception E_REFUSED; end");
  NewPanel();
  Select(Panel->tvAvailableReports, "Alpha Notice");
  Panel->actAddExecute();
  Select(Panel->tvAvailableReports, "Beta Notice");
  Panel->actAddExecute();
  EXPECT_THROW(Panel->ApplyUpdates(), std::exception);
  EXPECT_TRUE(Rows().empty()) << "Alpha, written first, is rolled back";
}

TEST_F(ReportNoticePanelTest, MessageTypesKeepTheirTextsUntilApplyStoresThem) {
  // The message rows refer to the reports by REPORT_ID, so they are deleted before them.
  Commit("delete from SY_RPT_MSG_DETAILS");
  Commit("delete from SY_RPT_MSG_REPORTS");
  Commit(
      "insert into SY_RPT_MSG_REPORTS (REPORT_ID, REPORT_FILENAME, REPORT_FILENAME_UPPER, SOURCEAPP) values "
      "(1, 'standard\\receipts\\Alpha.rtm', 'STANDARD\\RECEIPTS\\ALPHA.RTM', 'QV')");
  // No Gone.rtm is written in SetUp. Its message 21 tests that a text without a template is
  // neither shown nor lost.
  Commit(
      "insert into SY_RPT_MSG_REPORTS (REPORT_ID, REPORT_FILENAME, REPORT_FILENAME_UPPER, SOURCEAPP) values "
      "(2, 'standard\\receipts\\Gone.rtm', 'STANDARD\\RECEIPTS\\GONE.RTM', 'QV')");
  Commit(
      "insert into SY_RPT_MSG_DETAILS (MESSAGE_ID, REPORT_ID, MESSAGE_TYPE, MESSAGE_DESC) values "
      "(11, 1, 'FOOTER', 'Pay by March 1')");
  Commit(
      "insert into SY_RPT_MSG_DETAILS (MESSAGE_ID, REPORT_ID, MESSAGE_TYPE, MESSAGE_DESC) values "
      "(12, 1, 'HEADER', 'Thank you')");
  Commit(
      "insert into SY_RPT_MSG_DETAILS (MESSAGE_ID, REPORT_ID, MESSAGE_TYPE, MESSAGE_DESC) values "
      "(21, 2, 'FOOTER', 'never shown')");
  TVNSSysPrefReportMessagePanelForm panel;
  QTreeWidget* tree = panel.tvAvailableReports;
  // Three messages are stored, but only 11 and 12 belong to a template that exists.
  ASSERT_EQ(panel.Exec().Records().size(), 2u) << "a missing template shows no message nodes";
  ASSERT_NE(tree->currentItem(), nullptr);
  EXPECT_EQ(tree->currentItem()->text(0), "Alpha Notice") << "the first leaf's report, selected";
  EXPECT_TRUE(panel.memMessage->isReadOnly()) << "a report node is not edited";
  // Looks the node up afresh on each call and gives null when there is none. The type names are
  // unique in the tree because only Alpha shows messages.
  const auto typeNode = [&](const char* type) {
    return tree->findItems(type, Qt::MatchExactly | Qt::MatchRecursive).value(0);
  };
  tree->setCurrentItem(typeNode("FOOTER"));
  EXPECT_FALSE(panel.memMessage->isReadOnly());
  EXPECT_EQ(panel.memMessage->toPlainText(), "Pay by March 1");
  // The text is changed but not applied. Going to HEADER and back to FOOTER must bring the edit
  // back, so it has to be held per message and not just in the memo.
  panel.memMessage->setPlainText("Pay by April 1");
  tree->setCurrentItem(typeNode("HEADER"));
  EXPECT_EQ(panel.memMessage->toPlainText(), "Thank you");
  panel.memMessage->setPlainText("Thanks");
  tree->setCurrentItem(typeNode("FOOTER"));
  EXPECT_EQ(panel.memMessage->toPlainText(), "Pay by April 1") << "each type keeps its own text";
  tree->setCurrentItem(tree->topLevelItem(0));
  EXPECT_TRUE(panel.memMessage->isReadOnly()) << "a folder node is not edited";
  SaveScreenshot(&panel, "report_messages_panel");
  panel.ApplyUpdates();
  // Ordered by MESSAGE_ID this reads messages 11, 12 and 21: both edits arrived, and the text of
  // the missing template is untouched.
  EXPECT_EQ(Lookup("select list(MESSAGE_DESC, '|') from (select MESSAGE_DESC from SY_RPT_MSG_DETAILS "
                   "order by MESSAGE_ID)"),
            std::optional<std::string>("Pay by April 1|Thanks|never shown"));

  // The page made anew after Apply returns to the message node, expanded.
  tree->setCurrentItem(typeNode("HEADER"));
  // The place is taken from one panel and given to another, so it must identify the node by
  // something other than an item pointer. "Thanks" in the new memo comes from the database, where
  // Apply put it.
  const TReportPanelPlace place = panel.SavePlace();
  TVNSSysPrefReportMessagePanelForm made;
  made.RestorePlace(place);
  ASSERT_NE(made.tvAvailableReports->currentItem(), nullptr);
  EXPECT_EQ(made.tvAvailableReports->currentItem()->text(0), "HEADER");
  EXPECT_TRUE(made.tvAvailableReports->currentItem()->parent()->isExpanded());
  EXPECT_EQ(made.memMessage->toPlainText(), "Thanks");
}

}  // namespace
