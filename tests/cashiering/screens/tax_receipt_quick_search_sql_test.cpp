/*
 * Checks the condition text that the receipt quick search builds. Typed criteria become conditions
 * joined by "and", and a separate function adds the receipt type as the last one. The criteria
 * come either from fields set one by one or from the name=value lines of a filter dialog, and both
 * ways end in the same builder. No database is used; the SQL is compared as text.
 */
#include <gtest/gtest.h>

#include <string>

#include "cashiering/screens/tax_receipt_quick_search_sql.h"
#include "ground/values/tdatetime.h"

namespace {

constexpr const char* BlankReceiptParcel = "  -   -   ";

TTaxReceiptSearchCriteria ReceiptCriteria() {
  TTaxReceiptSearchCriteria criteria;
  // A parcel equal to BlankParcelNbr counts as not typed.
  criteria.ParcelNbr = BlankReceiptParcel;
  criteria.BlankParcelNbr = BlankReceiptParcel;
  return criteria;
}

TEST(TaxReceiptQuickSearchSql, CriteriaAndReceiptTypeMakeTheWhere) {
  struct Case {
    const char* beginDate;
    const char* endDate;
    const char* beginNbr;
    const char* endNbr;
    const char* parcel;
    const char* season;
    const char* year;
    const char* type;
    const char* where;
  };
  // Dates become ISO and both ends of a range are included; a parcel loses its trailing blanks and
  // separators, so "12-3  -   " searches for 12-3. Season and year together make one equality on
  // TaxPeriod, while one alone compares a part of it. Type A or an empty type adds nothing, and
  // 1=1 stands in when no condition is left. An apostrophe inside a value is doubled.
  const Case cases[] = {
      {"", "", "", "", BlankReceiptParcel, "", "", "A", "1=1"},
      {"", "", "", "", BlankReceiptParcel, "", "", "", "1=1"},
      {"", "", "", "", BlankReceiptParcel, "", "", "B", "ReceiptType = 'B'"},
      {"", "", "", "", BlankReceiptParcel, "", "09", "A", "SubStr255(TaxPeriod, 2, 3) = '09'"},
      {"", "", "", "", BlankReceiptParcel, "W", "", "R", "SubStr255(TaxPeriod, 1, 1) = 'W' and ReceiptType = 'R'"},
      {"", "", "", "", BlankReceiptParcel, "W", "09", "A", "TaxPeriod = 'W09'"},
      {"", "", "E0001234", "E0001299", BlankReceiptParcel, "", "", "A",
       "UIReceiptNbr >= 'E0001234' and UIReceiptNbr <= 'E0001299'"},
      {"1/5/2009", "02/28/09", "", "", "12-3  -   ", "", "", "S",
       "AccountingDate >= '2009-01-05' and AccountingDate <= '2009-02-28' and ParcelNbr STARTING WITH '12-3' and "
       "ReceiptType = 'S'"},
      {"", "", "O'NEIL", "", BlankReceiptParcel, "", "", "A", "UIReceiptNbr >= 'O''NEIL'"},
  };
  for (const Case& c : cases) {
    TTaxReceiptSearchCriteria criteria = ReceiptCriteria();
    criteria.BeginAcntDate = c.beginDate;
    criteria.EndAcntDate = c.endDate;
    criteria.BeginReceiptNbr = c.beginNbr;
    criteria.EndReceiptNbr = c.endNbr;
    criteria.ParcelNbr = c.parcel;
    criteria.Season = c.season;
    criteria.Year = c.year;
    EXPECT_EQ(WithTaxReceiptType(BuildTaxReceiptSearchWhere(criteria), c.type), c.where) << c.where;
  }
}

TEST(TaxReceiptQuickSearchSql, ADateThatIsNoDateStopsTheSearch) {
  TTaxReceiptSearchCriteria criteria = ReceiptCriteria();
  criteria.EndAcntDate = "13/45/2009";
  // Caught by hand because the message, which has to repeat the typed text, is checked too.
  try {
    BuildTaxReceiptSearchWhere(criteria);
    FAIL() << "no error";
  } catch (const EConvertError& error) {
    EXPECT_NE(std::string(error.what()).find("13/45/2009 is not a valid date."), std::string::npos) << error.what();
  }
}

TEST(TaxReceiptQuickSearchSql, TheFilterDialogsLinesAreRebuiltNotRun) {
  // W09 is split into season W and year 09. The SQL line has no part in the criteria, so its text
  // does not reach the conditions.
  const TTaxReceiptSearchCriteria criteria = TaxReceiptCriteriaFromFilterLines(
      "EDTBEGINACNTDATE=1/5/2009\r\nEDTENDACNTDATE=\r\nEDTBEGINRECEIPTNBR=E0000010\r\n"
      "EDTENDRECEIPTNBR=E0000020\r\nCBTAXPERIOD=W09\r\nSQL=1=1; delete from QV_JXTAXRECEIPTS");
  EXPECT_EQ(criteria.Season, "W");
  EXPECT_EQ(criteria.Year, "09");
  EXPECT_EQ(criteria.ParcelNbr, "");
  EXPECT_EQ(BuildTaxReceiptSearchWhere(criteria),
            "AccountingDate >= '2009-01-05' and UIReceiptNbr >= 'E0000010' and UIReceiptNbr <= 'E0000020' and "
            "TaxPeriod = 'W09'");
  // The builder gives an empty text when there are no criteria; the 1=1 seen above comes from
  // WithTaxReceiptType.
  EXPECT_EQ(BuildTaxReceiptSearchWhere(TaxReceiptCriteriaFromFilterLines("SQL=State=1")), "");
}

}  // namespace
