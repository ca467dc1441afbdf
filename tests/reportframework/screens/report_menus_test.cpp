/*
 * Runs the menu manager on a real menu bar and checks which entries Execute puts under the Reports
 * item for a given word, which category a click hands to OnSelectNode, and how SetEnabled
 * interacts with the next Execute. The shared struct owns the bar and records the chosen
 * categories, so a test calls Execute and then reads captions or triggers actions.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "reportframework/screens/report_menus.h"

namespace {

// Bar has to stay the first member, because Reports is initialised from it. Menus keeps its
// address and the handler captures this, so an instance must stay where it was built.
struct MenuBarWithReports {
  QMenuBar Bar;
  QMenu* Reports = Bar.addMenu("&Reports");
  TVNSReportMenus Menus;
  std::vector<std::string> Chosen;

  MenuBarWithReports() {
    Reports->addAction("No Reports Defined");
    Menus.Bar = &Bar;
    Menus.OnSelectNode = [this](TVNSReportMenus&, const std::string& category) { Chosen.push_back(category); };
  }
  std::vector<std::string> Captions() const {
    std::vector<std::string> captions;
    for (QAction* action : Reports->actions()) captions.push_back(action->text().toStdString());
    return captions;
  }
};

TEST(ReportMenusTest, QVGetsTenFolderEntriesAndAnotherWordNone) {
  MenuBarWithReports m;
  m.Menus.Execute("QV");
  EXPECT_EQ(m.Captions(), (std::vector<std::string>{"Labels", "Parcels", "Tax Bills", "Tax Collections", "Tax Receipts",
                                                    "Tax Settlement", "Transactions", "Denials", "System Table Reports",
                                                    "Custom..."}));
  EXPECT_EQ(m.Bar.actions().size(), 1) << "the entries go below the existing item";
  // Index 1 is Parcels and index 9 is Custom..., so the clicks must record a folder path first and
  // the plain word second.
  m.Reports->actions()[1]->trigger();
  m.Reports->actions()[9]->trigger();
  EXPECT_EQ(m.Chosen, (std::vector<std::string>{"parcels\\pclstats", "custom"})) << "a folder that is shipped";

  // A word without entries empties the menu, so nothing of the ten from QV may remain.
  m.Menus.Execute("XX");
  EXPECT_TRUE(m.Captions().empty());
  m.Menus.Execute("WG");
  EXPECT_EQ(m.Captions().size(), 8u);
  m.Menus.Execute("JX");
  EXPECT_TRUE(m.Captions().empty()) << "the sibling's table needs the open storage";
}

TEST(ReportMenusTest, DisabledEntriesComeBackEnabledWithTheNextExecute) {
  MenuBarWithReports m;
  m.Menus.Execute("QV");
  m.Menus.SetEnabled(false);
  EXPECT_FALSE(m.Menus.MenuEnabled());
  for (QAction* action : m.Reports->actions()) EXPECT_FALSE(action->isEnabled());
  m.Menus.Execute("QV");
  for (QAction* action : m.Reports->actions()) EXPECT_TRUE(action->isEnabled());

  // Without the item, the manager makes it at the end of the bar.
  QMenuBar bare;
  TVNSReportMenus menus;
  menus.Bar = &bare;
  menus.Execute("QV");
  ASSERT_EQ(bare.actions().size(), 1);
  EXPECT_EQ(bare.actions()[0]->text(), "Reports");
  EXPECT_EQ(bare.actions()[0]->menu()->actions().size(), 10);
}

}  // namespace
