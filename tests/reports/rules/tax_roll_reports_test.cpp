#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ground/values/string_list.h"
#include "reportframework/rules/report_dispatch.h"
#include "reports/rules/criteria/cert_exemptions_criteria.h"
#include "reports/rules/install_tax_reports.h"
#include "reports/rules/receipts/jx_rpt_rcpt_gl_exp_trial_exec.h"
#include "support/data/procedures/worked_example.h"
#include "support/reportframework/rules/pdf_print_capture.h"
#include "support/reports/rules/receipt_report_fixture.h"
#include "support/reports/rules/tax_roll_fixture.h"

namespace {

// The worked example's W24 set-up (its control row of unit 010 and five
// levies) with the authorities named, DRAIN reaching 12-345-1 to 12-345-9 of
// unit 010 only, and ledger accounts on the control row and the levies; the
// shipped templates under the program's report folder, printed to PDF.
class TaxRollReportsTest : public ReceiptReportTest {
 protected:
  void SetUp() override {
    ReceiptReportTest::SetUp();
    std::filesystem::copy(std::string(TAX_SOURCE_DIR) + "/resources/reports", Program->Root() + "REPORTS",
                          std::filesystem::copy_options::recursive);
    InstallTaxReports();
    Capture = std::make_unique<TPdfPrintCapture>(Folder().Path());
    for (const char* values :
         {"'CNTY', 'County', 1", "'DRAIN', 'Drain', 2", "'SCHOOL', 'School', 3", "'TWP', 'Township', 4"})
      Commit(std::string("insert into TAXAUTHORITIES (AUTHORITYCODE, DESCRIPTION, UISORTORDER) values (") + values +
             ")");
    Commit(
        "insert into QV_TAXESPARCELRANGES (RECORDID, TAXID, BEGINPARCELNBR, ENDPARCELNBR, INCLUDEOREXCLUDE) "
        "values (1, 104, '12-345-1', '12-345-9', 'I')");
    Commit(
        "insert into QV_TAXESDISTRICTS (RECORDID, TAXID, DISTRICTCODE, INCLUDEOREXCLUDE, CATEGORY, OPERATION) "
        "values (1, 104, '010', 'I', 'TAXUNIT', 'O')");
    Commit(
        "update TAXUNITCONTROL set CASHDEBITACCOUNTNBR = '101-000-001', ADMINTAXACCOUNTNBR = '101-447-000', "
        "ADMINPENACCOUNTNBR = '101-447-100', ADMININTACCOUNTNBR = '101-447-200', OTHERPAYACCOUNTNBR = "
        "'101-450-000', OVERPAYACCOUNTNBR = '101-214-000', ADJUSTPAYACCOUNTNBR = '101-699-000' where RECORDID = 1");
    Commit(
        "update TAXES set TAXACCOUNTNBR = '701-' || TAXID || '-000', PENALTYACCOUNTNBR = '701-' || TAXID || "
        "'-100', INTERESTACCOUNTNBR = '701-' || TAXID || '-200' where CALCULATIONMETHOD <> 'A'");
  }
  void TearDown() override {
    Capture.reset();
    ReceiptReportTest::TearDown();
  }

  std::string Report(const std::string& relative) { return Program->Root() + "REPORTS/" + relative; }
  // The template printed without its dialog from the criteria lines; the
  // pages of the PDF.
  std::vector<std::string> Print(const std::string& relative, TStringList criteria) {
    EditViewExistingReport(Report(relative), "VIEW", &criteria, true, true, nullptr);
    if (Capture->Files.empty()) return {};
    return PdfPages(Capture->Files.back());
  }
  // The one page of the last print compared with its reviewed reference; the
  // page kept as a picture.
  void ExpectPageAsReviewed(const std::vector<std::string>& pages, const std::string& name) {
    ASSERT_EQ(pages.size(), 1u) << name;
    EXPECT_EQ(CompareWithReference("fixtures/reports/references/" + name, pages[0]), "");
    KeepFirstPagePicture(Capture->Files.back(), name);
  }

