/*
 * Checks TReportFormPrints, through which screens print receipts, parcel forms, error lists and
 * event entries. RecordingPrints replaces the dispatch by one that notes each request, while
 * ProgramPrints passes requests on to EditViewExistingReport; both run reports over tables with
 * RunTemplateOverTables and take their options from User. A failed print does not throw to its
 * caller: it reaches the handler installed by SetUp and lands in Errors, which is where the tests
 * look. Printed output is read from a capture device standing in for the screen, or from a PDF
 * through pdftotext.
 */
#include <gtest/gtest.h>

#include <QPrinter>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/storage/storage.h"
#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "foundation/services/eventlog/storage_trx_logger.h"
#include "framework/screens/exception_handlers.h"
#include "ground/dbtesting/temp_folder.h"
#include "platform/report/table.h"
#include "reportframework/rules/form_print_entries.h"
#include "reportframework/rules/report_dispatch.h"
#include "reportframework/rules/report_over_tables.h"
#include "reportframework/rules/sys_event_entries_print.h"
#include "reportframework/screens/report_form_prints.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/reportframework/rules/capture_device.h"
#include "support/reportframework/rules/preference_controls_fakes.h"
#include "support/reportframework/rules/template_fixture.h"
#include "support/reportframework/rules/test_receipt_form.h"
#include "support/taxrules/rules/tax_rules_fixture.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"
#include "ui/report/printer_device.h"

namespace {

// Runs a shell command and returns its standard output. The result is empty when the pipe cannot
// be opened.
std::string CommandOutput(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    while (size_t read = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, read);
    pclose(pipe);
  }
  return output;
}

// The search goes on one character after each find, so overlapping finds count too: "aa" is found
// twice in "aaa".
int Occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Gives each test a database, a program folder of its own, scripted dialogs and a handler that
// collects error texts.
class ReportFormPrintsTest : public TaxRulesDatabaseTest {
 protected:
  void SetUp() override {
    TaxRulesDatabaseTest::SetUp();
    // The folder has to exist before SetOption below writes to it. The previous service and
    // handler are kept so that TearDown can put them back.
    program_ = std::make_unique<TTestProgramFolder>();
    previousDialogs_ = SetDialogService(&Dialogs);
    previousHandler_ =
        SetApplicationExceptionHandler([this](const std::exception& error) { Errors.push_back(error.what()); });
    program_->SetOption("ReportPreferences", "TaskListTypeKeyVals", "FormandReports");
  }
  void TearDown() override {
    // The handler refers to this fixture and the service is its member, so both are taken out
    // before the fixture goes away. The folder and the database follow, in the reverse order of
    // SetUp.
    SetApplicationExceptionHandler(previousHandler_);
    SetDialogService(previousDialogs_);
    program_.reset();
    TaxRulesDatabaseTest::TearDown();
  }

