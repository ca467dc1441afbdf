/*
 * Checks the report preferences: which templates are on offer, which are assigned to which task,
 * in what order, and whether a task type prints to the printer. The fixture writes templates and
 * application options into a temporary root, and Loaded builds the preferences over them with fake
 * controls. Tests then act as the panel would, showing a task, assigning or moving templates and
 * saving, and look at the lists, the trees and the in-memory user options. Calling Loaded again
 * builds a new object from what was saved, which is how a round trip is tested.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/services/options/option_files.h"
#include "reportframework/rules/report_preferences.h"
#include "support/reportframework/rules/preference_controls_fakes.h"
#include "support/reportframework/rules/template_fixture.h"

namespace {

std::vector<std::string> LinesOf(const TStringList& list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list.Count(); ++i) lines.push_back(list[i]);
  return lines;
}

// The quoted name inside the template is the caption under which the preferences list it, so two
// files of different names can share one caption.
std::string Captioned(const std::string& caption) {
  return "object R: Report\n  ArchiveFileName = '" + caption + "'\n  Tag = 0\nend\n";
}

class ReportPreferencesTest : public TemplateFilesTest {
 protected:
  void SetUp() override {
    TemplateFilesTest::SetUp();
    const char* previous = std::getenv("XDG_DATA_HOME");
    // The value is copied at once because a later setenv may invalidate the pointer from getenv.
    // The separate flag tells a variable that was unset from one that was empty, so TearDown can
    // restore either state.
    previousDataHome_ = previous ? previous : "";
    hadDataHome_ = previous != nullptr;
    // Custom templates are looked for below this folder, so the tests never pick up those of the
    // user who runs them.
    setenv("XDG_DATA_HOME", (Root() + "data").c_str(), 1);
    // Two task types: forms (one template a task) and lists (several).
    SetOption("ReportPreferences", "TaskListTypeItems", "Forms+and+Reports&Lists");
    // The lists of this section run in parallel, split at "&", and a task type is found by its
    // place. Lists is second, so its entries are the Y of TaskListTypeAllowMoreThanOne and the N
    // of TaskListTypeShowToPrinter.
    SetOption("ReportPreferences", "TaskListTypeKeyVals", "FormandReports&Lists");
    SetOption("ReportPreferences", "TaskListTypeAllowMoreThanOne", "N&Y");
    SetOption("ReportPreferences", "TaskListTypeShowToPrinter", "Y&N");
    // A task is its caption and its class, split at "&", with "+" for a space in the caption. The
    // class is either a template folder, such as receipts, or the name of a screen class, as in
    // Task02.
    SetOption("FormandReports", "Task01", "Print+Receipts&receipts");
    SetOption("FormandReports", "Task02", "Receipt+Screen&TQVTaxReceiptForm");
    SetOption("Lists", "Task01", "Receipt+Lists&receipts");
  }
  void TearDown() override {
    if (hadDataHome_)
      setenv("XDG_DATA_HOME", previousDataHome_.c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
    TemplateFilesTest::TearDown();
  }

  std::string Standard(const std::string& relative, const std::string& caption) {
    return Write("REPORTS/standard/" + relative, Captioned(caption));
  }
  // This path must match the data folder set in SetUp, or the template would not be found as a
  // custom one.
  std::string Custom(const std::string& relative, const std::string& caption) {
    return Write("data/mavrel/QV/" + relative, Captioned(caption));
  }

  // Preferences over the fixture's options with the panel's controls.
  TQORReportPreferences& Loaded() {
    // Replaces the earlier object, so a reference from a previous call is no longer valid. The
    // user options and the fake controls stay as they are.
    prefs_ = std::make_unique<TQORReportPreferences>(*AppOptionsFile, user);
    prefs_->TaskTypeCombo = &types;
    prefs_->TaskCombo = &tasks;
    prefs_->AssignedTree = &assigned;
    prefs_->AvailableTree = &available;
    prefs_->PrintToPrinterBox = &printerBox;
    // Only this one name counts as a screen class; every other class in the options is treated as
    // a folder.
    prefs_->ClassRules.Registered = [](const std::string& name) { return name == "TQVTaxReceiptForm"; };
    // The flag is read at each call, so a test can withdraw the permission before or after
    // loading.
    prefs_->ClassRules.Permitted = [this](const std::string&) { return receiptScreenPermitted; };
    prefs_->LoadReportsFromDirectory();
    prefs_->LoadDataFromIni();
    return *prefs_;
  }

  // Shows the task's templates, as the panel does when the task is picked.
  void ShowTask(const std::string& typeKey, const std::string& taskName, const std::string& taskClass) {
    prefs_->UpdateTreeViewReportsForTask(typeKey, taskName, taskClass);
  }

  TMemoryOptions user;
  TFakeCombo types, tasks;
  TFakeTree assigned, available;
  TFakeCheckBox printerBox;
  bool receiptScreenPermitted = true;

 private:
  // Declared after the options and controls it points to, so it is destroyed before them.
  std::unique_ptr<TQORReportPreferences> prefs_;
  std::string previousDataHome_;
  bool hadDataHome_ = false;
};

TEST_F(ReportPreferencesTest, WithoutAStoredChoiceEveryTaskTypeStartsOffThePrinter) {
  TQORReportPreferences& prefs = Loaded();
  // Nothing is stored for the user yet, so each task type gets an entry of its own with False.
  EXPECT_EQ(LinesOf(prefs.PrintToPrinterFlags), (std::vector<std::string>{"FormandReports=False", "Lists=False"}));
  prefs.UpdateComboBoxTasksForType("FormandReports");
  EXPECT_FALSE(printerBox.Checked());
  EXPECT_TRUE(printerBox.Visible);
  prefs.UpdateComboBoxTasksForType("Lists");
  // The box is hidden for Lists because its place in TaskListTypeShowToPrinter holds N.
  EXPECT_FALSE(printerBox.Visible);

  prefs.UpdateToPrinter("FormandReports", true);
  prefs.SaveDataToIni();
  // Only the changed entry is rewritten as TRUE; the untouched one keeps its spelling False, so a
  // reader of this value must accept both spellings.
  EXPECT_EQ(user.ReadString("ReportPreferences", "TaskListTypePrintToPrinter", ""), "TRUE&False");
  EXPECT_TRUE(TQORReportPreferences::PrintToPrinter("FormandReports", *AppOptionsFile, user));
}

TEST_F(ReportPreferencesTest, ThePrinterChoiceOfATaskTypeIsReadByItsPlace) {
  struct Case {
    std::string Flags;
    std::string Key;
    bool Expected;
  };
  // TRUE and T switch the printer on, Y does not. A place without an entry, an unknown key and an
  // empty value all give false: "TRUE" holds one entry, so Lists, the second type, finds none.
  const std::vector<Case> cases = {
      {"TRUE&FALSE", "FormandReports", true},  {"T&F", "FormandReports", true},  {"true&TRUE", "Lists", true},
      {"FALSE&TRUE", "FormandReports", false}, {"TRUE", "Lists", false},         {"TRUE&TRUE", "Unknown", false},
      {"", "FormandReports", false},           {"Y&Y", "FormandReports", false},
  };
  for (const Case& c : cases) {
    user.WriteString("ReportPreferences", "TaskListTypePrintToPrinter", c.Flags);
    EXPECT_EQ(TQORReportPreferences::PrintToPrinter(c.Key, *AppOptionsFile, user), c.Expected)
        << c.Flags << " " << c.Key;
  }
}

TEST_F(ReportPreferencesTest, ATaskTypeOfOneTemplateRefusesASecondAssign) {
  Standard("receipts/A.rtm", "Receipt A");
  Standard("receipts/B.rtm", "Receipt B");
  TQORReportPreferences& prefs = Loaded();

  ShowTask("FormandReports", "Print Receipts", "receipts");
  prefs.AddReport("FormandReports", "Print Receipts", "Receipt A", "receipts");
  // The forms type allows one template a task, so this second call changes nothing and Receipt A
  // stays assigned.
  prefs.AddReport("FormandReports", "Print Receipts", "Receipt B", "receipts");
  ShowTask("Lists", "Receipt Lists", "receipts");
  prefs.AddReport("Lists", "Receipt Lists", "Receipt A", "receipts");
  prefs.AddReport("Lists", "Receipt Lists", "Receipt B", "receipts");

  // An entry reads type&task=caption&path. The same template may serve several tasks, and Lists
  // keeps both of its templates in the order of assigning.
  EXPECT_EQ(
      LinesOf(prefs.AssignedReports),
      (std::vector<std::string>{"FormandReports&Print Receipts=Receipt A&" + Root() + "REPORTS/standard/receipts/A.rtm",
                                "Lists&Receipt Lists=Receipt A&" + Root() + "REPORTS/standard/receipts/A.rtm",
                                "Lists&Receipt Lists=Receipt B&" + Root() + "REPORTS/standard/receipts/B.rtm"}));

  // The panel's Assign is off once the forms task holds its template.
  ShowTask("FormandReports", "Print Receipts", "receipts");
  types.Add("Forms and Reports", "FormandReports");
  types.Select(0);
  tasks.Add("Print Receipts", "receipts");
  tasks.Select(0);
  // Receipt B is not assigned itself; adding it is refused because the task already holds Receipt
  // A.
  available.Select(available.IndexOf("Receipt B"));
  // Both flags start with the opposite of the expected answer, so the checks fail if the call
  // leaves them alone.
  bool canAdd = true, canRemove = false;
  prefs.ReportInNode(canAdd, canRemove);
  EXPECT_FALSE(canAdd);
  EXPECT_TRUE(canRemove);
}

TEST_F(ReportPreferencesTest, MovingATemplateUpSavesItUnderTheLowerNumber) {
  Standard("receipts/A.rtm", "Receipt A");
  Standard("receipts/B.rtm", "Receipt B");
  TQORReportPreferences& prefs = Loaded();
  ShowTask("Lists", "Receipt Lists", "receipts");
  prefs.AddReport("Lists", "Receipt Lists", "Receipt A", "receipts");
  prefs.AddReport("Lists", "Receipt Lists", "Receipt B", "receipts");
  assigned.Select(1);
  // This moves the node in the tree only; MoveReport then takes the new order over into the
  // assignments, and without it the save would write the old order.
  TQORReportPreferences::MoveNodeUp(assigned);
  prefs.MoveReport("Lists", "Receipt Lists");
  prefs.SaveDataToIni();

  // Stored paths are relative and use backslashes, and the number in the key gives the order
  // within the task's section.
  EXPECT_EQ(user.ReadString("Receipt Lists", "Reports1", ""), "standard\\receipts\\B.rtm");
  EXPECT_EQ(user.ReadString("Receipt Lists", "Reports2", ""), "standard\\receipts\\A.rtm");
  // However many keys a save writes, the user options are updated once.
  EXPECT_EQ(user.Updates, 1);

  // Read again, the order holds and the tree shows it.
  Loaded();
  ShowTask("Lists", "Receipt Lists", "receipts");
  EXPECT_EQ(assigned.Texts(), (std::vector<std::string>{"Receipt B", "Receipt A"}));
}

TEST_F(ReportPreferencesTest, AssignmentsWhoseTemplateHasGoneAreDroppedAndSavingRemovesThem) {
  const std::string kept = Custom("forms/Kept.rtm", "Kept");
  user.WriteString("Receipt Lists", "Reports1", "standard\\receipts\\Gone.rtm");
  // A custom template is stored without a leading "standard" folder, which is what tells the two
  // kinds apart.
  user.WriteString("Receipt Lists", "Reports2", "forms\\Kept.rtm");
  TQORReportPreferences& prefs = Loaded();
  EXPECT_EQ(LinesOf(prefs.AssignedReports), (std::vector<std::string>{"Lists&Receipt Lists=Kept&" + kept}));
  prefs.SaveDataToIni();
  // With the first assignment dropped, the kept one moves up to number 1.
  EXPECT_EQ(user.ReadString("Receipt Lists", "Reports1", ""), "forms\\Kept.rtm");
  // The default "none" shows that the old key is really gone and not merely emptied.
  EXPECT_EQ(user.ReadString("Receipt Lists", "Reports2", "none"), "none");
}

TEST_F(ReportPreferencesTest, ACustomTemplateOfTheSameFolderAndCaptionIsListedOnce) {
  Standard("receipts/A.rtm", "Receipt A");
  const std::string first = Custom("mine/One.rtm", "Mine");
  // Same folder and same caption as One.rtm, so this file is left out. Three.rtm has the same
  // caption but another folder and stays.
  Custom("mine/Two.rtm", "Mine");
  Custom("other/Three.rtm", "Mine");
  TQORReportPreferences& prefs = Loaded();
  EXPECT_EQ(LinesOf(prefs.AvailableReports),
            (std::vector<std::string>{"Receipts\\Receipt A=" + Root() + "REPORTS/standard/receipts/A.rtm",
                                      "Custom\\Mine\\Mine=" + first,
                                      "Custom\\Other\\Mine=" + Root() + "data/mavrel/QV/other/Three.rtm"}));
  // The tree lists each folder before its templates, so the first "Mine" is the folder and the
  // second the caption of the template in it.
  EXPECT_EQ(available.Texts(),
            (std::vector<std::string>{"Receipts", "Receipt A", "Custom", "Mine", "Mine", "Other", "Mine"}));
}

TEST_F(ReportPreferencesTest, AFolderClassAcceptsOnlyTemplatesOfThatFolder) {
  TQORReportPreferences& prefs = Loaded();
  struct Case {
    std::string Type, Task, File;
    bool Valid;
  };
  // The folder has to match as a whole path part, in either letter case and with either slash. So
  // "myreceipts" fails although it ends in the right word, and an empty path fails too.
  const std::vector<Case> cases = {
      {"FormandReports", "Print Receipts", "/r/REPORTS/standard/receipts/Receipt1.rtm", true},
      {"FormandReports", "Print Receipts", "/r/REPORTS/standard/Receipts/Receipt1.rtm", true},
      {"FormandReports", "Print Receipts", "standard\\receipts\\Receipt1.rtm", true},
      {"FormandReports", "Print Receipts", "/r/REPORTS/standard/parcels/P.rtm", false},
      {"FormandReports", "Print Receipts", "/r/REPORTS/standard/myreceipts/R.rtm", false},
      {"FormandReports", "Print Receipts", "", false},
      // A registered screen class restricts nothing.
      {"FormandReports", "Receipt Screen", "/r/REPORTS/standard/parcels/P.rtm", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(prefs.IsAValidReport(c.Type, c.Task, c.File), c.Valid) << c.Task << " " << c.File;
}

TEST_F(ReportPreferencesTest, TasksOfScreensTheUserMayNotOpenAreNotOffered) {
  // Withdrawn before loading, so the task of the receipt screen is missing as soon as the combo is
  // filled.
  receiptScreenPermitted = false;
  TQORReportPreferences& prefs = Loaded();
  prefs.UpdateComboBoxTasksForType("FormandReports");
  ASSERT_EQ(tasks.Count(), 1);
  EXPECT_EQ(tasks.Caption(0), "Print Receipts");

  // A screen's task keeps its assignments under the class's own section.
  EXPECT_EQ(prefs.ClassorCaption("TQVTaxReceiptForm", "Receipt Screen"), "TQVTaxReceiptForm");
  EXPECT_EQ(prefs.ClassorCaption("receipts", "Print Receipts"), "Print Receipts");
  // NOFORM is not a registered class, so the caption names the section.
  EXPECT_EQ(prefs.ClassorCaption("NOFORM", "Print Receipts"), "Print Receipts");

  tasks.Clear();
  tasks.Add("Print Receipts", "receipts");
  tasks.Add("Receipt Screen", "TQVTaxReceiptForm");
  // The selected entry is the one about to be removed, which checks that the selection moves to
  // the remaining entry and does not point past the end.
  tasks.Select(1);
  prefs.CheckTasksForPermits();
  ASSERT_EQ(tasks.Count(), 1);
  EXPECT_EQ(tasks.Selected(), 0);
}

TEST_F(ReportPreferencesTest, TheShippedOptionsGiveTheFormTasksTheirSections) {
  // The schema must lie in the test's folder before the updates are applied, and AppOptionsFile
  // must be replaced before Loaded, which takes the options file as it is at that moment.
  std::filesystem::copy_file(TAX_SOURCE_DIR "/schema/options/App.ism", Root() + "App.ism");
  AppOptionsFile = std::make_unique<TMavrelIniFile>(Root() + "Shipped.ini", "App");
  AppOptionsFile->ApplySchemaUpdates();
  TQORReportPreferences& prefs = Loaded();
  ASSERT_GE(prefs.TaskTypes.Count(), 1);
  EXPECT_EQ(prefs.TaskTypes[0], "Forms and Reports=FormandReports");
  std::vector<std::string> sections;
  for (int i = 0; i < prefs.Tasks.Count(); ++i) {
    const std::string name = prefs.Tasks.Names(i);
    // The prefix "FormandReports&" is 15 characters long, so substr(15) leaves the bare task
    // caption.
    if (name.rfind("FormandReports&", 0) == 0)
      sections.push_back(prefs.ClassorCaption(prefs.Tasks.ValueFromIndex(i), name.substr(15)));
  }
  EXPECT_EQ(sections, (std::vector<std::string>{"Print Receipts", "Print Denial Receipts", "Parcels", "Tax Bills"}));
  // Each form's default template is one its task accepts.
  EXPECT_TRUE(prefs.IsAValidReport("FormandReports", "Print Receipts", "standard\\receipts\\Receipt1.rtm"));
  EXPECT_TRUE(prefs.IsAValidReport("FormandReports", "Print Denial Receipts",
                                   "standard\\denials\\dnlcoll\\DenialReceipt1.rtm"));
  EXPECT_TRUE(prefs.IsAValidReport("FormandReports", "Parcels", "standard\\parcels\\pcldata\\PrclData.rtm"));
  EXPECT_TRUE(prefs.IsAValidReport("FormandReports", "Tax Bills", "standard\\taxbills\\tbbills\\TaxBill1.rtm"));
  // No user choice is stored in this test, so printing straight to the printer stays off.
  EXPECT_FALSE(TQORReportPreferences::PrintToPrinter("FormandReports", *AppOptionsFile, user));
}

}  // namespace
