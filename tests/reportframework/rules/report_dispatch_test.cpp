#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ground/values/string_list.h"
#include "reportframework/rules/qor_rtm_main_common_exec.h"
#include "reportframework/rules/report_class_registry.h"
#include "reportframework/rules/report_devices.h"
#include "reportframework/rules/report_dispatch.h"
#include "reportframework/rules/report_refilter.h"
#include "support/reportframework/rules/report_dispatch_fixture.h"

namespace {

using K = TReportKind;

// Each caption must lead to one class, be viewed once and be freed. The table also fixes how words
// are matched. Case does not matter, a DS4410 word is found inside a longer word, and a word
// holding both JX_SYSTEMTABLE and JX_RPT_PARCEL_EXEC goes to the system tables class.
TEST_F(ReportDispatchTest, CaptionsCreateTheirRowsClassWithTheOptionString) {
  struct Case {
    const char* name;
    const char* caption;
    const char* className;
    TReportKinds kinds;
    const char* dialogs;
  };
  const Case cases[] = {
      {"parcel listing",
       "JXPARCELDM&JX_RPT_PARCEL_EXEC&NOZEROLINES&HIDETAXYEAR",
       "TVNSQVRptParcelExec",
       {K::ParcelReport},
       "tax"},
      {"lower case",
       "jxparceldm&jx_rpt_parcel_exec&nozerolines&hidetaxyear",
       "TVNSQVRptParcelExec",
       {K::ParcelReport},
       "tax"},
      {"a longer word counts",
       "JXPARCELDM&JX_RPT_PARCEL_EXEC&NOZEROLINESX&HIDETAXYEAR",
       "TVNSQVRptParcelExec",
       {K::ParcelReport},
       "tax"},
      {"DS4410 contained",
       "JXPARCELDM&XJX_RPT_DS4410A_EXEC2&NOZEROLINES&HIDETAXYEAR",
       "TVNSJXRptDS4410Report",
       {K::DS4410},
       ""},
      {"system tables first",
       "JXPARCELDM&JX_SYSTEMTABLE_JX_RPT_PARCEL_EXEC&NOZEROLINES&HIDETAXYEAR",
       "TVNSJXSystemTablesExec",
       {},
       "tax"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The class has to be known before the request, and its kinds decide which dialog the request
    // asks for.
    Register(c.className, c.kinds);
    // Dialog names and tax options are left over from the previous case, so both are reset before
    // the next request.
    DialogsShown.clear();
    TaxOptions = {};
    EditViewExistingReport(Template(c.caption), "VIEW");
    ASSERT_FALSE(Logs.empty());
    EXPECT_EQ(LastLog().ClassName, c.className);
    EXPECT_TRUE(LastLog().Freed);
    EXPECT_EQ(LastLog().Views, 1);
    // The option string kept for a re-filter starts at the ampersand after the report word. It is
    // in upper case even for the lower case caption, and a longer word stays whole, as in
    // &NOZEROLINESX&HIDETAXYEAR.
    EXPECT_EQ(LastLog().RefilterOptions,
              std::string(c.name) == "a longer word counts" ? "&NOZEROLINESX&HIDETAXYEAR" : "&NOZEROLINES&HIDETAXYEAR");
    EXPECT_EQ(Shown(), c.dialogs);
    // NOZEROLINESX must switch off the zero lines just as NOZEROLINES does, so option words are
    // found as parts of longer words. The DS4410 row shows no tax dialog and has no tax options to
    // compare.
    if (std::string(c.dialogs) == "tax") {
      EXPECT_FALSE(TaxOptions.ShowPrintAllZero);
      EXPECT_TRUE(TaxOptions.HideTaxYear);
    }
  }
  EXPECT_EQ(Logs[0]->ProcedureWord, "JX_RPT_PARCEL_EXEC");
}

// Two failures are told apart here. A word that no row knows is named in the message, while a
// known word whose class is not registered says that printing is not available.
TEST_F(ReportDispatchTest, UnknownWordsAndMissingClassesRaiseAndCreateNothing) {
  Register("TVNSQVRptParcelExec");
  struct Case {
    const char* caption;
    const char* message;
  };
  // The parcel word must match to its end, so one extra X makes it unknown. A caption with the
  // data module alone gives an empty report word, and the message then ends after the blank.
  const Case cases[] = {
      {"JXPARCELDM&JX_RPT_PARCEL_EXECX", "Unknown report JX_RPT_PARCEL_EXECX"},
      {"JXPARCELDM", "Unknown report "},
      {"JXPARCELDM&JX_RPT_RCPT_EXEC", "Report printing is not available yet."},
  };
  for (const Case& c : cases) {
    try {
      EditViewExistingReport(Template(c.caption), "VIEW");
      // Reached only when the call returns normally, which would otherwise let the case pass
      // without any check.
      ADD_FAILURE() << c.caption << " raised nothing";
    } catch (const std::exception& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
  // Both errors must come before a report is created or a dialog opens, so nothing is left to
  // free.
  EXPECT_TRUE(Logs.empty());
  EXPECT_TRUE(DialogsShown.empty());
}

TEST_F(ReportDispatchTest, ATemplateWithoutCaptionOrOfAnotherDataModuleDoesNothing) {
  // With the class registered, the third caption names a report that could run. Only its foreign
  // data module word stops it.
  Register("TVNSQVRptParcelExec");
  // Doing nothing is the expected answer here, unlike an unknown report word, which raises.
  for (const char* caption : {"", "   ", "SOMEOTHERDM&JX_RPT_PARCEL_EXEC"})
    EXPECT_NO_THROW(EditViewExistingReport(Template(caption), "VIEW")) << caption;
  EXPECT_TRUE(Logs.empty());
  EXPECT_TRUE(DialogsShown.empty());
}

// Option words can contradict each other, so the pairs in the table fix which one wins. The last
// columns also show that the default is the screen with direct printing offered.
TEST_F(ReportDispatchTest, OptionWordsSetDevicesRollTypesAndTheMailingAddressSource) {
  Register("TVNSQVRptParcelExec", {K::ParcelReport});
  struct Case {
    const char* words;
    const char* device;
    bool showPrintToPrinter;
    const char* rollTypes;
    const char* addressSource;
  };
  // PDF wins over CSV in either order. Roll types come out in a fixed order, not the caption's:
  // &ROLLTYPETIFA&ROLLTYPEADVAL gives ADV&TIF&. The ADDR source wins over the OWNER source, which
  // applies when it stands alone.
  const Case cases[] = {
      {"&PRINTTOCSV&PRINTTOPDF", "Portable Document Format (PDF)", false, "", ""},
      {"&PRINTTOPDF&PRINTTOCSV", "Portable Document Format (PDF)", false, "", ""},
      {"&PRINTTOCSV", "Comma Separated Values", false, "", ""},
      {"&PRINTTOTXT", "Text File", false, "", ""},
      {"&PRINTTOPRN", "Printer File", false, "", ""},
      {"&PRINTTOPRN&PRINTTOTXT", "Printer File", false, "", ""},
      {"&ROLLTYPETIFA&ROLLTYPEADVAL", "Screen", true, "ADV&TIF&", ""},
      {"&ROLLTYPEDNR&ROLLTYPEIFT", "Screen", true, "IFT&DNR&", ""},
      {"&USETBILLMAILINGADDR&USEADDRMAILINGADDR", "Screen", true, "", "ADDR"},
      {"&USEADDRMAILINGADDR&USEOWNERMAILINGADDR", "Screen", true, "", "ADDR"},
      {"&USEOWNERMAILINGADDR", "Screen", true, "", "OWNER"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    TaxOptions = {};
    EditViewExistingReport(Template(std::string("JXPARCELDM&JX_RPT_PARCEL_EXEC") + c.words), "VIEW");
    EXPECT_EQ(LastLog().DeviceType, c.device);
    // Each word that names an output device also takes away the dialog's offer to print directly.
    EXPECT_EQ(TaxOptions.ShowToPrinter, c.showPrintToPrinter);
    EXPECT_EQ(TaxOptions.DefaultRollTypes, c.rollTypes);
    EXPECT_EQ(LastLog().MailingAddressSource, c.addressSource);
    // The dialog receives the option words unchanged, including the leading ampersand and words
    // that lost to another one.
    EXPECT_EQ(TaxOptions.ReportOptionWords, c.words);
    EXPECT_TRUE(TaxOptions.ParcelReportMode);
  }
}

TEST_F(ReportDispatchTest, TheParcelDistrictsWordReachesOnlyTheParcelReports) {
  Register("TVNSQVRptParcelExec", {K::ParcelReport});
  Register("TVNSJXRptDS4410Report", {K::DS4410});
  struct Case {
    const char* caption;
    bool districts;
  };
  // DOPARCELDISTX counts as well, since the word is searched for inside the option text. The
  // DS4410 row carries the same word but its report must not receive the setting.
  const Case cases[] = {
      {"JXPARCELDM&JX_RPT_PARCEL_EXEC&DOPARCELDIST", true},
      {"JXPARCELDM&JX_RPT_PARCEL_EXEC&NOZEROLINES&DOPARCELDISTX", true},
      {"JXPARCELDM&JX_RPT_PARCEL_EXEC&NOZEROLINES", false},
      {"JXPARCELDM&JX_RPT_DS4410A_EXEC&DOPARCELDIST", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    EditViewExistingReport(Template(c.caption), "VIEW");
    EXPECT_EQ(LastLog().DoParcelDistricts, c.districts);
  }
}

// One request carries a mode, a print flag and a no-dialog flag, and the user may cancel. Each row
// states which dialogs appear and whether the report is viewed, edited or neither.
TEST_F(ReportDispatchTest, RequestFlagsDecideDialogsModeAndPrinting) {
  Register("TVNSQVRptParcelExec", {K::ParcelReport});
  Register("TVNSQVPaymentList", {K::PayList});
  // The templates get separate file names because the whole table is built before the loop starts,
  // so both must exist at the same time.
  const std::string parcel = Template("JXPARCELDM&JX_RPT_PARCEL_EXEC", "parcel.rtm");
  struct Case {
    const char* name;
    std::string templateFile;
    const char* mode;
    bool print;
    bool noDialog;
    bool answer;
    const char* dialogs;
    int views;
    int edits;
  };
  // VIEW is compared exactly, so the lower case word opens the editor. The cancelled row still
  // creates a report, which then neither views nor edits. The pay list goes straight to viewing
  // although its request allows a dialog.
  const Case cases[] = {
      {"dialog, view", parcel, "VIEW", false, false, true, "tax", 1, 0},
      {"no dialog, printed", parcel, "VIEW", true, true, true, "", 1, 0},
      {"edit", parcel, "EDIT", false, false, true, "tax", 0, 1},
      {"any other mode word edits", parcel, "view", false, false, true, "tax", 0, 1},
      {"cancelled", parcel, "VIEW", false, false, false, "tax", 0, 0},
      {"pay list never asks", Template("JXPARCELDM&JX_RPT_PAYLIST_EXEC", "paylist.rtm"), "VIEW", false, false, true, "",
       1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DialogsShown.clear();
    DialogAnswer = c.answer;
    TStringList criteria{"TAXYEAR=2024"};
    EditViewExistingReport(c.templateFile, c.mode, &criteria, c.print, c.noDialog, nullptr);
    EXPECT_EQ(Shown(), c.dialogs);
    EXPECT_EQ(LastLog().Views, c.views);
    EXPECT_EQ(LastLog().Edits, c.edits);
    EXPECT_TRUE(LastLog().Freed) << "freed whatever the outcome";
    EXPECT_EQ(LastLog().PrintToPrinter, c.print);
    // Design mode is set for the exact word EDIT only. The lower case view request edits too, yet
    // its report is not in design mode.
    EXPECT_EQ(LastLog().DesignMode, std::string(c.mode) == "EDIT");
    // The two flags below follow whether a dialog was shown, not how it was answered, so the
    // cancelled row expects them set as well.
    const bool dialog = !std::string(c.dialogs).empty();
    EXPECT_EQ(LastLog().EnableAutoSearch, dialog) << "Search Data is offered only after a dialog";
    EXPECT_EQ(LastLog().RefilterEnabled, dialog);
    // A cancelled request never runs, so the criteria passed by the caller are looked for only in
    // the other rows.
    if (c.answer) {
      EXPECT_NE(LastLog().RunCriteria.find("TAXYEAR=2024"), std::string::npos);
    }
  }
}

// Rows per sheet cannot be worked out from a detail band of height 0, so ten is used instead. The
// column count still comes from the template's Columns = 3.
TEST_F(ReportDispatchTest, ALabelTemplateWithoutDetailHeightGetsTenRows) {
  Register("TVNSQVRptTaxBillWithNamesExec", {K::TaxBillWithNames});
  // The template is written by hand because the test needs its own column count and band height
  // next to the caption.
  const std::string path = Folder.File("labels.rtm");
  {
    // The inner block closes the stream, so the text is on disk before the dispatch reads the
    // file.
    std::ofstream file(path, std::ios::binary);
    file << "object R: Report\n  Tag = 0\n  Columns = 3\n  Margins = [0.5, 0.5, 0.1875, 0.1875]\n"
            "  object B: Label\n    UserName = 'RTMDMNAME'\n"
            "    Caption = 'JXPARCELDM&QV_RPT_TAXBILL_WITHNAMES_EXEC&MAILINGLABEL'\n  end\n"
            "  object Detail: DetailBand\n    Height = 0\n    BottomOffset = 0\n  end\nend\n";
  }
  EditViewExistingReport(path, "VIEW");
  EXPECT_EQ(Shown(), "tax");
  EXPECT_TRUE(TaxOptions.ShowNameCategoryTab);
  EXPECT_EQ(TaxOptions.LabelRows, 10);
  EXPECT_EQ(TaxOptions.LabelColumns, 3);
}

// Two sources feed this report: option words in the caption, and name=value lines that the payment
// dialog returns. EPayValues holds the dialog's answer, and EPayOptions records what the dialog
// was given.
TEST_F(ReportDispatchTest, TheEPaymentStepReadsItsWordsAndTheDialogsValues) {
  Register("TVNSQVRptEPayExec", {K::EPayment});
  struct Case {
    const char* words;
    const char* values;
    const char* postingState;
    bool printToPrinter;
    const char* skipNullAfter;
  };
  // UNPOSTED contains POSTED, so it has to win when both could match, and the third row expects U
  // even with both words present. The printer box counts as ticked for the exact text TRUE only,
  // so True leaves direct printing off.
  const Case cases[] = {
      {"&UNPOSTED", "", "U", false, ""},        {"&POSTED", "", "P", false, ""},
      {"&POSTED&UNPOSTED", "", "U", false, ""}, {"", "CKBTOPRINTER=TRUE", "", true, ""},
      {"", "CKBTOPRINTER=True", "", false, ""}, {"&SKIPNULLAFTER", "", "", false, "Y"},
  };
  TStringList keyList{"BATCH=12"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    EPayValues.Clear();
    // An empty text stands for a dialog that returned no such line, so no blank line is added for
    // it.
    if (*c.values) EPayValues.Add(c.values);
    EPayValues.Add("CBTAXPERIOD=W24");
    TStringList criteria{"FIRST=1"};
    EditViewExistingReport(Template(std::string("JXPARCELDM&JX_RPT_EPAY_EXEC") + c.words), "VIEW", &criteria, false,
                           false, &keyList);
    EXPECT_EQ(Shown(), "epay");
    // Cleared after the check so that the next case again finds exactly one dialog.
    DialogsShown.clear();
    EXPECT_EQ(LastLog().PostingState, c.postingState);
    EXPECT_EQ(LastLog().PrintToPrinter, c.printToPrinter);
    EXPECT_EQ(LastLog().SkipNullAfter, c.skipNullAfter);
    EXPECT_EQ(LastLog().TaxPeriod, "W24");
    EXPECT_EQ(EPayOptions.Values.Values("FIRST"), "1") << "the dialog starts from the criteria";
    EXPECT_EQ(EPayOptions.KeyList.Text(), keyList.Text());
    EXPECT_EQ(EPayOptions.Options, c.words);
  }
}

// The same receipt class asks through three different dialogs depending on its option words, while
// other classes are steered by their kinds. The later checks address the log by case position, so
// rows must not be reordered without changing those indexes.
TEST_F(ReportDispatchTest, ClassKindsChooseTheDialogAndRowsSetUpTheirReports) {
  struct Case {
    const char* caption;
    const char* className;
    TReportKinds kinds;
    const char* dialogs;
  };
  // TIFA parcels ask a second question after the tax dialog, unless LANDBANK is given. Tax
  // statistics ask it only with SHOWTIFAFORM. TopRank shows no dialog even though it is a parcel
  // report as well.
  const Case cases[] = {
      {"JXPARCELDM&JX_RPT_RCPT_EXEC&RECEIPTFILTER",
       "TVNSQVRptRcptExec",
       {K::ReceiptListing, K::ReceiptReport},
       "receipt"},
      {"JXPARCELDM&JX_RPT_RCPT_EXEC&MULTIYEARRCPTFORM",
       "TVNSQVRptRcptExec",
       {K::ReceiptListing, K::ReceiptReport},
       "delinquent"},
      {"JXPARCELDM&JX_RPT_RCPT_EXEC", "TVNSQVRptRcptExec", {K::ReceiptListing, K::ReceiptReport}, "tax"},
      {"JXPARCELDM&JX_RPT_TAX_RECEIPT_EXEC", "TVNSQVRptReceiptExecUnit", {K::TaxReceipt, K::ReceiptReport}, "receipt"},
      {"JXPARCELDM&QV_RPT_DEPOSITSLIP_EXEC", "TVNSQVRptDepositSlipExec", {K::DepositSlip}, "delinquent"},
      {"JXPARCELDM&QV_RPT_TAXROLL_GENERAL_EXEC", "TVNSQVRptTaxRollGeneral", {K::TaxRollGeneral}, "general"},
      {"JXPARCELDM&QV_RPT_TAXROLL_LEVY_EXEC&SHOWSHORTLONGFORM", "TVNSQVRptTaxRollLevy", {K::TaxRollLevy}, "levy"},
      {"JXPARCELDM&JX_RPT_TOPRANK_EXEC", "TVNSQVRptTopRankExec", {K::TopRank, K::ParcelReport}, ""},
      {"JXPARCELDM&JX_RPT_TAX_STATS_EXEC&SHOWTIFAFORM", "TVNSQVRptTaxStatsExec", {K::TaxStatistics}, "tax,tifa"},
      {"JXPARCELDM&JX_RPT_PARCELS_TIFA_EXEC", "TVNSQVRptParcelTIFAExec", {K::TIFAParcel, K::ParcelReport}, "tax,tifa"},
      {"JXPARCELDM&JX_RPT_PARCELS_TIFA_EXEC&LANDBANK",
       "TVNSQVRptParcelTIFAExec",
       {K::TIFAParcel, K::ParcelReport},
       "tax"},
      {"JXPARCELDM&JX_RPT_TAX_USERSELECTED_EXEC", "TVNSQVRptTaxesUserSelectedExec", {K::TaxesUserSelected}, "tax"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    Register(c.className, c.kinds);
    DialogsShown.clear();
    EditViewExistingReport(Template(c.caption), "VIEW");
    EXPECT_EQ(Shown(), c.dialogs);
    if (std::string(c.className) == "TVNSQVRptTaxStatsExec") {
      // This must be read inside the loop, because the TIFA parcel case that follows sets the same
      // flag to false.
      EXPECT_TRUE(TIFAOptional) << "the tax statistics report may print without a district";
    }
  }
  // Still set from the levy row, whose caption holds SHOWSHORTLONGFORM.
  EXPECT_TRUE(LevyShortLong);
  EXPECT_FALSE(TIFAOptional) << "the TIFA parcel report needs a district";
  // Logs[9] is the TIFA parcel row without option words and Logs[10] the same report with
  // LANDBANK. The district code comes from the TIFA dialog.
  EXPECT_EQ(Logs[9]->TIFACode, "T01");
  // Read with the next line, this means the LANDBANK run must not offer the TIFA dialog again on a
  // re-filter.
  EXPECT_FALSE(Logs[9]->RefilterShowTIFA && Logs[10]->RefilterShowTIFA);
  EXPECT_TRUE(Logs[9]->RefilterShowTIFA);
  EXPECT_EQ(Logs[10]->LandBankOptions, "&LANDBANK");
  EXPECT_EQ(Logs[9]->PriorYearOnly, "N");
  // Logs[11] is the user-selected taxes row, the last in the table.
  EXPECT_TRUE(Logs[11]->ShowAuthorityTab && Logs[11]->ShowAuthoritySelections && Logs[11]->ShowAllLevies);
}

// A re-filter is started from inside the running report, so the test does it in the view hook. It
// must repeat both dialogs with the stored options but without the criteria of the first request.
TEST_F(ReportDispatchTest, ARefilterRunsTheStepAgainWithTheFirstRequestsOptions) {
  Register("TVNSQVRptParcelTIFAExec", {K::TIFAParcel, K::ParcelReport});
  // The dialogs add this line to the criteria, which shows later that the second round was really
  // answered.
  DialogLines = TStringList{"CHOSEN=1"};
  bool again = false;
  TStringList criteriaAgain;
  TTestReport::OnView = [&](TTestReport& report) {
    // Clearing these records makes the checks after the request describe the re-filter alone and
    // not the first round.
    DialogsShown.clear();
    TaxOptions = {};
    report.Refiltering = true;
    // The criteria are emptied before the step, so TAXYEAR could come back only if the step kept
    // the first request's lines.
    report.ReportCriteria.Clear();
    again = ReportRefilterStep()(report, report.ReportCriteria, report.RefilterEnabled, report.RefilterShowTIFA,
                                 report.RefilterOptions, nullptr);
    // Copied out here because the report is freed when the request ends.
    criteriaAgain = CriteriaAtTIFA;
  };
  TStringList criteria{"TAXYEAR=2024"};
  EditViewExistingReport(Template("JXPARCELDM&JX_RPT_PARCELS_TIFA_EXEC&NOZEROLINES"), "VIEW", &criteria);
  EXPECT_TRUE(again);
  EXPECT_EQ(Shown(), "tax,tifa");
  EXPECT_FALSE(TaxOptions.ShowPrintAllZero) << "the first request's option words";
  EXPECT_FALSE(TaxOptions.ShowToPrinter) << "no direct print from a re-filter";
  EXPECT_EQ(criteriaAgain.Values("TAXYEAR"), "") << "the criteria start empty";
  EXPECT_EQ(criteriaAgain.Values("CHOSEN"), "1");
}

}  // namespace

namespace {

// A framework report of the tests: records its option text and whether it ran.
class TDispatchedFrameworkReport : public TVNSRptMainCommonExec {
 public:
  // The report keeps references to the test's variables, since the dispatch owns the object and
  // frees it before the test can look at it. Those variables must outlive every report built from
  // them.
  TDispatchedFrameworkReport(const std::string& file, std::string& options, int& views, bool answer)
      : TVNSRptMainCommonExec(file), options_(options), views_(views), answer_(answer) {}
  void SetOtherOpt(const std::string& text) override { options_ = text; }
  // Returning false plays a cancelled dialog, after which the dispatch must not call ViewReport.
  bool AssignReportProperties() override { return answer_; }
  void ViewReport() override { ++views_; }

 private:
  std::string& options_;
  int& views_;
  bool answer_;
};

TEST_F(ReportDispatchTest, FrameworkReportsAreRunByTheirDataModuleWords) {
  std::string options;
  int views = 0;
  bool answer = true;
  // The factory captures local variables by reference, so it has to be unregistered before the
  // test returns.
  RegisterFrameworkReport(VNSDataModuleWord, [&](const std::string& file) -> std::unique_ptr<TQorRTMProductExec> {
    return std::make_unique<TDispatchedFrameworkReport>(file, options, views, answer);
  });
  const std::string path = Folder.File("framework.rtm");
  // The temporary stream is destroyed at the end of this statement, which writes the file out
  // before it is opened again.
  std::ofstream(path, std::ios::binary)
      << "object R: Report\n  Tag = 0\n"
         "  object B: Label\n    UserName = 'RTMDMNAME'\n    Caption = 'vns_rpt_parcel_exec&one'\n  end\n"
         "  object C: Label\n    UserName = 'RTMDMNAME2'\n    Caption = 'TWO'\n  end\nend\n";
  EditViewExistingReport(path, "VIEW");
  EXPECT_EQ(views, 1);
  // The first word is dropped and the second label's caption is joined on with an ampersand, all
  // in upper case: vns_rpt_parcel_exec&one and TWO give ONE&TWO.
  EXPECT_EQ(options, "ONE&TWO");
  // The factory reads this variable on each call, so the next report is built with the refusing
  // answer.
  answer = false;
  EditViewExistingReport(path, "VIEW");
  EXPECT_EQ(views, 1) << "its own dialog was cancelled";
  // With the factory gone, the same template must raise the message used for an ordinary report
  // without a class.
  UnregisterFrameworkReport(VNSDataModuleWord);
  try {
    EditViewExistingReport(path, "VIEW");
    ADD_FAILURE() << "an unregistered framework report raised nothing";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Report printing is not available yet.");
  }
  EXPECT_FALSE(EditViewExistingQVRTM(path, "VIEW")) << "not the combined bill's word";
}

// Records the flags the dispatch set when its dialog step runs.
class TFlagsFrameworkReport : public TVNSRptMainCommonExec {
 public:
  TFlagsFrameworkReport(const std::string& file, std::vector<std::string>& seen)
      : TVNSRptMainCommonExec(file), seen_(seen) {}
  // The flags are noted at this moment because they must already be set when the dialog step runs.
  // Returning true lets the request go on to viewing or editing.
  bool AssignReportProperties() override {
    seen_.push_back(std::string(DesignMode ? "design" : "view") + (NoDialog ? ",no dialog" : ""));
    return true;
  }
  void ViewReport() override { seen_.push_back("viewed"); }
  void EditReport() override { seen_.push_back("edited"); }

 private:
  std::vector<std::string>& seen_;
};

TEST_F(ReportDispatchTest, FrameworkReportsGetTheirDesignModeAndNoDialogFlag) {
  std::vector<std::string> seen;
  RegisterFrameworkReport(VNSDataModuleWord, [&](const std::string& file) -> std::unique_ptr<TQorRTMProductExec> {
    return std::make_unique<TFlagsFrameworkReport>(file, seen);
  });
  const std::string path = Folder.File("flags.rtm");
  std::ofstream(path, std::ios::binary)
      << "object R: Report\n  Tag = 0\n"
         "  object B: Label\n    UserName = 'RTMDMNAME'\n    Caption = 'VNS_RPT_PARCEL_EXEC'\n  end\nend\n";
  EditViewExistingReport(path, "EDIT");
  EditViewExistingReport(path, "VIEW");
  // Here the framework report is started without going through the caption, with the data module
  // word passed in directly.
  EXPECT_TRUE(EditViewReportDM(VNSDataModuleWord, VNSDataModuleWord, path, "VIEW", true, false, ""));
  UnregisterFrameworkReport(VNSDataModuleWord);
  // Each request leaves two entries, the dialog step and then the action. The last pair shows that
  // the dialog step is called even when no dialog is wanted, so the report itself has to honour
  // the flag.
  EXPECT_EQ(seen, (std::vector<std::string>{"design", "edited", "view", "viewed", "view,no dialog", "viewed"}));
}

}  // namespace