  std::string Root() const { return program_->Root(); }
  std::string WriteTemplate(const std::string& relative, const std::string& text) {
    return program_->Write("REPORTS/" + relative, text);
  }
  // Prints over a dispatch that records, with the program's own run over tables.
  std::unique_ptr<TReportFormPrints> RecordingPrints() {
    return std::make_unique<TReportFormPrints>(
        [this](const std::string& file, const std::string& mode, TStringList& criteria, bool printToPrinter,
               bool noDialog, const TStringList* keyList) {
          // This one file name stands for a failing dispatch. It throws before anything is
          // recorded, so Requests stays empty.
          if (file == "fails.rtm") throw std::runtime_error("The dispatch failed");
          // A request becomes file|mode|criteria|key list|dialog|target. A null key list is
          // written "-", which tells it apart from a list without lines.
          Requests.push_back(file + "|" + mode + "|" + Join(criteria) + "|" + (keyList ? Join(*keyList) : "-") + "|" +
                             (noDialog ? "no dialog" : "dialog") + "|" + (printToPrinter ? "printer" : "screen"));
        },
        RunTemplateOverTables, User);
  }
  // Prints over the program's dispatch.
  std::unique_ptr<TReportFormPrints> ProgramPrints() {
    return std::make_unique<TReportFormPrints>(
        [](const std::string& file, const std::string& mode, TStringList& criteria, bool printToPrinter, bool noDialog,
           const TStringList* keyList) {
          EditViewExistingReport(file, mode, &criteria, printToPrinter, noDialog, keyList);
        },
        RunTemplateOverTables, User);
  }
  static std::string Join(const TStringList& list) {
    std::string text;
    for (int i = 0; i < list.Count(); ++i) text += (i ? "," : "") + list[i];
    return text;
  }
  // Receipt E0001041 of the worked example's bill: five lines of 1,411.95.
  void AddWorkedReceipt() {
    Commit(
        "insert into QV_JXTAXRECEIPTS (TAXRECEIPTID, UIRECEIPTNBR, RECEIPTTYPE, PARCELNBR, TAXPERIOD, PAYOFFDATE, "
        "LASTEDITDATE, LASTEDITUSER) values (1041, 'E0001041', 'R', '12-345-1', 'W24', date '2025-02-10', "
        "current_timestamp, 'TEST')");
    // Firebird's one-row table rdb$database supplies each line. 13.53 + 375.50 + 45.00 + 898.76 +
    // 79.16 = 1,411.95; neither insert names a total, so the sum on the page has to come from
    // these rows.
    Commit(
        "insert into QV_TAXRECEIPTDETAILS (RECORDID, TAXRECEIPTID, UITAXCODE, PAYMENT, LASTEDITDATE, LASTEDITUSER) "
        "select r.ID, 1041, r.CODE, r.AMOUNT, current_timestamp, 'TEST' from ("
        "select 1 ID, 'FEE' CODE, 13.53 AMOUNT from rdb$database union all "
        "select 2, 'CNTY', 375.50 from rdb$database union all select 3, 'DRAIN', 45.00 from rdb$database union all "
        "select 4, 'SCHOP', 898.76 from rdb$database union all select 5, 'TWP', 79.16 from rdb$database) r");
  }

  TScriptedDialogService Dialogs;
  // The options the prints read, among them whether to go straight to the printer or to the
  // preview.
  TMemoryOptions User;
  // One text for each exception that reached the handler, oldest first.
  std::vector<std::string> Errors;
  std::vector<std::string> Requests;

 private:
  std::unique_ptr<TTestProgramFolder> program_;
  IDialogService* previousDialogs_ = nullptr;
  TQorExceptionHandler previousHandler_;
};

TEST_F(ReportFormPrintsTest, TheScreensValuesBecomeTheCriteriaAndTheirCriteriaTheKeyList) {
  auto prints = RecordingPrints();
  prints->EditViewExistingReport("a.rtm", "VIEW", TStringList{"CBTAXPERIOD=W24"}, TStringList{"BATCH=7", "X=1"}, true,
                                 false);
  // The empty second list must arrive as no key list at all, which the record shows as "-"; the
  // empty criteria remain an empty list.
  prints->EditViewExistingReport("b.rtm", "EDIT", TStringList(), TStringList(), false, true);
  EXPECT_EQ(Requests, (std::vector<std::string>{"a.rtm|VIEW|CBTAXPERIOD=W24|BATCH=7,X=1|no dialog|screen",
                                                "b.rtm|EDIT||-|dialog|printer"}));
  EXPECT_TRUE(Errors.empty());
}

