/*
 * Exercises the rules that work on report template files: finding their folders, reading and
 * saving captions, ordering the report list, and scanning the text for passes, pipelines and
 * bindings. The tests share the TemplateFilesTest fixture, writing small templates below Root()
 * and setting options with SetOption before calling a rule. Report lists hold lines of the form
 * folder\caption=file, and the sorting rules change such a list in place. How a missing file is
 * treated differs by rule: caption reading and saving throw, the pass check answers false, and
 * sorting drops the line.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "foundation/services/database/data_folders.h"
#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "foundation/services/files/file_errors.h"
#include "foundation/services/options/option_files.h"
#include "platform/report/report_model.h"
#include "reportframework/rules/report_files.h"
#include "reportframework/rules/report_order.h"
#include "reportframework/rules/report_text_checks.h"
#include "reportframework/rules/template_caption.h"
#include "support/reportframework/rules/list_lines.h"
#include "support/reportframework/rules/template_fixture.h"

namespace {

// An empty setting falls back to REPORTS below the root. Backslashes turn into slashes, and a
// closing slash is added only where there is none, so callers can append a file name directly.
TEST_F(TemplateFilesTest, TheReportFilesPathComesFromPathsReportsAndEndsInASlash) {
  struct Case {
    const char* stored;
    std::string path;
  } cases[] = {
      {"", Root() + "REPORTS/"},
      {"/srv/reports", "/srv/reports/"},
      {"/srv/reports/", "/srv/reports/"},
      {"\\\\county\\reports", "//county/reports/"},
  };
  for (const Case& c : cases) {
    SetOption("Paths", "Reports", c.stored);
    EXPECT_EQ(GetReportFilesPath(), c.path) << c.stored;
  }
}

TEST_F(TemplateFilesTest, TheDesignerSettingsFileLiesInTheUsersFolderWhichIsMade) {
  const std::string config = Root() + "config";
  const char* previous = std::getenv("XDG_CONFIG_HOME");
  // The value is copied because setenv may invalidate the pointer getenv returned. The optional
  // keeps an unset variable apart from one set to an empty text.
  const std::optional<std::string> kept = previous ? std::optional<std::string>(previous) : std::nullopt;
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  // The folder must be absent beforehand, or finding it later would not show that the call made
  // it.
  EXPECT_FALSE(std::filesystem::exists(config + "/mavrel"));
  const std::string name = GetRBuilderIniStorageName();
  const bool made = std::filesystem::is_directory(config + "/mavrel");
  // The environment belongs to the whole process, so it is put back before the results are
  // checked; later tests would otherwise look in this test's folder.
  if (kept)
    setenv("XDG_CONFIG_HOME", kept->c_str(), 1);
  else
    unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(name, config + "/mavrel/RBuilder11.ini");
  EXPECT_TRUE(made);
}

TEST_F(TemplateFilesTest, WithoutAReportsFolderTheCustomPathLiesInTheDataFolder) {
  const std::string path = GetReportMetadataPath();
  EXPECT_EQ(path, DefaultDataPath() + "QV/");
  EXPECT_EQ(path.front(), '/') << "never relative to the current folder";
}

// Only a relative path is joined to the base folder. A path starting with a slash, or with two
// backslashes once converted, ignores the base, so it makes no difference that the last case
// passes one without a closing slash.
TEST_F(TemplateFilesTest, StoredPathsReadBackslashesAndKeepAbsolutePaths) {
  EXPECT_EQ(ResolveReportPath("standard\\receipts\\Receipt1.rtm", "/r/"), "/r/standard/receipts/Receipt1.rtm");
  EXPECT_EQ(ResolveReportPath("/srv/x.rtm", "/r/"), "/srv/x.rtm");
  EXPECT_EQ(ResolveReportPath("\\\\county\\x.rtm", "/r/"), "//county/x.rtm");
  EXPECT_EQ(ResolveReportPath("//county/x.rtm", "/r"), "//county/x.rtm");
}

// What counts is a folder named standard, not the word itself: standard.rtm in a custom folder is
// not standard. A relative path that begins with standard qualifies too, with backslashes or
// slashes.
TEST_F(TemplateFilesTest, OnlyTheStandardTreeIsStandardAndItsCapitalOnlyIgnoringCase) {
  const std::string reports = Root() + "REPORTS/";
  struct Case {
    std::string file;
    bool ignoreCase;
    bool standard;
  } cases[] = {
      {reports + "standard/parcels/List.rtm", false, true}, {reports + "Standard/parcels/List.rtm", false, false},
      {reports + "Standard/parcels/List.rtm", true, true},  {reports + "standard\\receipts\\Receipt1.rtm", false, true},
      {"standard\\receipts\\Receipt1.rtm", false, true},    {"/custom/QV/standard.rtm", false, false},
      {reports + "custom/List.rtm", true, false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsStandardReport(c.file, c.ignoreCase), c.standard) << c.file;
}

TEST_F(TemplateFilesTest, TheCaptionIsTheArchiveFileNameOrTheFileName) {
  struct Case {
    std::string text;
    bool cut;
    std::string caption;
  } cases[] = {
      {Template("  ArchiveFileName = 'A & B'"), false, "A & B"},
      {Template("  ArchiveFileName = 'A & B'"), true, "A "},
      {Template(""), false, "r.rtm"},
      {Template(""), true, "r.rtm"},
      {Template("  ArchiveFileName = 'O''Brien'#13'x'"), false, "O'Brien\rx"},
      {"object R: Report\r\n  ArchiveFileName = 'Tax Receipt'\r\nend\r\n", false, "Tax Receipt"},
  };
  for (const Case& c : cases) EXPECT_EQ(GetReportCaption(Write("r.rtm", c.text), c.cut), c.caption) << c.text;
  // The file name stands in only for a missing caption line, never for a missing file.
  EXPECT_THROW(GetReportCaption(Root() + "missing.rtm"), EQorFileError);
}

TEST_F(TemplateFilesTest, ASavedCaptionIsTheOneSecondLineAndTheEngineReadsIt) {
  const std::string path = Write("standard/r.rtm", "object R: Report\n  ArchiveFileName = 'Old'\n  Tag = 3\nend\n");
  // Saving twice shows that the existing line is replaced rather than a second one added.
  SaveReportCaption(path, "First");
  SaveReportCaption(path, "O'Brien");
  EXPECT_EQ(Read(path), "object R: Report\n  ArchiveFileName = 'O''Brien'\n  Tag = 3\nend\n");
  EXPECT_EQ(report::ReportModel::loadFile(path)->root().text("ArchiveFileName"), "O'Brien");
  EXPECT_EQ(GetReportCaption(path), "O'Brien");
  // The tag sits on the line after the caption, so it shows that the save did not disturb what
  // follows.
  EXPECT_EQ(GetReportTag(path), 3);
  // Line ends stay as they were; no temporary file is left beside it.
  const std::string crlf = Write("crlf/r.rtm", "object R: Report\r\n  Tag = 0\r\nend\r\n");
  // This template has no caption line yet, so one is inserted as the second line, ending in the
  // same CR LF as its neighbours.
  SaveReportCaption(crlf, "C");
  EXPECT_EQ(Read(crlf), "object R: Report\r\n  ArchiveFileName = 'C'\r\n  Tag = 0\r\nend\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Root() + "crlf"), {}), 1);
  // A template of one line gets no caption line.
  const std::string single = Write("single.rtm", "object R: Report\n");
  SaveReportCaption(single, "X");
  EXPECT_EQ(Read(single), "object R: Report\n");
}

TEST_F(TemplateFilesTest, AFailedCaptionSaveLeavesTheTemplateWhole) {
  EXPECT_THROW(SaveReportCaption(Root() + "missing.rtm", "X"), EQorFileError);
  // Root may write to a file whatever its permissions, so the save would succeed. The skip comes
  // after the missing-file check, which holds for root as well.
  if (::geteuid() == 0) GTEST_SKIP() << "root writes read-only files";
  const std::string path = Write("ro.rtm", Template("  ArchiveFileName = 'Kept'"));
  // Just the file is made read-only while its folder stays writable. Replacing the file by
  // renaming another over it would still be allowed there, so the save has to refuse for the
  // file's own sake.
  std::filesystem::permissions(path, std::filesystem::perms::owner_read);
  EXPECT_THROW(SaveReportCaption(path, "Lost"), EQorFileError);
  EXPECT_EQ(Read(path), Template("  ArchiveFileName = 'Kept'"));
}

TEST_F(TemplateFilesTest, TheSortOrderSectionPicksAndOrdersTheFolders) {
  TStringList reports{"Tax Bills\\Bill List=/t/b.rtm", "Parcels\\Parcel List=/t/p1.rtm", "Other\\Odd=/t/o.rtm",
                      "Parcels\\Parcel Data=/t/p2.rtm"};
  // A copy is sorted here, because the original list is needed again once the section exists.
  TStringList unsorted = reports;
  EXPECT_FALSE(SortReportDirectories(unsorted));
  EXPECT_EQ(Lines(unsorted), Lines(reports)) << "no section leaves the list as it was";

  SetOption("ReportSortOrder", "1", "Parcels");
  SetOption("ReportSortOrder", "2", "Tax Bills");
  EXPECT_TRUE(SortReportDirectories(reports));
  // Other is not named in the section, so its report is dropped. Inside Parcels the reports keep
  // their earlier order, List before Data, which is not alphabetical.
  EXPECT_EQ(Lines(reports),
            (std::vector<std::string>{"Parcels\\Parcel List=/t/p1.rtm", "Parcels\\Parcel Data=/t/p2.rtm",
                                      "Tax Bills\\Bill List=/t/b.rtm"}));

  // Keys compare as text: 10 comes between 1 and 2.
  SetOption("ReportSortOrder", "10", "Other");
  TStringList three{"Tax Bills\\B=/b", "Other\\O=/o", "Parcels\\P=/p"};
  SortReportDirectories(three);
  EXPECT_EQ(Lines(three), (std::vector<std::string>{"Parcels\\P=/p", "Other\\O=/o", "Tax Bills\\B=/b"}));

  // Only "\\" ends a folder: a "/" in a report's caption keeps it in its folder.
  TStringList slashed{"Tax Bills\\A/R Aging=/t/a.rtm", "Parcels\\Liens w/ Fees=/t/l.rtm"};
  // Other is named in the section by now but has no report in this list, and no line is made up
  // for it.
  EXPECT_TRUE(SortReportDirectories(slashed));
  EXPECT_EQ(Lines(slashed),
            (std::vector<std::string>{"Parcels\\Liens w/ Fees=/t/l.rtm", "Tax Bills\\A/R Aging=/t/a.rtm"}));
}

// Padding makes tags compare as numbers: 2 comes before 10, whereas unpadded text puts 10 before
// 2. Reports with tag 0 follow the tagged ones of their folder in alphabetical order, so 1/2 Year
// precedes Untagged. Tags count only within a folder: G\A stays behind folder F despite its tag of
// 1. The line whose file is gone disappears.
TEST_F(TemplateFilesTest, ReportsOfAFolderComeByTagThenAlphabetically) {
  const std::string ten = Write("f/ten.rtm", Template("", "10"));
  const std::string two = Write("f/two.rtm", Template("", "2"));
  const std::string none = Write("f/none.rtm", Template("", "0"));
  const std::string other = Write("g/a.rtm", Template("", "1"));
  const TStringList reports{"F\\Untagged=" + none, "F\\Ten=" + ten,
                            "G\\A=" + other,       "F\\Gone=" + Root() + "gone.rtm",
                            "F\\Two=" + two,       "F\\1/2 Year=" + none};
  struct Case {
    bool padTags;
    std::vector<std::string> order;
  } cases[] = {
      {true, {"F\\Two=" + two, "F\\Ten=" + ten, "F\\1/2 Year=" + none, "F\\Untagged=" + none, "G\\A=" + other}},
      {false, {"F\\Ten=" + ten, "F\\Two=" + two, "F\\1/2 Year=" + none, "F\\Untagged=" + none, "G\\A=" + other}},
  };
  for (const Case& c : cases) {
    // Sorting works in place and drops a line, so each case needs a fresh copy.
    TStringList sorted = reports;
    SortReportFiles(sorted, c.padTags);
    EXPECT_EQ(Lines(sorted), c.order) << "padded " << c.padTags;
  }
}

TEST_F(TemplateFilesTest, FolderAliasesReadTheAliasSectionByProperCasedPart) {
  SetOption("DirectoryAlias", "Tax Bills", "Bills and Notices");
  // The path is split at the given separator and its parts are looked up one by one. Tax bills
  // becomes Tax Bills and finds its alias; parcels has none and is returned as Parcels.
  EXPECT_EQ(GetDirectoryAlias("tax bills/parcels", '/'), "Bills and Notices/Parcels");
  // Only the first letter of a word is raised. The other letters and the double blank stay as they
  // are, so tAX becomes TAX and not Tax.
  EXPECT_EQ(ProperCase("tAX  bills"), "TAX  Bills");
}

TEST_F(TemplateFilesTest, PageCountAndPageSetInAnyCaseNeedTwoPasses) {
  struct Case {
    const char* line;
    bool onePass;
  } cases[] = {
      {"    VarType = vtPageNo", true},     {"    VarType = VTPAGECOUNT", false},
      {"    VarType = vtpagecount", false}, {"    VarType = vtPageSetDesc", false},
      {"    VarType = vtPageSet", false},
  };
  for (const Case& c : cases) {
    const std::string text =
        "object R: Report\n  Tag = 0\n  object V: SystemVariable\n" + std::string(c.line) + "\n  end\nend\n";
    EXPECT_EQ(DoOnePassOnly(Write("p.rtm", text)), c.onePass) << c.line;
  }
  // An unreadable template counts as needing two passes instead of raising an error.
  EXPECT_FALSE(DoOnePassOnly(Root() + "missing.rtm"));
}

TEST_F(TemplateFilesTest, OnlyATemplateUsingTheFiltersPipelineOffersTheFilterCriteriaBox) {
  struct Case {
    const char* line;
    bool offered;
  } cases[] = {
      {"    DataPipeline = ppFilters", true},
      {"    datapipeline = PPFILTERS", true},
      {"    DataPipeline = ppDBTotals", false},
      {"    DataPipeline=ppFilters", false},
  };
  for (const Case& c : cases) {
    const std::string text = "object R: Report\n  Tag = 0\n  object F: Field\n" + std::string(c.line) +
                             "\n    DataField = 'Criteria'\n  end\nend\n";
    EXPECT_EQ(TestForPreviewPipeline(Write("f.rtm", text)), c.offered) << c.line;
  }
  // A blank path means no template and answers false, while a path to a file that is missing
  // throws.
  EXPECT_FALSE(TestForPreviewPipeline("  "));
  EXPECT_THROW(TestForPreviewPipeline(Root() + "missing.rtm"), EQorFileError);
}

TEST_F(TemplateFilesTest, BindingCaptionsAreFoundByTheirWholeUserName) {
  // RTMDMNAME2 stands before RtmDmName in the file, so a search for the beginning of a name would
  // return the wrong caption. The second Caption line checks that the first one wins.
  const std::string path =
      Write("b.rtm",
            "object R: Report\n  Tag = 0\n"
            "  object B2: Label\n    UserName = 'RTMDMNAME2'\n    Caption = 'A%26B&C'\n  end\n"
            "  object B5: Label\n    UserName = 'RTMDMNAME5'\n    Caption = 'FIVE'\n  end\n"
            "  object B: Label\n    UserName = 'RtmDmName'\n    Caption = 'JxParcelDM&JX_RPT&HIDE'\n"
            "    Caption = 'second'\n  end\n"
            "  object S: Label\n    UserName = 'reportsortorder'\n    Caption = 'OwnerName;ParcelNbr'\n"
            "  end\n"
            "  object F: Field\n    DataField = 'ParcelNbr'\n  end\n"
            "  object G: Field\n    DataField = 'OwnerName'\n  end\nend\n");
  EXPECT_EQ(GetDataModuleName(path, "RTMDMNAME"), "JXPARCELDM&JX_RPT&HIDE");
  EXPECT_EQ(GetDataModuleName(path, "RTMDMNAME3"), "");
  std::string options;
  // The first entry of the list, the data module, is left out of the result. The other entries
  // follow in capitals, and then the caption of RTMDMNAME2, in which %26 is read as an ampersand:
  // A%26B&C gives A&B&C.
  OtherOptionsAre(path, TStringList{"JxParcelDM", "jx_rpt", "hide"}, options);
  EXPECT_EQ(options, "JX_RPT&HIDE&A&B&C") << "RTMDMNAME5 is not read";
  // The semicolon between the fields becomes a comma and the names are lowered, which matches the
  // form of the column names below.
  EXPECT_EQ(SortOrderisOverridden(path, "reportsortorder"), "ownername,parcelnbr");
  TStringList columns;
  GetColumnstoPrint(path, columns);
  EXPECT_EQ(Lines(columns), (std::vector<std::string>{"parcelnbr", "ownername"}));
  // The property name matches in any case, the first match in the file is taken and its value
  // keeps its case. A property the template does not have gives the file name instead.
  EXPECT_EQ(GetReportValue(path, "datafield"), "ParcelNbr");
  EXPECT_EQ(GetReportValue(path, "Columns"), "b.rtm");
}

TEST_F(TemplateFilesTest, ValidNumbersHoldDigitsAndBlanksAndABadOneIsSaid) {
  TScriptedDialogService dialogs;
  // Replaces the dialog service for this test, so that messages are recorded instead of shown.
  IDialogService* previous = SetDialogService(&dialogs);
  struct Case {
    const char* text;
    bool allowMinus;
    bool valid;
  } cases[] = {
      {"1 2", false, true}, {" 12 ", false, true}, {"-5", true, true}, {"-5", false, false}, {"1.5", true, false},
  };
  // Blanks are accepted even between digits, a minus only when allowed, and a decimal point not at
  // all. The second argument is false here, which keeps a bad number silent.
  for (const Case& c : cases) EXPECT_EQ(IsValidNumber(c.text, false, c.allowMinus), c.valid) << c.text;
  EXPECT_TRUE(dialogs.Messages().empty());
  // The answer has to be queued before the call that shows the message. The text is trimmed for
  // the message, so " 1.5 " is reported as 1.5.
  dialogs.QueueMessageAnswer(mrOk);
  EXPECT_FALSE(IsValidNumber(" 1.5 ", true, false));
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_EQ(dialogs.Messages()[0].Message, "1.5 is not a valid number.  Please enter a different number.");
  // The scripted service is a local object, so the previous one must be back in place before this
  // function ends.
  SetDialogService(previous);
}

}  // namespace
