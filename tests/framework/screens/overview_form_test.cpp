/*
 * Tests the links of the overview page against option files written to a temporary folder. The
 * fixture installs both files before a page is made, and a test adds its numbered sites first,
 * because the page reads them while it is constructed. Later changes show up after LoadLinks.
 * Labels are found by object name and then compared with the page's fixed controls.
 */
#include "framework/screens/overview_form.h"

#include <QLabel>
#include <QTemporaryDir>

#include "foundation/services/options/ini_file.h"
#include "foundation/services/options/option_files.h"
#include "framework/screens/preference_panels.h"
#include "support/framework/screens/ui_test_support.h"

namespace {

struct OverviewTest : ::testing::Test {
  // Declared before Application, so the folder outlives the file object that writes into it.
  QTemporaryDir Folder;
  std::unique_ptr<TIniFile> Application;

  void SetUp() override {
    AppOptionsFile = std::make_unique<TMavrelIniFile>(Folder.filePath("App.ini").toStdString(), "App");
    AppOptionsFile->WriteString("URLs", "SupportRequest", "https://support.test/request");
    Application = std::make_unique<TIniFile>(Folder.filePath("Application.ini").toStdString());
    // Registered as a plain pointer; the fixture keeps ownership and must unregister it in
    // TearDown before it dies.
    SetApplicationOptionsFile(Application.get());
  }
  void TearDown() override {
    SetApplicationOptionsFile(nullptr);
    AppOptionsFile.reset();
  }
  void AddSite(int n, const std::string& url, const std::string& title) {
    // Site 1 gets the keys WebSite1Url and WebSite1Title.
    Application->WriteString("WebSites", "WebSite" + std::to_string(n) + "Url", url);
    Application->WriteString("WebSites", "WebSite" + std::to_string(n) + "Title", title);
  }
  // Gives null when the page has no link of that number.
  static QLabel* Custom(TQOROverviewForm& page, int n) {
    return page.findChild<QLabel*>(QStringLiteral("custom%1").arg(n));
  }
};

TEST_F(OverviewTest, CustomLinksStack22PixelsApartBelowTheFirstMakersLink) {
  const char* titles[] = {"County Treasurer", "State Tax Tribunal", "Assessor", "Land Bank", "Register of Deeds"};
  for (int n = 1; n <= 5; ++n) AddSite(n, "https://site" + std::to_string(n) + ".test/", titles[n - 1]);
  TVNSOverviewForm page;
  EXPECT_EQ(page.windowTitle().endsWith(" Overview"), true);
  ASSERT_EQ(page.LinkCount(), 5);
  for (int n = 1; n <= 5; ++n) {
    ASSERT_NE(Custom(page, n), nullptr) << n;
    // The first link is level with the maker's link and the fifth 88 pixels lower.
    EXPECT_EQ(Custom(page, n)->y(), page.lblMavrelLink1->y() + (n - 1) * 22);
    EXPECT_EQ(Custom(page, n)->x(), page.shpOtherLinks->x() + 10);
  }
  // The frame must reach at least to the bottom of the last link.
  EXPECT_GE(page.shpOtherLinks->y() + page.shpOtherLinks->height(), Custom(page, 5)->y() + Custom(page, 5)->height());
  // isVisibleTo answers for a page not yet shown, where isVisible would be false throughout.
  EXPECT_TRUE(page.lblMavrelLink1->isVisibleTo(&page));
  EXPECT_FALSE(page.lblMavrelLink2->isVisibleTo(&page)) << "a maker's link without an address is hidden";
  EXPECT_FALSE(page.lblManual->isVisibleTo(&page));
  page.show();
  SaveScreenshot(&page, "overview_page");
}

TEST_F(OverviewTest, ATitleTooWideForThePageIsCutAndReloadingStartsAfresh) {
  AddSite(1, "https://wide.test/", std::string(300, 'W'));
  TQOROverviewForm page;
  QLabel* link = Custom(page, 1);
  ASSERT_NE(link, nullptr);
  // The cut link ends 5 pixels short of the page's right edge.
  EXPECT_EQ(link->x() + link->width(), page.width() - 5);
  Application->EraseSection("WebSites");
  // The old label goes away here, so link must not be used after this call.
  page.LoadLinks();
  EXPECT_EQ(page.LinkCount(), 0);
  // A label merely waiting for deleteLater would still be found, so it must be gone at once.
  EXPECT_EQ(Custom(page, 1), nullptr);
  EXPECT_EQ(page.shpOtherLinks->size(), page.shpMavrelLinks->size());
}

}  // namespace
