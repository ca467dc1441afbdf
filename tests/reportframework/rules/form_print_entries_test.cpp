/*
 * Checks the entry points that print receipts, parcel forms, tax bills and receipt application
 * reports without printing anything. The fixture hands the entries a callback that records each
 * run's template, mode, criteria and flags, and reads the key list while it still exists. Tests
 * write small templates into a temporary program folder, set options and database rows, call one
 * entry and then inspect the recorded runs, the error text or the dialog messages. User options,
 * dialogs and the data folder are all redirected, and TearDown puts the shared ones back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/storage/storage.h"
#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "ground/values/qor_strings_chars.h"
#include "ground/values/tdatetime.h"
#include "reportframework/rules/form_print_entries.h"
#include "reportframework/rules/report_text_checks.h"
#include "support/reportframework/rules/preference_controls_fakes.h"
#include "support/reportframework/rules/report_db_fixture.h"
#include "support/reportframework/rules/template_fixture.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"

namespace {

// A form template whose binding caption is that text.
std::string FormTemplate(const std::string& caption) {
  // The caption goes between single quotes unescaped, so it must not hold a quote itself. Its
  // parts, joined by &, are what the entries read to learn what a template wants.
  return "object R: Report\n  Tag = 0\n  object B: Label\n    UserName = 'RTMDMNAME'\n    Caption = '" + caption +
         "'\n  end\nend\n";
}

// Owns everything the entries depend on. Tests work through Entries(), user, dialogs and runs.
class FormPrintEntriesTest : public ReportDbTest {
 protected:
  // A copy of one callback call. Values are copied because the criteria arrive by reference and
  // the key list may be gone once the entry returns.
  struct TRun {
    std::string Template;
    std::string Mode;
    std::string Criteria;
    bool PrintToPrinter;
    bool NoDialog;
    bool KeyList;
    // The keys the criteria's key list held while the report ran.
    std::string ListedKeys;
  };

  // The order matters: the program folder must exist before Root() is used, and the data folder
  // and dialog service are redirected before the entries are built.
  void SetUp() override {
    ReportDbTest::SetUp();
    program_ = std::make_unique<TTestProgramFolder>();
    const char* previous = std::getenv("XDG_DATA_HOME");
    // Remembered apart from the value, because a variable set to an empty text and one not set at
    // all must be restored differently.
    hadDataHome_ = previous != nullptr;
    previousDataHome_ = previous ? previous : "";
    // Points the user data folder into the temporary folder, which is what puts Custom() below
    // Root().
    setenv("XDG_DATA_HOME", (Root() + "data").c_str(), 1);
    program_->SetOption("ReportPreferences", "TaskListTypeKeyVals", "FormandReports");
    previousDialogs_ = SetDialogService(&dialogs);
    entries_ = std::make_unique<TFormPrintEntries>(
        [this](const std::string& file, const std::string& mode, TStringList& criteria, bool printToPrinter,
               bool noDialog, const TStringList* keyList) {
          // Line ends become plain newlines so that the expected criteria can be written simply.
          TRun run{file, mode, Replace(criteria.Text(), "\r\n", "\n"), printToPrinter, noDialog, keyList != nullptr,
                   {}};
          // This criterion holds the ID of a stored list, not the receipt IDs themselves. The keys
          // have to be read here, inside the callback, since a list made by the entry is erased
          // before the entry returns.
          const std::string list = criteria.Values("TaxReceiptIDList_In");
          if (!list.empty())
            run.ListedKeys = Lookup(
                                 "select list(KEYVALUE, ',') from (select KEYVALUE from SY_TEMP_DATA where "
                                 "TEMPDATAID = " +
                                 list + " order by 1)")
                                 .value_or("");
          runs.push_back(run);
        },
        user);
  }
  // Undoes SetUp in reverse: the entries go first, while the options, dialogs and folders they
  // were built on still exist, and the database fixture goes last.
  void TearDown() override {
    entries_.reset();
    // The scripted service is a member of this fixture, so the global pointer must not keep its
    // address after the test.
    SetDialogService(previousDialogs_);
    if (hadDataHome_)
      setenv("XDG_DATA_HOME", previousDataHome_.c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
    program_.reset();
    ReportDbTest::TearDown();
  }

  // Paths are joined to this without a separator, so it has to end in one.
  std::string Root() const { return program_->Root(); }
  std::string Reports() const { return Root() + "REPORTS/"; }
  std::string Custom() const { return Root() + "data/mavrel/QV/"; }
  // The path must begin with Root(), whose length is cut off before writing. The returned name is
  // what tests compare with a run's template.
  std::string Write(const std::string& path, const std::string& caption = "JXPARCELDM&JX_RPT_TAX_RECEIPT_EXEC") {
    return program_->Write(path.substr(Root().size()), FormTemplate(caption));
  }
  TFormPrintEntries& Entries() { return *entries_; }
  // The period goes into the SQL as it stands, so it must hold no quote. Its first letter matters
  // to the denial test: D23 is a denial period, W24 is not.
  void AddReceipt(int id, const std::string& period) {
    Commit("insert into QV_JXTAXRECEIPTS (TAXRECEIPTID, TAXPERIOD, RECEIPTTYPE, LASTEDITDATE, LASTEDITUSER) values (" +
           std::to_string(id) + ", '" + period + "', 'R', current_timestamp, 'TEST')");
  }
  // Makes an SQL literal by doubling quotes: C'X becomes 'C''X'.
  static std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char ch : text) quoted += ch == '\'' ? std::string("''") : std::string(1, ch);
    return quoted + "'";
  }
  // An import batch whose summary rows name the parcels.
  void AddBatch(int batchID, const std::vector<std::string>& parcels) {
    // The batch row is written first, then the parcel rows that carry its ID.
    const std::string id = std::to_string(batchID);
    Commit(
        "insert into IMP_BATCH (BATCHID, STATUS, IMPORTOPTION, IMPORTTYPE, IMPORTYEAR, IMPORTSEASON, PARCELPREFIX, "
        "CREATEYYYYRECORDS, IMPORTNEWPARCELSYN, UNASSIGNEDCLASSCODE, UNASSIGNEDUNITCODE, OWNERNAMESYN, "
        "PROPERTYADDRESSYN, TBILLNAMESYN, VALUESDATAYN, CAPPEDYN, ACRESYN, PREQAAGTOUSE, PREQAAGIMPORTMAVREL, "
        "ASOFDATE, MBORREPLACEYN, CONLOCK, LIBERPAGEYN, TOWNRANGESECTYN, XFERDATEYN, SWAMPYN, CREATEUSER, "
        "CREATEDATE, COMMENTS) values (" +
        id +
        ", 'P', 'LCTR', 'T', 2024, 'W', '', 2024, 'N', '', '', 'N', 'N', "
        "'N', 'N', 'N', 'N', 'N', 'I', current_date, 'N', 0, 'N', 'N', 'N', 'N', 'TEST', current_timestamp, '')");
    // Source lines count from 1 because the counter is raised before it is used.
    int line = 0;
    for (const std::string& parcel : parcels)
      Commit(
          "insert into IMP_TSUM (SOURCELINE, PARCELNBR, TBILLZIPCODE, CURRENTCLASS, SCHOOLDISTRICT, ASSESSED, "
          "EQUALIZEDVALUE, ADMINEXEMPTYN, PROPERTYSTATE, PROPERTYZIPCODE, MIDYEARSPLITYN, QUALIFIEDAGYN, TAXUNIT, "
          "BATCHID, STATUS, APPLIEDYN, LEVYXS, IFTEXPIRYYEAR, PRIORYRDTDUEAMOUNT, LANDVALUE, BUILDINGVALUE) values "
          "(" +
          std::to_string(++line) + ", " + Quoted(parcel) +
          ", '', '', '', 0, 0, 'N', 'MI', '', "
          "'N', 'N', '01', " +
          id + ", 'P', 'N', '', 0, 0, 0, 0)");
  }
  // Counts the rows of every list, so 0 proves that nothing was left behind. A query without an
  // answer gives -1, which cannot pass for 0.
  int KeyListRows() { return std::stoi(Lookup("select count(*) from SY_TEMP_DATA").value_or("-1")); }
  // Returns the text of the error thrown, or an empty text if the call went through, so comparing
  // with a message also proves that it threw. Other exception types pass on to the test framework.
  std::string MessageText(const std::function<void()>& print) {
    try {
      print();
    } catch (const std::runtime_error& error) {
      return error.what();
    }
    return "";
  }

  // These three are declared before entries_, so they are built earlier and destroyed later than
  // the object that uses them.
  TMemoryOptions user;
  TScriptedDialogService dialogs;
  std::vector<TRun> runs;

 private:
  std::unique_ptr<TTestProgramFolder> program_;
  std::unique_ptr<TFormPrintEntries> entries_;
  IDialogService* previousDialogs_ = nullptr;
  std::string previousDataHome_;
  bool hadDataHome_ = false;
};

TEST_F(FormPrintEntriesTest, ReceiptIDsMakeOneRunOverAKeyListThatIsErasedAfterwards) {
  const std::string form = Write(Reports() + "standard/receipts/Receipt1.rtm");
  user.WriteString("ReportPreferences", "TaskListTypePrintToPrinter", "TRUE");
  // 0 and abc are no usable IDs and the second 12 is a duplicate, which leaves 12 and 7.
  Entries().PrintReceiptFormForIDs("12,0,abc,12,7", 0);

  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].Template, form);
  EXPECT_EQ(runs[0].Mode, "VIEW");
  EXPECT_TRUE(runs[0].PrintToPrinter);
  EXPECT_TRUE(runs[0].NoDialog);
  // The list travels as an ID within the criteria, not through the key list argument.
  EXPECT_FALSE(runs[0].KeyList);
  EXPECT_EQ(runs[0].ListedKeys, "12,7");
  EXPECT_EQ(KeyListRows(), 0);

  // A caller's key list is printed as it stands and left to the caller.
  user.WriteString("ReportPreferences", "TaskListTypePrintToPrinter", "FALSE");
  // No list 4711 is stored here. The ID is passed on unchecked, and the run happens all the same.
  Entries().PrintReceiptFormForIDs("", 4711);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[1].Criteria, "TaxReceiptIDList_In=4711\n");
  EXPECT_FALSE(runs[1].PrintToPrinter);
}

TEST_F(FormPrintEntriesTest, AReceiptOfADenialPeriodPrintsEveryReceiptOnTheDenialForm) {
  Write(Reports() + "standard/receipts/Receipt1.rtm");
  // Only receipt 7 lies in a denial period, yet it moves the whole run, receipt 12 included, to
  // the denial form.
  AddReceipt(12, "W24");
  AddReceipt(7, "D23");

  // Without the denial form, nothing prints and the list is erased all the same.
  EXPECT_EQ(MessageText([&] { Entries().PrintReceiptFormForIDs("12,7", 0); }), NoReceiptFormMessage);
  EXPECT_TRUE(runs.empty());
  EXPECT_EQ(KeyListRows(), 0);

  const std::string denial = Write(Reports() + "standard/denials/dnlcoll/DenialReceipt1.rtm");
  Entries().PrintReceiptFormForIDs("12,7", 0);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].Template, denial);
  EXPECT_EQ(runs[0].ListedKeys, "12,7");
}

TEST_F(FormPrintEntriesTest, TheReceiptFormIsFoundUnderTheReportOrCustomFolder) {
  struct Case {
    std::string Stored;  // "Print Receipts" "Reports1"; "-" for none
    std::vector<std::string> Files;
    std::string Expected;  // the file of Files, or "" for none
  };
  const std::string standard = Reports() + "standard/receipts/Receipt1.rtm";
  const std::string absolute = Root() + "elsewhere/Mine.rtm";
  const std::string custom = Custom() + "mine/Receipt.rtm";
  // A stored relative name has its backslashes turned into slashes and is tried under the report
  // folder first, then under the custom folder. An absolute path is taken as it is. A missing or
  // blank value leads to the standard form.
  const std::vector<Case> cases = {
      {"-", {standard}, standard},
      {"  ", {standard}, standard},
      {absolute, {absolute, standard}, absolute},
      {"mine\\Receipt.rtm", {custom}, custom},
      {"mine\\Receipt.rtm", {Reports() + "mine/Receipt.rtm", custom}, Reports() + "mine/Receipt.rtm"},
      // A drive letter is no absolute path here: both folders are tried, neither holds it.
      {"C:\\forms\\Receipt.rtm", {standard}, ""},
      // Without a value the custom folder is not tried, even for the default's name.
      {"-", {Custom() + "standard/receipts/Receipt1.rtm"}, ""},
  };
  for (const Case& c : cases) {
    // Both folders are emptied for each case, or a file left by the previous one could be found
    // instead.
    std::filesystem::remove_all(Reports());
    std::filesystem::remove_all(Custom());
    std::filesystem::remove_all(Root() + "elsewhere");
    for (const std::string& file : c.Files) Write(file);
    user.EraseSection("Print Receipts");
    // The dash leaves the option absent, which is a different input from the stored blanks of the
    // second case.
    if (c.Stored != "-") user.WriteString("Print Receipts", "Reports1", c.Stored);
    EXPECT_EQ(Entries().ReceiptFormName(), c.Expected) << c.Stored;
  }

  // No form at all: the receipt print says so.
  std::filesystem::remove_all(Reports());
  user.EraseSection("Print Receipts");
  EXPECT_EQ(MessageText([&] { Entries().PrintReceiptFormForIDs("12", 0); }), NoReceiptFormMessage);
  EXPECT_TRUE(runs.empty());
}

TEST_F(FormPrintEntriesTest, TheParcelFormAsksForBoardOfReviewValuesUnlessItHidesThem) {
  // No template has been written yet, so the call has to fail before any run starts.
  EXPECT_EQ(MessageText([&] { Entries().PrintParcelFormForParcelNbr("12-345-1"); }), NoParcelFormMessage);
  EXPECT_TRUE(runs.empty());

  const std::string form = Reports() + "standard/parcels/pcldata/PrclData.rtm";
  struct Case {
    std::string Caption;
    bool UseMBOR;
    std::string Expected;
  };
  // Y needs both the system option and a caption without the hide word. The last case shows that
  // the word is found in lower case and with more text behind it.
  const std::vector<Case> cases = {
      {"JXPARCELDM&JX_RPT_PARCEL_EXEC&HIDEMBORVALUE", true, "FILTER_GETMBOR=N"},
      {"JXPARCELDM&JX_RPT_PARCEL_EXEC", true, "FILTER_GETMBOR=Y"},
      {"JXPARCELDM&JX_RPT_PARCEL_EXEC", false, "FILTER_GETMBOR=N"},
      {"JXPARCELDM&JX_RPT_PARCEL_EXEC&hidemborvalue+x", true, "FILTER_GETMBOR=N"},
  };
  for (const Case& c : cases) {
    // Cleared so that the count of one below speaks for this case alone.
    runs.clear();
    // The same file is overwritten each time, so the result depends on the caption being read
    // again at each print.
    Write(form, c.Caption);
    TCustomSysOption().SetSystemOption("JX.TAXBILLCALCUSING.MBOR", c.UseMBOR ? "Y" : "N", "");
    Entries().PrintParcelFormForParcelNbr("12-345-1");
    ASSERT_EQ(runs.size(), 1u);
    // The same number at both ends makes a range of one parcel.
    EXPECT_EQ(runs[0].Criteria,
              "EDTBEGINPARCELNBR=12-345-1\nEDTENDPARCELNBR=12-345-1\nCKBPRINTALLZERO=TRUE\n" + c.Expected + "\n")
        << c.Caption;
  }
}

TEST_F(FormPrintEntriesTest, ATaxBillPrintsWithPayoffDatesOnlyWhenItsTemplateAsksForThem) {
  // No template: an information box and nothing else.
  dialogs.QueueMessageAnswer(mrOk);
  Entries().ViewTaxBillSingleRecordReport("W24", "12-345-1");
  ASSERT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_EQ(dialogs.Messages()[0].Message, NoTaxBillFormMessage);
  EXPECT_EQ(dialogs.Messages()[0].DialogType, mtInformation);
  EXPECT_TRUE(runs.empty());

  // The last of January is an awkward start, as February has no 31st. The first payoff date is
  // that day itself, and the others are the first days of the next two months: 02/01 and 03/01.
  Store().SetTestDate(EncodeDate(2024, 1, 31));
  const std::string bill = Reports() + "standard/taxbills/tbbills/TaxBill1.rtm";
  Write(bill, "JXPARCELDM&QV_RPT_TAXBILL_EXEC&ENABLETBILLPAYOFFDATE");
  Entries().ViewTaxBillSingleRecordReport("W24", "12-345-1");
  Write(bill, "JXPARCELDM&QV_RPT_TAXBILL_EXEC");
  // The year comes from the two digits of the period: 24 gives 2024, but 99 gives 1999.
  Entries().ViewTaxBillSingleRecordReport("S99", "12-345-1");
  // Reset before the ASSERT, which would leave the test early with the date still set.
  Store().SetTestDate(0);

  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].Template, bill);
  EXPECT_EQ(runs[0].Criteria,
            "CBTAXPERIOD=W24\nCBTAXYEAR=2024\nEDTBEGINPARCELNBR=12-345-1\nEDTENDPARCELNBR=12-345-1\n"
            "EDTPAYOFFDATE1=01/31/2024\nEDTPAYOFFDATE2=02/01/2024\nEDTPAYOFFDATE3=03/01/2024\n");
  EXPECT_EQ(runs[1].Criteria,
            "CBTAXPERIOD=S99\nCBTAXYEAR=1999\nEDTBEGINPARCELNBR=12-345-1\nEDTENDPARCELNBR=12-345-1\n");
}

TEST_F(FormPrintEntriesTest, TheReceiptApplicationReportNeedsItsTemplate) {
  EXPECT_EQ(MessageText([&] { Entries().PrintReceiptAppReport("01", "", "W24", false, 0); }),
            NoReceiptAppReportMessage);
  const std::string report = Write(Reports() + "standard/receipts/RcptApp.rtm");
  // The fourth argument becomes the printer flag. The village is given this time, and its line is
  // added after the fixed ones.
  Entries().PrintReceiptAppReport("01", "V1", "W24", true, 0);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].Template, report);
  EXPECT_TRUE(runs[0].PrintToPrinter);
  EXPECT_EQ(runs[0].Criteria,
            "CBTAXUNIT=01\nCBTAXPERIOD=W24\nCKBPRINTALLZERO=TRUE\nREGULAR=Y\nBOR=Y\nSPLIT=Y\nOTHER=Y\n"
            "RECEIPTSTATUS=BOTH\nPROPERTYTYPE=BOTH\nFilter_Village=V1\n");
}

TEST_F(FormPrintEntriesTest, ABatchPrintsTheReceiptFormsOfItsRegularReceiptsPaidBeforeCollectionWasAuthorised) {
  const std::string form = Write(Reports() + "standard/receipts/Receipt1.rtm");
  // Five receipts, each testing one condition. 1 qualifies, 2 is not of the regular type, 3 is
  // paid on 2025-03-01, 4 belongs to a parcel outside the batch, and 5 has a quote in its parcel
  // number.
  Commit(
      "insert into QV_JXTAXRECEIPTS (TAXRECEIPTID, TAXPERIOD, TAXUNIT, PARCELNBR, RECEIPTTYPE, PAYOFFDATE, "
      "LASTEDITDATE, LASTEDITUSER) select r.ID, 'W24', '01', r.P, r.T, r.D, current_timestamp, 'TEST' from "
      "(select 1 ID, 'A' P, 'R' T, date '2024-12-01' D from rdb$database union all "
      " select 2, 'A', 'B', date '2024-12-01' from rdb$database union all "
      " select 3, 'A', 'R', date '2025-03-01' from rdb$database union all "
      " select 4, 'B', 'R', date '2024-12-01' from rdb$database union all "
      " select 5, 'C''X', 'R', date '2024-12-01' from rdb$database) r");
  AddBatch(9, {"A", "C'X"});
  // Of this row the test needs the period, the unit and the last column: collection is authorised
  // on 2025-02-01, which shuts out receipt 3 but not 1 and 5.
  Commit(
      "insert into TAXUNITCONTROL (RECORDID, TAXPERIOD, TAXUNIT, ADMINFEETAXID, SENDPAYMENTTO_1, SENDPAYMENTTO_2, "
      "SENDPAYMENTTO_3, SENDPAYMENTTO_4, CALCBILLSDATE, SETTLEMENTIMPORTDATE, SETTLEMENTFINALIZEDDATE, "
      "ADMINTAXACCOUNTNBR, ADMINPENACCOUNTNBR, ADMININTACCOUNTNBR, OTHERPAYACCOUNTNBR, OVERPAYACCOUNTNBR, "
      "ADJUSTPAYACCOUNTNBR, CASHDEBITACCOUNTNBR, COLLECTAUTHDATE) values (2, 'W24', '01', 0, '', '', '', '', "
      "current_date, current_timestamp, current_timestamp, '', '', '', '', '', '', '', date '2025-02-01')");

  // A unit or village holding a quote is a literal, never SQL.
  Entries().PrintReceiptAppReport("0'1", "", "W24", false, 9);
  Entries().PrintReceiptAppReport("01", "", "W24", false, 9);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].ListedKeys, "1,3,5") << "no control row: every regular receipt of the batch";
  EXPECT_EQ(runs[1].Template, form);
  EXPECT_EQ(runs[1].ListedKeys, "1,5");
  // Two lists were made, one for each call, and both are gone.
  EXPECT_EQ(KeyListRows(), 0);
}

TEST(FormPrintTexts, AddAndAndAddCRLFLeaveBlankTextsAlone) {
  struct Case {
    std::string Text, And, CRLF;
  };
  // The two differ on a text of blanks: AddAnd leaves it alone, while AddCRLF skips only a truly
  // empty text and adds a line end to the three blanks.
  const std::vector<Case> cases = {
      {"", "", ""},
      {"   ", "   ", "   \r\n"},
      {"a = 1", "a = 1 and ", "a = 1\r\n"},
  };
  for (const Case& c : cases) {
    std::string text = c.Text;
    AddAnd(text);
    EXPECT_EQ(text, c.And);
    // The helpers change their argument in place, so the second one needs a fresh copy.
    text = c.Text;
    AddCRLF(text);
    EXPECT_EQ(text, c.CRLF);
  }
}

}  // namespace