TEST_F(ReportFormPrintsTest, AFailedPrintReachesTheErrorDialogAndNeverTheSlot) {
  auto prints = RecordingPrints();
  report::Table errors;
  // No template is written at this path, so the run over tables has to report it missing.
  const std::string missing = Root() + "REPORTS/other/EPayError.rtm";
  struct Case {
    // Each print is kept as a call and made inside the loop, so that Errors can be cleared before
    // it and checked right after it.
    std::function<void()> Print;
    std::string Message;
  };
  const std::vector<Case> cases = {
      {[&] { prints->PrintReceiptFormForIDs("12", 0); }, NoReceiptFormMessage},
      {[&] { prints->PrintParcelFormForParcelNbr("12-345-1"); }, NoParcelFormMessage},
      {[&] { prints->PrintReceiptAppReport("010", "", "W24", false, 0); }, NoReceiptAppReportMessage},
      {[&] {
         prints->RunReportOverTables(missing, "VIEW", {{"ppDBErrors", &errors}});
       },
       "Unable to locate report " + missing},
      {[&] { prints->EditViewExistingReport("fails.rtm", "VIEW", TStringList(), TStringList(), true, false); },
       "The dispatch failed"},
  };
  for (const Case& c : cases) {
    Errors.clear();
    EXPECT_NO_THROW(c.Print());
    // Exactly one message for each failure: a second report of the same error would fail here.
    EXPECT_EQ(Errors, std::vector<std::string>{c.Message});
  }
  // The first three cases must stop before they reach the dispatch, or they would have left a
  // request here.
  EXPECT_TRUE(Requests.empty());
}

TEST_F(ReportFormPrintsTest, TheErrorListPrintsTheWizardsRowsOverItsPipeline) {
  // The DataPipeline name ppDBErrors has to be the name the table is handed over under below; the
  // two DataField names are the table's columns.
  WriteTemplate("other/EPayError.rtm", R"(object Errors: Report
  ArchiveFileName = 'E-Payment Errors'
  DataPipeline = ppDBErrors
  object Detail: DetailBand
    Height = 0.2
    object Parcel: Field
      Bounds = [0, 0, 2, 0.2]
      DataField = 'ParcelNbr'
    end
    object Message: Field
      Bounds = [2, 0, 5, 0.2]
      DataField = 'Message'
    end
  end
end
)");
  report::Table errors;
  errors.defineColumns({{"ParcelNbr", report::ColumnType::String, 25}, {"Message", report::ColumnType::Memo, 0}});
  for (const auto& [parcel, message] : {std::pair{"12-345-1", "WARNING:Parcel is in import file twice."},
                                        std::pair{"99-999-9", "ERROR:Parcel not found."}})
    errors.append().set("ParcelNbr", report::Value::Text(parcel)).set("Message", report::Value::Text(message)).post();
  // Takes the place of the "Screen" device while in scope, so it must be set before the VIEW run
  // it is to record.
  TScopedCaptureDevice screen("Screen");
  auto prints = RecordingPrints();
  prints->RunReportOverTables(Root() + "REPORTS/other/EPayError.rtm", "VIEW", {{"ppDBErrors", &errors}});
  // The text after << is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(Errors.empty()) << Errors.front();
  EXPECT_TRUE(screen.Prints.Has("WARNING:Parcel is in import file twice."));
  EXPECT_TRUE(screen.Prints.Has("99-999-9"));
}

