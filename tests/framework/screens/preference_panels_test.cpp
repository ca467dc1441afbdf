#include "framework/screens/preference_panels.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <fstream>

#include "foundation/services/options/ini_file.h"
#include "foundation/services/options/option_files.h"
#include "framework/screens/form_panel.h"
#include "support/foundation/services/temp_folder.h"
#include "support/framework/screens/ui_test_support.h"

namespace {

struct PanelsTest : ScriptedDialogsTest {
  QTemporaryDir Folder;
  std::unique_ptr<TIniFile> Application;

  void SetUp() override {
    ScriptedDialogsTest::SetUp();
    std::ofstream(Path("App.ini")) << "[Preferences Classes]\n"
                                      "Internet.Updates=TQorCheckForUpdatesPreferencesPanelForm,1\n"
                                      "Internet.Startup=TQorStartupPreferencesPanelForm,2\n"
                                      "Database.Trace=TQorIbxTracePreferencesPanelForm,3\n"
                                      "Links=TQorWebsiteLinksPanelForm,4\n";
    AppOptionsFile = std::make_unique<TMavrelIniFile>(Path("App.ini"), "App");
    UserOptionsFile = std::make_unique<TMavrelIniFile>(Path("User.ini"), "Usr");
    Application = std::make_unique<TIniFile>(Path("Application.ini"));
    SetApplicationOptionsFile(Application.get());
  }
  void TearDown() override {
    SetApplicationOptionsFile(nullptr);
    AppOptionsFile.reset();
    UserOptionsFile.reset();
    ScriptedDialogsTest::TearDown();
  }
  std::string Path(const char* name) { return Folder.filePath(name).toStdString(); }
  static void SetCell(QTableWidget* grid, int row, int column, const char* text) {
    if (grid->rowCount() <= row) grid->setRowCount(row + 1);
    grid->setItem(row, column, new QTableWidgetItem(text));
  }
};

TEST_F(PanelsTest, AnUncheckedProxyStoresAnEmptyAddressAndPort) {
  UserOptionsFile->WriteBool("Internet", "UseProxyServer", true);
  UserOptionsFile->WriteString("Internet", "ProxyAddress", "proxy.county.test");
  UserOptionsFile->WriteString("Internet", "ProxyPort", "8080");
  AppOptionsFile->WriteString("Internet", "DefaultUpdatesServerURL", "https://example.test/My Updates");
  TQorCheckForUpdatesPreferencesPanelForm panel;
  EXPECT_EQ(panel.UpdatesURLEdit->text(), "https://example.test/My_Updates/");
  EXPECT_EQ(panel.ProxyServerEdit->text(), "proxy.county.test");
  EXPECT_FALSE(panel.pnlLocalUNC->isVisibleTo(&panel)) << "no database, no server folder";
  panel.UseProxyServerCheckBox->click();
  EXPECT_FALSE(panel.ProxyServerEdit->isEnabled());
  panel.ApplyUpdates();
  EXPECT_FALSE(UserOptionsFile->ReadBool("Internet", "UseProxyServer", true));
  EXPECT_EQ(UserOptionsFile->ReadString("Internet", "ProxyAddress", "x"), "");
  EXPECT_EQ(UserOptionsFile->ReadString("Internet", "ProxyPort", "x"), "");
}

TEST_F(PanelsTest, InternetOptionsOpensTheNetworkSettingsOrSaysWhereTheProxyComesFrom) {
  struct Case {
    std::vector<std::string> Installed;
    std::string Started;   // the program started, with its arguments one a line
    std::string Proxy;     // https_proxy; empty: unset
    std::string Shown;     // a part of the message; empty: no message
    std::string NotShown;  // what the message must not show
  };
  const Case cases[] = {
      {{"nm-connection-editor", "gnome-control-center"}, "gnome-control-center\nnetwork\n", "", "", ""},
      {{"nm-connection-editor"}, "nm-connection-editor\n", "", "", ""},
      {{}, "", "http://clerk:s3cret@proxy.county.test:3128", "https_proxy=http://***@proxy.county.test:3128", "s3cret"},
      // A password holding "/" or "@", with or without the scheme.
      {{}, "", "http://clerk:s3/cr3t@proxy.county.test:3128", "https_proxy=http://***@proxy.county.test:3128", "cr3t"},
      {{}, "", "clerk:p@ss/w@rd@proxy.county.test:3128", "https_proxy=***@proxy.county.test:3128", "rd@"},
      {{}, "", "http://proxy.county.test:3128", "https_proxy=http://proxy.county.test:3128", "***"},
      {{}, "", "", "none is set, so the connection is direct", "="},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.Started + test.Proxy);
    TempFolder programs;
    for (const std::string& name : test.Installed) WriteRecordingProgram(programs, name);
    const ScopedEnvironment path("PATH", programs.Path());
    std::vector<std::unique_ptr<ScopedEnvironment>> proxies;
    for (const char* name :
         {"https_proxy", "HTTPS_PROXY", "http_proxy", "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY"})
      proxies.push_back(std::make_unique<ScopedEnvironment>(name, ""));
    if (!test.Proxy.empty()) setenv("https_proxy", test.Proxy.c_str(), 1);
    const size_t messages = Dialogs.Messages().size();
    if (!test.Shown.empty()) Dialogs.QueueMessageAnswer(mrOk);
    TQorCheckForUpdatesPreferencesPanelForm panel;
    EXPECT_EQ(panel.InternetOptionsButton->text(), "Internet &Options");
    panel.InternetOptionsButton->click();
    if (test.Shown.empty()) {
      EXPECT_EQ(Dialogs.Messages().size(), messages);
      const std::string program = test.Started.substr(0, test.Started.find('\n'));
      ASSERT_TRUE(WaitForFile(programs / (program + ".ran")));
      EXPECT_EQ(program + "\n" + ReadTextFile(programs / (program + ".ran")), test.Started);
      continue;
    }
    ASSERT_EQ(Dialogs.Messages().size(), messages + 1);
    const std::string shown = Dialogs.Messages().back().Message;
    EXPECT_NE(shown.find("Use Proxy Server"), std::string::npos) << shown;
    EXPECT_NE(shown.find(test.Shown), std::string::npos) << shown;
    EXPECT_EQ(shown.find(test.NotShown), std::string::npos) << shown;
  }
}