  // Roll type IFT requires a certificate for class 251: 20-100-1's IFT-N
  // certificate expired in 2023, 20-100-3's runs to 2030; both of unit 010
  // and of class 251 in 2024.
  void AddIFTParcels() {
    Commit(
        "update or insert into TAXROLLTYPES (TAXROLLCODE, DESCRIPTION, CERTIFICATEREQUIRED) values ('IFT', "
        "'Industrial Facilities', 'Y') matching (TAXROLLCODE)");
    Commit(
        "insert into CLASSES (PROPERTYCLASS, CLASSDESC, PROPERTYTYPE, RETIREDYN, TAXROLLCODE) values ('251', "
        "'IFT Industrial', 'P', 'N', 'IFT')");
    Commit(
        "insert into TAXROLLCERTIFICATETYPES (CERTIFICATETYPEID, TAXROLLTYPE, CERTIFICATETYPECODE, DESCRIPTION) "
        "values (1, 'IFT', 'IFT-N', 'IFT new facility')");
    for (const char* parcel : {"20-100-1", "20-100-3"}) {
      const std::string number = std::string("'") + parcel + "'";
      Commit(
          "insert into PARCELS (PARCELNBR, SECTION, TOWNSHIP, RANGE, PARENTPARCEL, PROPERTYCLASS, PREVIOUSCLASS,"
          " TAXUNIT, VILLAGECODE, SCHOOLDISTRICT, DEBTSCHOOLDISTRICT, BANKCODE, SPLITDATE, SWAMPCODE, PURCHASEDATE,"
          " OWNERSORTNAME, PROPSORTADDR, DESCRIBEDACRES, HOMESTEADDATE, SWAMPEXEMPTION, TRANSFERDATEFORCAPPED,"
          " UNIQUEID, ZONE, APPRAISALDATE, TBILLSORTNAME, MAPCODE, CREATEDATE) values (" +
          number +
          ", '01', '02N', '03W', '', '251', '251', '010', '', '', '', '', '1899-12-30', '', '1899-12-30', "
          "'PLANT ' || " +
          number +
          ", 'MILL RD', 2.5, '1899-12-30', 0, '1899-12-30', 0, '', '1899-12-30', '', "
          "'', '2000-01-01')");
      Commit(
          "insert into PARCELVALUES (PARCELNBR, TAXYEAR, ASOFDATE, EQUALIZATIONFACTOR, CAPPED, ASSESSED, EQUALIZED,"
          " TAXABLE, HOMESTEAD, HOMESTEADPERCENT, CHANGEREASONID, COMMENTS, PROPERTYCLASS, SCHOOLDISTRICT,"
          " DEBTSCHOOLDISTRICT, SWAMPCODE, SWAMPEXEMPTION, ADMINFEEYN, DESCRIBEDACRES, HOMESTEADDATE,"
          " TRANSFERDATEFORCAPPED, TAXEXEMPTIONID, LANDUSECODE) values (" +
          number +
          ", 2024, '2024-03-01', 1, 0,"
          " 700, 700, 700, 0, 0, 0, '', '251', '', '', '', 0, 'Y', 0, '1899-12-30', '1899-12-30', 0, '')");
    }
    Commit(
        "insert into PARCELIFTCFTS (RECORDID, PARCELNBR, CERTIFICATETYPE, CERTIFICATENBR, BASEYEAR, EXPIRATIONYEAR, "
        "COMMENTS) "
        "values (1, '20-100-1', 'IFT-N', '2011-045', 2012, 2023, '')");
    Commit(
        "insert into PARCELIFTCFTS (RECORDID, PARCELNBR, CERTIFICATETYPE, CERTIFICATENBR, BASEYEAR, EXPIRATIONYEAR, "
        "COMMENTS) "
        "values (2, '20-100-3', 'IFT-N', '2018-112', 2018, 2030, '')");
  }