TEST_F(ReportFormPrintsTest, AReceiptPrintsThroughTheDispatchToThePrinterInTheAskedCopies) {
  CreateTestReceiptProcedure(Store().Database());
  // Procedure, form class, receipt rows and template all have to be there before the print below,
  // which goes through the real dispatch.
  TTestReceiptFormRegistration receiptForm;
  AddWorkedReceipt();
  WriteTemplate("standard/receipts/Receipt1.rtm", TestReceiptTemplate());
  TCustomSysOption options;
  options.SetSystemOption("SYS.DEFAULT_COUNTY_NAME", "Sample County", "");
  // The number of copies: 2 here gives the two receipts in the PDF and the 2 proposed in the
  // preview.
  options.SetSystemOption("JX.RECEIPT.NUMBER", "2", "");
  const std::string pdf = Root() + "receipt.pdf";
  TScopedCaptureDevice keepPrinter("Printer");  // the program's printer comes back at the end
  // The printer is a PDF-format printer.
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(pdf));
  // Registered under the name "Printer", so whatever is sent to the printer ends up in the PDF
  // file.
  ReportDevices().add({"Printer", "", "", [&printer] { return std::make_unique<report::PrinterDevice>(&printer); }});
  auto prints = ProgramPrints();

  // With TRUE the receipt goes straight to the printer; the same call with FALSE further down
  // opens the preview.
  User.WriteString("ReportPreferences", "TaskListTypePrintToPrinter", "TRUE");
  prints->PrintReceiptFormForIDs("1041", 0);
  ASSERT_TRUE(Errors.empty()) << Errors.front();
  const std::string text = CommandOutput("pdftotext '" + pdf + "' -");
  // The receipt number found twice stands for the two copies.
  EXPECT_EQ(Occurrences(text, "E0001041"), 2) << text;
  for (const char* expected :
       {"Sample County", "02/10/2025", "12-345-1", "13.53", "375.50", "45.00", "898.76", "79.16", "1,411.95"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  // The print hands the receipt IDs over in this table; none of them may be left there afterwards.
  EXPECT_EQ(Lookup("select count(*) from SY_TEMP_DATA"), "0");

  // To the preview: the same rows, two copies proposed, no filter dialog and no Search Data.
  User.WriteString("ReportPreferences", "TaskListTypePrintToPrinter", "FALSE");
  TScopedCaptureDevice screen("Screen");
  prints->PrintReceiptFormForIDs("1041", 0);
  ASSERT_TRUE(Errors.empty()) << Errors.front();
  // The preview is one print that proposes two copies, not two prints of one.
  EXPECT_EQ(screen.Prints.Copies, std::vector<int>{2});
  EXPECT_TRUE(screen.Prints.Has("1,411.95"));
  EXPECT_FALSE(screen.Prints.SearchDataOffered);
}

// A receipt sent straight to the printer, by the desk's printers: what the
// clerk is told and whether the pages come out. (The mail roads have their
// own table beside the mail hand-off.)
TEST_F(ReportFormPrintsTest, APrintStraightToThePrinterTellsWhenNoPrinterIsInstalled) {
  CreateTestReceiptProcedure(Store().Database());
  TTestReceiptFormRegistration receiptForm;
  AddWorkedReceipt();
  WriteTemplate("standard/receipts/Receipt1.rtm", TestReceiptTemplate());
  TCustomSysOption options;
  options.SetSystemOption("SYS.DEFAULT_COUNTY_NAME", "Sample County", "");
  User.WriteString("ReportPreferences", "TaskListTypePrintToPrinter", "TRUE");
  // One state of the desk: the installed printers, the message expected from it and whether a file
  // comes out.
  struct Road {
    const char* Name;
    QStringList Printers;
    const char* Message;  // "" for none
    bool Printed;
  };
  const Road roads[] = {
      {"no printer installed", {}, report::NoPrinterInstalledMessage, false},
      {"the desk's printer (writing PDF)", {"Office"}, "", true},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.Name);
    Errors.clear();
    // The list of names and the device registered below must agree: no names go with a null
    // printer, "Office" with one that writes the PDF.
    report::SetInstalledPrinterNamesSource([&road] { return road.Printers; });
    const std::string pdf = Root() + "printed.pdf";
    // Removes the file of an earlier pass, so that exists() below speaks for this pass alone.
    std::filesystem::remove(pdf);
    TScopedCaptureDevice keepPrinter("Printer");
    // The system's default printer, as the program installs it; an installed one writes PDF here.
    QPrinter office(QPrinter::HighResolution);
    office.setOutputFormat(QPrinter::PdfFormat);
    office.setOutputFileName(QString::fromStdString(pdf));
    QPrinter* given = road.Printers.isEmpty() ? nullptr : &office;
    // given is copied into the factory. The printer it points to lives to the end of the pass, and
    // keepPrinter then puts the program's own device back.
    ReportDevices().add({"Printer", "", "", [given] { return std::make_unique<report::PrinterDevice>(given); }});
    ProgramPrints()->PrintReceiptFormForIDs("1041", 0);
    EXPECT_EQ(Errors, road.Message[0] ? std::vector<std::string>{road.Message} : std::vector<std::string>{});
    EXPECT_EQ(std::filesystem::exists(pdf), road.Printed);
  }
  // The last source refers to an entry of roads, so it is taken out before that array goes away.
  report::SetInstalledPrinterNamesSource({});
  EXPECT_EQ(Lookup("select count(*) from SY_TEMP_DATA"), "0") << "the key list is erased after a failure too";
}