TEST_F(PanelsTest, TestConnectionAcceptsOnlyAnExistingAbsoluteFolder) {
  TQorCheckForUpdatesPreferencesPanelForm panel;
  struct Case {
    std::string folder;
    bool accepted;
  } cases[] = {{Folder.path().toStdString(), true}, {"relative/folder", false}, {Path("missing"), false}, {"", false}};
  for (const Case& c : cases) {
    panel.UpdatesUNCPath->setText(QString::fromStdString(c.folder));
    if (c.accepted) {
      Dialogs.QueueMessageAnswer(mrOk);
      EXPECT_NO_THROW(panel.TestConnectionButtonClick());
      EXPECT_EQ(Dialogs.Messages().back().Message, "Connection Successful.");
    } else {
      EXPECT_THROW(panel.TestConnectionButtonClick(), std::runtime_error) << c.folder;
    }
  }
}

TEST_F(PanelsTest, TracingStoresItsFlagsAndTargetOrLeavesTheSectionEmpty) {
  TQorIbxTracePreferencesPanelForm panel;
  panel.ckbEnableSQLTrace->click();
  EXPECT_TRUE(panel.rbOutputtoFile->isChecked());
  EXPECT_TRUE(panel.gbTraceCategories->isEnabled());
  panel.cbPrepared->setChecked(true);
  panel.edtPathFileName->setText("/tmp/sql.txt");
  panel.ApplyUpdates();
  EXPECT_EQ(UserOptionsFile->ReadString("InterbaseTrace", "SendOutputTo", ""), "FILE");
  EXPECT_EQ(UserOptionsFile->ReadString("InterbaseTrace", "OutputPathFileName", ""), "/tmp/sql.txt");
  EXPECT_TRUE(UserOptionsFile->ReadBool("InterbaseTrace", "PrepareQuery", false));

  TQorIbxTracePreferencesPanelForm again;
  EXPECT_TRUE(again.cbPrepared->isChecked());
  EXPECT_EQ(again.edtPathFileName->text(), "/tmp/sql.txt");
  again.ckbEnableSQLTrace->click();
  EXPECT_FALSE(again.rbOutputtoFile->isChecked());
  EXPECT_FALSE(again.gbTraceCategories->isEnabled());
  again.ApplyUpdates();
  TStringList keys;
  UserOptionsFile->ReadSection("InterbaseTrace", keys);
  EXPECT_EQ(keys.Count(), 0);
}

