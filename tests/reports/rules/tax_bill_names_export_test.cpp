#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/report/device.h"
#include "reportframework/rules/report_engine.h"
#include "reportframework/rules/report_filter_options.h"
#include "reportframework/rules/report_run_state.h"
#include "reportframework/rules/report_run_ui.h"
#include "reports/rules/names/duplicate_addresses.h"
#include "reports/rules/taxbills/jx_rpt_tax_bill_export_exec.h"
#include "reports/rules/taxbills/qv_rpt_tax_bill_with_names_exec.h"
#include "support/reports/rules/tax_bill_fixture.h"

namespace {

// The owner of 12-345-1 and a tax-bill name at the owner's address; a
// third name of another category without an address.
class TaxBillNamesTest : public TaxBillReportsTest {
 protected:
  void SetUp() override {
    TaxBillReportsTest::SetUp();
    AddName(701, "OWNER", "OWNER 1", "OWNER", "12 MAIN ST", "SAMPLE MI 49001");
    AddName(702, "TBILL", "JANE ROE", "ROE", "12 MAIN ST", "SAMPLE MI 49001");
    AddName(703, "MORTG", "FIRST BANK", "BANK", "", "");
    Commit("update TAXBILLS set OWNERCONTACTID = 701 where PARCELNBR = '12-345-1'");
  }
  void AddName(int id, const char* category, const char* name, const char* last, const char* street, const char* city) {
    const std::string n = std::to_string(id);
    Commit(
        "insert into QV_CONTACTS (CONTACTID, SORTNAME, LASTNAME, LABELLINE1, LABELLINE2, LABELLINE3, LASTEDITDATE,"
        " LASTEDITUSER) values (" +
        n + ", '" + name + "', '" + last + "', '" + name + "', '" + street + "', '" + city +
        "', current_timestamp, 'TEST')");
    Commit(
        "insert into PARCELCONTACTS (RECORDID, PARCELNBR, CATEGORYCODE, CONTACTID, LASTEDITDATE, LASTEDITUSER,"
        " ISFROMCATEGORYCODE) values (" +
        n + ", '12-345-1', '" + category + "', " + n + ", current_timestamp, 'TEST', '')");
  }
  // The names report of W24 with the mailing-label criteria given.
  std::unique_ptr<TVNSQVRptTaxBillWithNamesExec> Names(const std::vector<std::string>& lines) {
    auto report =
        std::make_unique<TVNSQVRptTaxBillWithNamesExec>(Program->Write("REPORTS/n.rtm", "object R: Report\nend\n"));
    TStringList criteria{"CBTAXPERIOD=W24"};
    for (const std::string& line : lines) criteria.Add(line);
    TTaxReportFilterOptions options;
    report->AssignReportProperties(options);
    report->AssignUnitProp(criteria);
    report->TVNSQVRptCommonExec1::AssignUnitProperties(criteria, options);
    report->AssignUnitProperties(criteria, options);
    report->AssignUnitProperties(criteria);
    return report;
  }
};

// Starting at label 14, the owner and the tax-bill name of one address make
// one label when duplicates are skipped and two when they are not.
TEST_F(TaxBillNamesTest, TheLabelsOfOneAddressArePrintedOnceWhenDuplicatesAreSkipped) {
  const std::vector<std::string> labels{"Category_Always=OWNER,TBILL", "StartingColumn=14"};
  std::vector<std::string> lines = labels;
  lines.push_back("SKIPDUPS=TRUE");
  const std::string once = Print("TBillLabels.rtm", lines);
  ExpectPagesAsReviewed("tax_bill_labels", 1);
  EXPECT_NE(once.find("OWNER 1"), std::string::npos) << once;
  EXPECT_EQ(once.find("JANE ROE"), std::string::npos) << once;
  EXPECT_EQ(ReportRunState().StartingLabelOffset, 14);
  lines = labels;
  lines.push_back("SKIPDUPS=FALSE");
  const std::string twice = Print("TBillLabels.rtm", lines);
  EXPECT_NE(twice.find("OWNER 1"), std::string::npos) << twice;
  EXPECT_NE(twice.find("JANE ROE"), std::string::npos) << twice;
}

// A screen whose progress window has Cancel clicked once it shows the
// duplicate removal.
class TCancelDuplicateRemovalUi : public IReportRunUi {
  class TProgress : public TReportProgress {
   protected:
    void Refresh() override {
      if (GetLabelCaption() == RemovingDuplicatesHeading && CancelState() != Cancelled) CancelButtonClick();
    }
  };