// The import findings' print: the shipped template over the entries of one
// run and the checked types, under the title.
TEST_F(ReportFormPrintsTest, TheEventEntriesPrintListsOneRunsCheckedTypes) {
  std::ifstream shipped(std::string(TAX_SOURCE_DIR) + "/resources/reports/SysEvent.RTM", std::ios::binary);
  // The shipped template is copied unchanged into the test's REPORTS folder, where the print looks
  // for it. This way the test also covers the shipped layout.
  WriteTemplate("SysEvent.RTM", std::string(std::istreambuf_iterator<char>(shipped), {}));
  TStorageTrxLogger logger(Store().Database());
  logger.LogErrorMsg("12-345-001: Parcel not found");
  // The second colon belongs to the message: "Class: unknown" has to be printed whole.
  logger.LogCriticalWarningMsg("12-345-002: Class: unknown");
  logger.LogWarningMsg("12-345-003: Duplicate legal line");
  // Logged although no case asks for information entries, so that leaving it out can be checked.
  logger.LogInfoMsg("Start of parse");
  // The entries are committed before the prints read them.
  logger.Commit();
  TStorageTrxLogger other(Store().Database());
  // An error like the first one, but of another run. The type filter would let it through, so only
  // the process number passed to the print can keep it out.
  other.LogErrorMsg("another run's error");
  other.Commit();

  // The four choices stand in the order in which PrintSysEventEntries takes them.
  struct TypeChoice {
    bool Errors, CritWarnings, Warnings, Information;
  };
  struct Case {
    TypeChoice Types;
    // Texts that must be on the page, and texts of the unchecked types or the other run that must
    // not.
    std::vector<std::string> Printed, Left;
  };
  const std::vector<Case> cases = {
      {{true, true, true, false},
       {"Import Errors and Warnings Report", "Parcel not found", "Class: unknown", "Duplicate legal line"},
       {"Start of parse", "another run's error"}},
      {{true, false, false, false}, {"Parcel not found"}, {"Class: unknown", "Duplicate legal line"}},
      {{false, true, true, false}, {"Class: unknown", "Duplicate legal line"}, {"Parcel not found"}},
  };
  auto prints = RecordingPrints();
  for (const Case& c : cases) {
    // A new capture for each case; with a shared one, a text printed by an earlier case would
    // still be found.
    TScopedCaptureDevice screen("Screen");
    prints->PrintSysEventEntries(logger.GetProcess(), "Import Errors and Warnings Report", c.Types.Errors,
                                 c.Types.CritWarnings, c.Types.Warnings, c.Types.Information);
    EXPECT_TRUE(Errors.empty()) << Errors.front();
    for (const std::string& text : c.Printed) EXPECT_TRUE(screen.Prints.Has(text)) << text;
    for (const std::string& text : c.Left) EXPECT_FALSE(screen.Prints.Has(text)) << text;
  }
  // With no type checked nothing is printed and the request is refused through the error handler,
  // like other failures.
  prints->PrintSysEventEntries(logger.GetProcess(), "Import Errors and Warnings Report", false, false, false, false);
  ASSERT_FALSE(Errors.empty());
  EXPECT_EQ(Errors.back(), "At least one type of event entry must be printed.");
}

}  // namespace