  std::unique_ptr<TPdfPrintCapture> Capture;
};

// W24's five levies with the County's millage 4.5123 and School operating's
// 18.0000; DRAIN's included range and its restriction to unit 010 under it.
TEST_F(TaxRollReportsTest, TheLevyReportListsThePeriodsLeviesWithTheirRangesAndRestrictions) {
  const std::vector<std::string> pages = Print("standard/taxroll/TaxRollLevy.rtm", {"CBTAXPERIOD=W24"});
  ExpectPageAsReviewed(pages, "tax_roll_levy");
  for (const char* expected : {"4.5123", "18.0000", "12-345-1 to 12-345-9", "TAXUNIT 010 Included"})
    EXPECT_NE(pages.at(0).find(expected), std::string::npos) << expected;
  EXPECT_EQ(pages.at(0).find("701-101-000"), std::string::npos) << "the short form shows no accounts";
}

TEST_F(TaxRollReportsTest, TheLongFormAddsEachLevysLedgerAccounts) {
  const std::vector<std::string> pages =
      Print("standard/taxroll/TaxRollLevy.rtm", {"CBTAXPERIOD=W24", "SHORTORLONG=LONG"});
  ExpectPageAsReviewed(pages, "tax_roll_levy_long");
  for (const char* expected : {"701-101-000", "701-101-100", "701-101-200", "701-104-000"})
    EXPECT_NE(pages.at(0).find(expected), std::string::npos) << expected;
}

// The procedure's lists as the dialog writes them: quoted codes, "," between,
// blank for all; a restriction list keeps the levies restricted to one of its
// codes and those without a restriction of its category.
TEST_F(TaxRollReportsTest, TheLevyListsKeepTheChosenLevies) {
  struct Case {
    const char* authorities;
    const char* methods;
    const char* units;
    const char* villages;
    std::vector<std::string> levies;
  } cases[] = {
      {"", "", "", "", {"FEE", "CNTY", "DRAIN", "SCHOP", "TWP"}},
      {"'CNTY'", "", "", "", {"CNTY"}},
      {"'CNTY','TWP'", "", "", "", {"FEE", "CNTY", "TWP"}},
      {"", "'M'", "", "", {"CNTY", "TWP"}},
      {"", "", "'010'", "", {"FEE", "CNTY", "DRAIN", "SCHOP", "TWP"}},
      {"", "", "'020','030'", "", {"FEE", "CNTY", "SCHOP", "TWP"}},
      {"", "", "", "'V01'", {"FEE", "CNTY", "DRAIN", "SCHOP", "TWP"}},
      {"'DRAIN'", "", "'x'') or 1=1 --'", "", {}},
  };
  for (const Case& c : cases) {
    const auto literal = [](const std::string& text) {
      std::string quoted = "'";
      for (char c : text) quoted += c == '\'' ? std::string("''") : std::string(1, c);
      return quoted + "'";
    };
    const std::vector<std::string> rows =
        Rows("select UITAXCODE from QV_RPT_TAXROLL_LEVY_EXEC('W24', " + literal(c.authorities) + ", " +
             literal(c.methods) + ", " + literal(c.units) + ", '', '', " + literal(c.villages) + ", 'Y')");
    EXPECT_EQ(rows, c.levies) << c.authorities << " " << c.methods << " " << c.units << " " << c.villages;
  }
}

// W24's one control row: unit 010 with its penalty from 02/15/2025, its
// interest and settlement from 03/01/2025 and the three rates.
TEST_F(TaxRollReportsTest, TheSettingsReportShowsEachControlRowOfThePeriod) {
  const std::vector<std::string> pages = Print("standard/taxroll/TaxRollGeneral.rtm", {"CBTAXPERIOD=W24"});
  ExpectPageAsReviewed(pages, "tax_roll_settings");
  for (const char* expected : {"010", "Sample Township", "02/15/2025", "03/01/2025", "101-000-001"})
    EXPECT_NE(pages.at(0).find(expected), std::string::npos) << expected;
}

// The unit list of the settings procedure: unit or village codes, blank for all.
TEST_F(TaxRollReportsTest, TheSettingsListKeepsTheChosenUnitsAndVillages) {
  for (const std::string& sql : SampleVillageWithControlRowSql()) Commit(sql);
  const struct {
    const char* list;
    std::vector<std::string> rows;
  } cases[] = {{"", {"010|Sample Township", "V01|Sample Village"}},
               {"010", {"010|Sample Township"}},
               {"V01", {"V01|Sample Village"}},
               {"020,V01", {"V01|Sample Village"}}};
  for (const auto& c : cases)
    EXPECT_EQ(Rows(std::string("select UNITVILLAGECODE, UNITVILLAGENAME from QV_RPT_TAXROLL_GENERAL_EXEC('W24', '") +
                   c.list + "')"),
              c.rows)
        << c.list;
}

// Value year 2024, all units and roll types, retired classes left out: the
// dialog's output through the run's own dialog entry. 20-100-1's certificate
// expired; 20-100-3's is valid and is not listed.
TEST_F(TaxRollReportsTest, TheCertifiedExemptionsListTheParcelsWithoutAValidCertificate) {
  AddIFTParcels();
  auto previous = cert_exemptions::FilterDialog();
  cert_exemptions::FilterDialog() = [](const cert_exemptions::TInputOptions&, cert_exemptions::TOutputOptions& output) {
    output.ValueYear = 2024;
    output.OrderBy = "taxunit,parcelnbr";
    output.ScreenLines = TStringList{"CBVALUEYEAR=2024", "TAXUNITCODES=", "ROLLTYPENAMES="};
    output.SearchCriteria.TaxYear = 2024;
    output.SearchCriteria.RollTypeList = "'IFT'";
    return true;
  };
  TStringList criteria;
  EditViewExistingReport(Report("standard/parcels/pclstats/CertExempt.rtm"), "VIEW", &criteria, true, false, nullptr);
  cert_exemptions::FilterDialog() = previous;
  ASSERT_FALSE(Capture->Files.empty());
  const std::vector<std::string> pages = PdfPages(Capture->Files.back());
  ExpectPageAsReviewed(pages, "certified_exemptions");
  for (const char* expected : {"20-100-1", "Expired", "2011-045", "2023"})
    EXPECT_NE(pages.at(0).find(expected), std::string::npos) << expected;
  EXPECT_EQ(pages.at(0).find("20-100-3"), std::string::npos);
}

// The procedure's reasons against the value year: a certificate not yet in
// effect, one expired, none at all; "y" keeps only those.
TEST_F(TaxRollReportsTest, TheCertificateOfTheRollTypeDecidesTheReason) {
  AddIFTParcels();
  const auto rows = [this](int year, const char* invalidOnly) {
    Commit("update PARCELVALUES set TAXYEAR = " + std::to_string(year));
    return Rows("select PARCELNBR, REASON from QV_RPT_CERT_EXEMPTIONS('n', " + std::to_string(year) + ", '" +
                invalidOnly + "', ' (Parcels.ParcelNbr in (select ParcelNbr from ParcelValues WHERE TaxYear = " +
                std::to_string(year) + ")) ') order by PARCELNBR");
  };
  EXPECT_EQ(rows(2024, "y"), (std::vector<std::string>{"20-100-1|Expired"}));
  EXPECT_EQ(rows(2024, "n"), (std::vector<std::string>{"20-100-1|Expired", "20-100-3|"}));
  EXPECT_EQ(rows(2015, "y"), (std::vector<std::string>{"20-100-3|Not yet in effect"}));
  Commit("delete from PARCELIFTCFTS where PARCELNBR = '20-100-1'");
  EXPECT_EQ(rows(2024, "y"), (std::vector<std::string>{"20-100-1|No certificate"}));
}

// The W24 receipts marked for the trial: the 3,394.51 received and the voided
// receipt and its reversal each posted on both sides; the County's tax
// account credited 880.13 net.
TEST_F(TaxRollReportsTest, TheGeneralLedgerTrialPostsBalancedLinesOfTheMarkedReceipts) {
  PostFiveReceipts();
  Commit("execute procedure JX_EXPORT_GL_FLAGUPDATE '2025-01-01', '2025-12-31', '1', 'N'");
  EXPECT_EQ(Rows("select sum(DRAMOUNT), sum(CRAMOUNT) from JX_RPT_RCPT_GLEXPTRIAL_EXEC(null, null, null)"),
            (std::vector<std::string>{"6218.41|6218.41"}));
  EXPECT_EQ(Rows("select sum(CRAMOUNT) - sum(DRAMOUNT) from JX_RPT_RCPT_GLEXPTRIAL_EXEC(null, null, null) "
                 "where ACCT1 = '701-101-000'"),
            (std::vector<std::string>{"880.13"}));
  EXPECT_EQ(Rows("select TAXRECEIPTID from JX_RPT_RCPT_GLEXPTRIAL_EXEC(null, null, null) group by TAXRECEIPTID "
                 "having sum(DRAMOUNT) <> sum(CRAMOUNT)"),
            std::vector<std::string>{})
      << "every receipt balances";
  EXPECT_EQ(Rows("select count(*) from JX_RPT_RCPT_GLEXPTRIAL_EXEC(null, null, null) where DRAMOUNT = 0 and "
                 "CRAMOUNT = 0"),
            (std::vector<std::string>{"0"}));
  const std::vector<std::string> pages = Print("standard/receipts/GLTrial.rtm", {});
  ExpectPageAsReviewed(pages, "gl_export_trial");
  for (const char* expected : {"$6,218.41", "Debits and Credits are in balance"})
    EXPECT_NE(pages.at(0).find(expected), std::string::npos) << expected;
}

// The flag and the accounting dates choose the receipts; change returned is
// not money kept, so the cash debit is the amount received less the change.
TEST_F(TaxRollReportsTest, TheTrialTakesTheMarkedReceiptsOfTheDatesAndDebitsTheCashKept) {
  PostFiveReceipts();
  Commit("execute procedure JX_EXPORT_GL_FLAGUPDATE '2025-01-01', '2025-12-31', '1', 'N'");
  const struct {
    const char* arguments;
    std::vector<std::string> receipts;
  } cases[] = {{"null, null, null", {"E0001041", "E0001042", "E0001043", "E0001044", "E0001045"}},
               {"1, '2025-02-12', '2025-03-01'", {"E0001042", "E0001045"}},
               {"9, null, null", {}}};
  for (const auto& c : cases)
    EXPECT_EQ(Rows(std::string("select distinct UIRECEIPTNBR from JX_RPT_RCPT_GLEXPTRIAL_EXEC(") + c.arguments +
                   ") order by 1"),
              c.receipts)
        << c.arguments;

  Commit(WorkedExampleBillsSql(6, 1));
  const std::string change = std::to_string(PostWithChange(6));
  Commit("update QV_JXTAXRECEIPTS set GLEXPORTSTATUS = 7 where TAXRECEIPTID = " + change);
  EXPECT_EQ(Rows("select ACCOUNTKIND, DRAMOUNT from JX_RPT_RCPT_GLEXPTRIAL_EXEC(7, null, null) where DRAMOUNT <> 0"),
            (std::vector<std::string>{"Cash|1411.95"}));
  EXPECT_EQ(Rows("select sum(CRAMOUNT) from JX_RPT_RCPT_GLEXPTRIAL_EXEC(7, null, null)"),
            (std::vector<std::string>{"1411.95"}));
}

// The run counts before it fetches: its count is the number of lines the
// trial gives, whatever receipts are marked (change returned, an
// over-payment, a voided receipt and its reversal among them), and the count
// procedure agrees with the trial for each flag and date range.
TEST_F(TaxRollReportsTest, TheTrialsCountIsTheNumberOfLinesItGives) {
  const auto runCount = [this] {
    TVNSJXRptRcptGLExpTrialExec run(Report("standard/receipts/GLTrial.rtm"));
    return run.GetReportRecordCount();
  };
  const auto lines = [this](const std::string& arguments) {
    return std::stoi(Rows("select count(*) from JX_RPT_RCPT_GLEXPTRIAL_EXEC(" + arguments + ")").at(0));
  };
  PostFiveReceipts();
  EXPECT_EQ(runCount(), 0) << "nothing marked";
  Commit("execute procedure JX_EXPORT_GL_FLAGUPDATE '2025-01-01', '2025-12-31', '1', 'N'");
  Commit(WorkedExampleBillsSql(6, 1));
  const std::string change = std::to_string(PostWithChange(6));
  Commit(
      "update QV_JXTAXRECEIPTS set GLEXPORTSTATUS = 2, OVERPAYMENT = 12.5, ADJUSTMENT = -0.25 where "
      "TAXRECEIPTID = " +
      change);
  ASSERT_GT(lines("null, null, null"), 5);
  EXPECT_EQ(runCount(), lines("null, null, null"));
  for (const char* arguments : {"null, null, null", "1, null, null", "2, null, null", "1, '2025-02-12', '2025-03-01'",
                                "null, '2025-02-12', null", "9, null, null"})
    EXPECT_EQ(Rows(std::string("select LINECOUNT from JX_RPT_RCPT_GLEXPTRIAL_COUNT(") + arguments + ")"),
              (std::vector<std::string>{std::to_string(lines(arguments))}))
        << arguments;
}

}  // namespace