 public:
  std::unique_ptr<TReportProgress> CreateProgress() override { return std::make_unique<TProgress>(); }
  void ProcessMessages() override {}
  void RepaintActiveForm() override {}
  void LockWindowUpdates() override {}
  void UnlockWindowUpdates() override {}
  void DesignReport(const std::string&, report::PipelineSet&, const report::ReportRunOptions&, bool,
                    const std::string&) override {}
};

// Cancel during the duplicate removal ends the run as cancelled: nothing
// is printed.
TEST_F(TaxBillNamesTest, CancelDuringTheDuplicateRemovalPrintsNothing) {
  TCancelDuplicateRemovalUi ui;
  IReportRunUi* previous = SetReportRunUi(&ui);
  const std::string text = Print("TBillLabels.rtm", {"Category_Always=OWNER,TBILL", "SKIPDUPS=TRUE"});
  SetReportRunUi(previous);
  EXPECT_TRUE(Capture->Files.empty()) << text;
}

// In EDIT mode the designer gets every label: duplicates are not removed.
TEST_F(TaxBillNamesTest, InEditModeTheDuplicatesAreKept) {
  TCancelDuplicateRemovalUi ui;
  IReportRunUi* previous = SetReportRunUi(&ui);
  auto report = Names({"Category_Always=OWNER,TBILL", "SKIPDUPS=TRUE"});
  report->SetReportMode("EDIT");
  report->EditReport();
  SetReportRunUi(previous);
  EXPECT_TRUE(report->Completed);
  EXPECT_EQ(report->ReportDM->tblParcels().size(), 2u);
}

// Which names of a bill are counted: the categories always printed, those
// printed when they differ from the owner, names without an address only on
// request, and the default label name for a bill without any.
TEST_F(TaxBillNamesTest, TheNamesOfTheChosenCategoriesAreCounted) {
  struct Case {
    std::vector<std::string> lines;
    const char* defaultName;
    int count;
  } cases[] = {
      {{"Category_Always=OWNER,TBILL"}, "", 2},
      {{"Category_Always=OWNER", "Category_IfDiff=TBILL"}, "", 2},
      {{"Category_IfDiff=OWNER"}, "", 0},
      {{"Category_Always=MORTG", "SKIPBLANKADDR=FALSE"}, "", 0},
      {{"Category_Always=MORTG", "SKIPBLANKADDR=TRUE"}, "", 1},
      {{"Category_Always=TBILL", "SKIPBLANKADDR=TRUE"}, "CURRENT RESIDENT", 4},
      {{"Category_Always=TBILL"}, "CURRENT RESIDENT", 1},
  };
  for (const Case& c : cases) {
    Commit(std::string("update or insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE) values "
                       "('NAME.LABEL_DEFAULT_NAME', '") +
           c.defaultName + "') matching (OPTIONNAME)");
    EXPECT_EQ(Names(c.lines)->GetReportRecordCount(), c.count) << c.lines[0] << " " << c.defaultName;
  }
}

// The labels follow the dialog's order, or the parcel number, then the
// category's place in the lists and the name.
TEST_F(TaxBillNamesTest, TheLabelsAreSortedByTheChosenOrderThenCategoryAndName) {
  const char* names = ", CategoryOrder, LabelLastName, LabelFirstName, LabelMiddleName";
  auto report = Names({});
  report->SetOrderBy();
  EXPECT_EQ(report->OrderBy, std::string("ParcelNbr") + names);
  report = Names({"ORDERBY1=ownersortname", "UIORDERBY1=Owner"});
  report->SetOrderBy();
  report->SetOrderBy();
  EXPECT_EQ(report->OrderBy, std::string("ownersortname") + names);
}

// The export: a CSV record per bill in ISO-8859-1 with CR LF, counted by
// the procedure; the bill with a receipt ends with its balance due.
TEST_F(TaxBillReportsTest, TheTaxBillExportWritesARecordPerBill) {
  TVNSJXRptTaxBillExportKYExec report(Report("standard/taxbills/tbbills/TBillExport.rtm"));
  TStringList criteria{"CBTAXPERIOD=W24", "ORDERBY1=ParcelNbr"};
  TTaxReportFilterOptions options;
  report.AssignReportProperties(options);
  report.AssignUnitProp(criteria);
  report.TVNSQVRptCommonExec1::AssignUnitProperties(criteria, options);
  report.AssignUnitProperties(criteria, options);
  EXPECT_EQ(report.GetReportRecordCount(), 4);
  const std::string file = Folder().Path() + "/export.csv";
  report.DeviceType = report::CsvDeviceName;
  report.ReportDM->RunOptions().fileName = file;
  report.ViewReport();
  std::ifstream in(file, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> records;
  for (size_t from = 0, end; (end = text.find("\r\n", from)) != std::string::npos; from = end + 2)
    records.push_back(text.substr(from, end - from));
  ASSERT_EQ(records.size(), 4u) << text;
  EXPECT_EQ(records[1].rfind("12-345-2,W24,", 0), 0u) << records[1];
  EXPECT_EQ(records[1].substr(records[1].size() - 7), ",926.37") << records[1];
}

}  // namespace