TEST_F(PanelsTest, AClearedStartupCheckStoresAnEmptyLocation) {
  AppOptionsFile->WriteBool("Internet", "CheckforUpdates", true);
  AppOptionsFile->WriteString("Internet", "UpdateLocation", "/srv/updates/");
  TQorStartupPreferencesPanelForm panel;
  EXPECT_EQ(panel.edtUpdateLocation->text(), "/srv/updates/");
  EXPECT_TRUE(panel.btnUpdateLocation->isEnabled());
  panel.ckbCheckatStartup->click();
  EXPECT_TRUE(panel.edtUpdateLocation->isReadOnly());
  EXPECT_FALSE(panel.btnUpdateLocation->isEnabled());
  panel.ApplyUpdates();
  EXPECT_FALSE(AppOptionsFile->ReadBool("Internet", "CheckforUpdates", true));
  EXPECT_EQ(AppOptionsFile->ReadString("Internet", "UpdateLocation", "x"), "");
}

// The stored update location shows ending in the folder separator.
TEST_F(PanelsTest, TheStartupPanelShowsTheUpdateLocationEndingInASeparator) {
  AppOptionsFile->WriteBool("Internet", "CheckforUpdates", true);
  AppOptionsFile->WriteString("Internet", "UpdateLocation", "/srv/updates");
  TQorStartupPreferencesPanelForm panel;
  EXPECT_EQ(panel.edtUpdateLocation->text(), "/srv/updates/");
}

TEST_F(PanelsTest, WebLinksKeepTheirRowNumbersAndABlankTitleTakesTheUrl) {
  {
    TQorWebsiteLinksPanelForm panel;
    SetCell(panel.cxgWebSites, 0, 0, "https://county.test/");
    SetCell(panel.cxgWebSites, 0, 1, "County");
    SetCell(panel.cxgWebSites, 1, 0, "  ");
    SetCell(panel.cxgWebSites, 2, 0, "https://state.test/");
    panel.ApplyUpdates();
  }
  TStringList keys;
  Application->ReadSectionValues("WebSites", keys);
  EXPECT_EQ(keys.Text(),
            "WebSite1Url=https://county.test/\r\nWebSite1Title=County\r\n"
            "WebSite3Url=https://state.test/\r\nWebSite3Title=https://state.test/\r\n");
  TStringList urls, titles;
  GetCustomWebSites(urls, titles);
  EXPECT_EQ(urls.Count(), 2);
  TQorWebsiteLinksPanelForm reread;
  EXPECT_EQ(reread.cxgWebSites->item(1, 1)->text(), "https://state.test/");
  EXPECT_EQ(reread.cxgWebSites->rowCount(), 3) << "two links and the empty row for a new one";
}

TEST_F(PanelsTest, ThePreferencesDialogShowsTheFourPanelsWithoutADatabase) {
  TQorPreferencesForm dialog;
  ShowActive(&dialog);
  QTreeWidget* tree = dialog.CategoryTreeView;
  tree->expandAll();
  int panels = 0;
  for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it) {
    tree->setCurrentItem(*it);
    if (dynamic_cast<TQorCategoryDetailPanelForm*>(dialog.FormPanel->Form()) != nullptr) ++panels;
    if ((*it)->text(0) == "Trace") SaveScreenshot(&dialog, "preferences_trace_panel");
  }
  EXPECT_EQ(panels, 4);
  tree->setCurrentItem(tree->topLevelItem(0)->child(0));
  SaveScreenshot(&dialog, "preferences_updates_panel");
}

}  // namespace
