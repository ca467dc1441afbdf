/*
 * Completes the worked example with what the tax-bill templates read, then prints a template and
 * hands back its text. SetUp adds the authorities, receipts, titles, payment address and parcels;
 * Print runs the report without a dialog, and ExpectAmounts looks for figures in the text it
 * answers.
 */
#include "tax_bill_fixture.h"

#include <gtest/gtest.h>

#include "reportframework/rules/report_dispatch.h"

void TaxBillReportsTest::SetUp() {
  ReportFormsTest::SetUp();
  for (const char* values :
       {"'CNTY', 'County', 1", "'DRAIN', 'Drain', 2", "'SCHOOL', 'School', 3", "'TWP', 'Township', 4"})
    Commit(std::string("insert into TAXAUTHORITIES (AUTHORITYCODE, DESCRIPTION, UISORTORDER) values (") + values + ")");
  // Makes bill 4, so it must come before the updates and the parcel insert below, which cover only
  // the bills present.
  PostFiveReceipts();
  Commit("update TAXES set REPORTTITLE = UITAXCODE");
  Commit(
      "update TAXUNITCONTROL set SENDPAYMENTTO_1 = 'Sample County Treasurer', SENDPAYMENTTO_2 = '100 Main St',"
      " SENDPAYMENTTO_3 = 'Sample, MI 49000'");
  Commit(
      "update TAXBILLS set HOMESTEADPERCENT_ORIGINAL = HOMESTEADPERCENT_CURRENT,"
      " HOMESTEADPERCENT_SETTLEMENT = HOMESTEADPERCENT_CURRENT");
  Commit(
      "insert into PARCELS (PARCELNBR, SECTION, TOWNSHIP, RANGE, PARENTPARCEL, PROPERTYCLASS, PREVIOUSCLASS,"
      " TAXUNIT, VILLAGECODE, SCHOOLDISTRICT, DEBTSCHOOLDISTRICT, BANKCODE, SPLITDATE, SWAMPCODE, PURCHASEDATE,"
      " OWNERSORTNAME, PROPSORTADDR, DESCRIBEDACRES, HOMESTEADDATE, SWAMPEXEMPTION, TRANSFERDATEFORCAPPED,"
      " UNIQUEID, ZONE, APPRAISALDATE, TBILLSORTNAME, MAPCODE, CREATEDATE) select PARCELNBR, '01', '02N',"
      " '03W', '', '201', '201', TAXUNIT, '', '', '', '', '1899-12-30', '', '1899-12-30', OWNERSORTNAME,"
      " 'MAIN ST', 2.5, '1899-12-30', 0, '1899-12-30', TAXBILLID, '', '1899-12-30', '', '', '2000-01-01'"
      " from TAXBILLS b where not exists (select 1 from PARCELS p where p.PARCELNBR = b.PARCELNBR)");
}

std::string TaxBillReportsTest::Print(const std::string& file, const std::vector<std::string>& lines) {
  // The caller's lines are added after these three, each in the form "NAME=value".
  TStringList criteria{"CBTAXPERIOD=W24", "ORDERBY1=ParcelNbr", "UIORDERBY1=Parcel Number"};
  for (const std::string& line : lines) criteria.Add(line);
  EditViewExistingReport(Report("standard/taxbills/tbbills/" + file), "VIEW", &criteria, true, true, nullptr);
  // Reads the latest capture; an empty text means that nothing has been captured.
  return Capture->Files.empty() ? std::string() : PdfPages(Capture->Files.back()).at(0);
}

// Searches for part of the text, so give amounts in full: "50.00" is also found in "150.00".
void TaxBillReportsTest::ExpectAmounts(const std::string& text, std::initializer_list<const char*> amounts) {
  for (const char* amount : amounts) EXPECT_NE(text.find(amount), std::string::npos) << amount << "\n" << text;
}
