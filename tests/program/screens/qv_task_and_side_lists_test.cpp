/*
 * Feeds option lines to the two parsers behind the main window's task list and side lists, and
 * compares what comes out entry by entry. Both parsers take the user's rights as callbacks, so
 * plain lambdas stand in for a logged-in user and no window or database is needed. A third test
 * pins the key code table that the task shortcuts depend on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/services/options/mavrel_ini_file.h"
#include "ground/dbtesting/temp_folder.h"
#include "ground/values/string_list.h"
#include "program/screens/qv_primary_tasks.h"
#include "program/screens/qv_related_items.h"

namespace {

std::vector<std::string> Captions(const std::vector<TQVRelatedItem>& items) {
  std::vector<std::string> captions;
  for (const TQVRelatedItem& item : items) captions.push_back(item.Caption + "=" + item.Value);
  return captions;
}

TEST(QVPrimaryTasksTest, TasksAndShortcutsStaySideBySide) {
  db::testing::TempFolder folder;
  TMavrelIniFile options(folder.File("App.ini"), "App");
  // Each value reads caption, class, shortcut text and key code, parted by "&". Seven lines give
  // five tasks: b is refused by the callback and g names no class. Line c has no code, d has "F5"
  // where a number belongs and e has 9999, which maps to no key; these three stay as tasks but
  // lose their shortcut text too. The quotes in e keep the "&" inside its caption.
  const char* lines[][2] = {
      {"a", "Overview&TVNSOverviewForm&F2&113"},
      {"b", "Secret&TQVSecretForm&F3&114"},
      {"c", "Parcels&TQVMasterFileForm&F4"},
      {"d", "Bills&TQVTaxBillViewForm&F5&F5"},
      {"e", "\"Receipts & more\"&TQVTaxReceiptForm&Ctrl+R&9999"},
      {"f", "Pay list&TQVTaxReceiptBatchForm&F9&120"},
      {"g", "Nothing&&F10&121"},
  };
  for (const auto& line : lines) options.WriteString("QVPrimaryTasks", line[0], line[1]);
  const auto tasks = ReadPrimaryTasks(options, [](const std::string& name) { return name != "TQVSecretForm"; });
  struct Expected {
    const char* caption;
    const char* className;
    const char* shortcut;
    int qtKey;
  } expected[] = {
      {"Overview", "TVNSOverviewForm", "F2", Qt::Key_F2},
      {"Parcels", "TQVMasterFileForm", "", 0},
      {"Bills", "TQVTaxBillViewForm", "", 0},
      {"Receipts & more", "TQVTaxReceiptForm", "", 0},
      {"Pay list", "TQVTaxReceiptBatchForm", "F9", Qt::Key_F9},
  };
  ASSERT_EQ(tasks.size(), std::size(expected));
  for (std::size_t i = 0; i < tasks.size(); ++i) {
    EXPECT_EQ(tasks[i].Caption, expected[i].caption) << i;
    EXPECT_EQ(tasks[i].ClassName, expected[i].className) << i;
    EXPECT_EQ(tasks[i].ShortcutCaption, expected[i].shortcut) << i;
    EXPECT_EQ(tasks[i].QtKey, expected[i].qtKey) << i;
  }
  // The Windows code is kept beside the Qt key it was mapped to.
  EXPECT_EQ(tasks[0].KeyCode, 113);
}

// Codes without a Qt key, negative ones included, give 0. Both digit rows map to plain digits:
// 105, the keypad's 9, gives Key_9.
TEST(QVPrimaryTasksTest, WindowsKeyCodesMapToQtKeys) {
  struct Case {
    int code;
    int key;
  } cases[] = {
      {113, Qt::Key_F2},    {123, Qt::Key_F12},   {65, Qt::Key_A}, {90, Qt::Key_Z}, {48, Qt::Key_0}, {105, Qt::Key_9},
      {13, Qt::Key_Return}, {46, Qt::Key_Delete}, {0, 0},          {255, 0},        {-1, 0}};
  for (const Case& c : cases) EXPECT_EQ(QtKeyOfVirtualKey(c.code), c.key) << c.code;
}

TEST(QVRelatedItemsTest, SideListsFollowTheClassSectionAndTheUsersRights) {
  TStringList lines;
  // An entry without "&" serves as both caption and value.
  lines.Add("Tools1=Estimate&TQVEstimateCalcToolForm");
  lines.Add("Tools2=TQVPiltToolForm");
  lines.Add("Tools3=Hidden&TQVHiddenToolForm");
  lines.Add("Steps1=List&0");
  // With three parts the last one is the value and the middle one is dropped, so this gives
  // "Detail=1".
  lines.Add("Steps2=Detail&x&1");
  lines.Add("Steps3=Secret&2");
  lines.Add("Graphs1=Chart&3");
  lines.Add("Other=ignored");
  TQVRelatedItemRules rules;
  rules.ClassPermitted = [](const std::string& name) { return name != "TQVHiddenToolForm"; };
  rules.ViewPermitted = [](int index) { return index != 2; };
  TQVRelatedItems items = BuildRelatedItems(lines, rules);
  EXPECT_EQ(Captions(items.Tools),
            (std::vector<std::string>{"Estimate=TQVEstimateCalcToolForm", "TQVPiltToolForm=TQVPiltToolForm"}));
  EXPECT_EQ(Captions(items.Steps), (std::vector<std::string>{"List=0", "Detail=1"}));
  EXPECT_EQ(Captions(items.Graphs), (std::vector<std::string>{"Chart=3"}));
  EXPECT_EQ(Captions(items.Reports), (std::vector<std::string>{"No Reports Defined=NOREPORT"}));

  // The class callback still accepts TQVPiltToolForm, yet the public-only rule removes it.
  rules.OnlyPublic = true;
  items = BuildRelatedItems(lines, rules);
  EXPECT_EQ(Captions(items.Tools), (std::vector<std::string>{"Estimate=TQVEstimateCalcToolForm"}));

  // Empty Tools and Steps get a placeholder entry, while empty Graphs stay empty.
  items = BuildRelatedItems(TStringList(), rules);
  EXPECT_EQ(Captions(items.Tools), (std::vector<std::string>{"No Tools Defined=NOFORM"}));
  EXPECT_EQ(Captions(items.Steps), (std::vector<std::string>{"No Steps Defined="}));
  EXPECT_TRUE(items.Graphs.empty());
}

}  // namespace
