/*
 * Exercises the helper windows around the main window: a progress display, a tool window that
 * reports to its host, inline help and a folder chooser. A fake main window logs the calls a tool
 * makes, and scripted dialogs answer for the user. Most checks compare a label, a log or a path
 * after one action, so the order of actions inside a test matters.
 */
#include "framework/screens/tool_windows.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include "framework/screens/small_frames.h"
#include "framework/screens/tool_window_host.h"
#include "support/framework/screens/fake_main_window.h"
#include "support/framework/screens/ui_test_support.h"
#include "ui/widgets/show_dialog.h"

namespace {

TEST(ProgressForm, ShowsTheStepOfTheRangeWithTheSubMessage) {
  TQorProgressForm progress;
  // The range 10 to 14 is shown as 4 steps counted from 1, not from 10.
  progress.InitStatus(10, 14);
  struct Case {
    std::function<void()> act;
    const char* text;
  } cases[] = {
      {[] {}, "Step 1 of 4"},
      {[&] { progress.SetSubMsg("TAXES"); }, "Step 1 of 4 (TAXES)"},
      {[&] { progress.SetSubMsg(""); }, "Step 1 of 4"},
      {[&] { progress.UpdateStatus(); }, "Step 2 of 4"},
  };
  // The cases share one form and build on each other: the empty sub message removes "(TAXES)"
  // before the step is advanced.
  for (const Case& c : cases) {
    c.act();
    EXPECT_EQ(progress.ProgressLabel->text(), c.text);
  }
  EXPECT_EQ(progress.ProgressBar->value(), 2);
  progress.show();
  SaveScreenshot(&progress, "progress_window");
}

TEST(ProgressForm, CancelSetsTheFlagThatTheRunPolls) {
  TQorProgressForm progress;
  progress.show();
  progress.InitStatus(0, 100);
  // The click is queued and runs only when UpdateStatus processes events. The limit of 100 steps
  // ends the loop if it never arrives.
  QTimer::singleShot(0, progress.CancelButton, &QPushButton::click);
  int steps = 1;
  while (!progress.Cancelled() && steps < 100) {
    progress.UpdateStatus();  // pending events, the click among them, run here
    ++steps;
  }
  EXPECT_TRUE(progress.Cancelled());
  EXPECT_LT(steps, 100);
  // Starting a new range clears the flag, so the form can be used again after a cancel.
  progress.InitStatus(0, 3);
  EXPECT_FALSE(progress.Cancelled());
}

TEST(ToolWindow, TheHostedFormSavesBeforeAndReloadsWhenTheToolThatChangedDataIsFreed) {
  TFakeMainWindow mainWindow;
  SetQorMainWindow(&mainWindow);
  for (bool reload : {false, true}) {
    mainWindow.Log.clear();
    auto tool = std::make_unique<TVNSToolWindowForm>("TVNSPayoffEstimateForm");
    QPointer<TVNSToolWindowForm> watched = tool.get();
    EXPECT_EQ(tool->lblDisplayClassName->text(), "TVNSPayoffEstimateForm");
    tool->ReloadNeeded = reload;
    OnNextModal([](QWidget* dialog) { static_cast<TQorToolWindowForm*>(dialog)->btnClose->click(); });
    ExecOwnedDialog(*tool);
    // Carries out any deletion posted while the dialog ran, so a tool that had scheduled its own
    // end would be gone by the next check.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(watched.isNull()) << "the one who opened the tool frees it, once";
    EXPECT_EQ(mainWindow.Log, TCallLog{"save before"});
    tool.reset();
    // The reload is logged only once the tool is freed, and only if ReloadNeeded was set; closing
    // the dialog logs no more than the save.
    EXPECT_EQ(mainWindow.Log, reload ? (TCallLog{"save before", "reload 0"}) : (TCallLog{"save before"}));
  }
  // The main window is a local object, so the global pointer to it is cleared before it goes.
  SetQorMainWindow(nullptr);
}

TEST(InlineHelp, PageAddressesJoinWithOneSlashAndNameTheHeaderPage) {
  struct Case {
    const char* base;
    const char* keyword;
    const char* address;
  } cases[] = {
      {"http://help.test/vns/1_4_2", "/x.htm", "http://help.test/vns/1_4_2/xHeader.htm"},
      {"http://help.test/", "x.htm", "http://help.test/xHeader.htm"},
      {"http://help.test/", "a/b.html", "http://help.test/a/bHeader.html"},
      {"http://help.test", "page", "http://help.test/page"},
  };
  for (const Case& c : cases) EXPECT_EQ(InlineHelpPageAddress(c.base, c.keyword), c.address) << c.keyword;
}

TEST(InlineHelp, TheKeywordIsTheNearestAroundTheFrame) {
  QWidget outer;
  outer.setProperty("helpKeyword", "outer.htm");
  QWidget inner(&outer);
  TQorHtmlInformationFrame frame(&inner);
  // The search climbs through the parents: inner has no keyword yet, so outer's is found until
  // inner gets one.
  EXPECT_EQ(frame.FindHelpKeyword(&frame), "outer.htm");
  inner.setProperty("helpKeyword", "inner.htm");
  EXPECT_EQ(frame.FindHelpKeyword(&frame), "inner.htm");
  QWidget lone;
  TQorHtmlInformationFrame empty(&lone);
  // With no keyword on any parent there is no page to show, and the address stays empty.
  empty.ShowHelp();
  EXPECT_EQ(empty.PageAddress(), "");
}

struct PathFrameTest : ScriptedDialogsTest {};

TEST_F(PathFrameTest, TheChosenFolderGetsATrailingSlashAndACancelKeepsTheText) {
  TQORPathSelectFrame frame;
  frame.SetPathName("  /tmp  ");
  EXPECT_EQ(frame.GetPathName(), "/tmp");
  EXPECT_TRUE(frame.GetPathWritable());
  Dialogs.QueueFolderAnswer("/var/data");
  frame.btnSelectPathClick();
  EXPECT_EQ(Dialogs.FolderBrowsers().back().InitialFolder, "/tmp");
  EXPECT_EQ(frame.edtPath->text(), "/var/data/");
  // An empty folder answer stands for Cancel and must leave the path from the first choice in
  // place.
  Dialogs.QueueFolderAnswer("");
  frame.btnSelectPathClick();
  EXPECT_EQ(frame.edtPath->text(), "/var/data/");
}

}  // namespace
