/*
 * Sets up a run of the shipped report templates and checks the PDF it prints. SetUp copies the
 * templates into the test program's folder, installs the reports and starts the capture; a test
 * then prints and compares the pages with stored references.
 */
#include "report_forms_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "reports/rules/install_tax_reports.h"

void ReportFormsTest::SetUp() {
  ReceiptReportTest::SetUp();
  // The copy does not overwrite: a file already present in the target makes it throw.
  std::filesystem::copy(std::string(TAX_SOURCE_DIR) + "/resources/reports", Program->Root() + "REPORTS",
                        std::filesystem::copy_options::recursive);
  Program->SetOption("ReportPreferences", "TaskListTypeKeyVals", "FormandReports");
  User.WriteString("ReportPreferences", "TaskListTypePrintToPrinter", "TRUE");
  InstallTaxReports();
  Capture = std::make_unique<TPdfPrintCapture>(Folder().Path());
}

void ReportFormsTest::TearDown() {
  // The capture works in the fixture's folder, so it goes before the base class tears down.
  Capture.reset();
  ReceiptReportTest::TearDown();
}

void ReportFormsTest::ExpectPagesAsReviewed(const std::string& name, size_t pages) {
  // The assertions end this method early, since the code below needs a captured file and the right
  // page count.
  ASSERT_FALSE(Capture->Files.empty());
  const std::string pdf = Capture->Files.back();
  const std::vector<std::string> texts = PdfPages(pdf);
  ASSERT_EQ(texts.size(), pages) << name;
  for (size_t page = 0; page < texts.size(); ++page) {
    // Three pages are compared with name_1 to name_3, a single page with the bare name.
    const std::string reference = pages == 1 ? name : name + "_" + std::to_string(page + 1);
    EXPECT_EQ(CompareWithReference("fixtures/reports/references/" + reference, texts[page]), "");
  }
  KeepFirstPagePicture(pdf, name);
}

// The bill's ID serves as UNIQUEID, and the unit and owner come from the bill.
void ReportFormsTest::AddParcelsOfTheBills() {
  Commit(
      "insert into PARCELS (PARCELNBR, SECTION, TOWNSHIP, RANGE, PARENTPARCEL, PROPERTYCLASS, PREVIOUSCLASS,"
      " TAXUNIT, VILLAGECODE, SCHOOLDISTRICT, DEBTSCHOOLDISTRICT, BANKCODE, SPLITDATE, SWAMPCODE, PURCHASEDATE,"
      " OWNERSORTNAME, PROPSORTADDR, DESCRIBEDACRES, HOMESTEADDATE, SWAMPEXEMPTION, TRANSFERDATEFORCAPPED,"
      " UNIQUEID, ZONE, APPRAISALDATE, TBILLSORTNAME, MAPCODE, CREATEDATE) select PARCELNBR, '01', '02N',"
      " '03W', '', '201', '201', TAXUNIT, '', '', '', '', '1899-12-30', '', '1899-12-30', OWNERSORTNAME,"
      " 'MAIN ST', 2.5, '1899-12-30', 0, '1899-12-30', TAXBILLID, '', '1899-12-30', '', '', '2000-01-01'"
      " from TAXBILLS b where not exists (select 1 from PARCELS p where p.PARCELNBR = b.PARCELNBR)");
}
