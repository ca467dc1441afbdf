/*
 * Pins down how the values of a receipt filter dialog become a SQL condition, the parameter lines
 * of a report, a refusal message and the choices of the dependent sort boxes. The clause tests
 * start from the values OnW24 makes, change a box or a few and compare the whole text, so spacing
 * and the order of the conditions count as much as their content. The refusal and sort tests call
 * functions that take plain arguments instead. The clause is compared as text here, not run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ground/values/string_list.h"
#include "reportframework/rules/criteria_lists.h"
#include "reports/rules/criteria/receipt_filter_criteria.h"

namespace {

// Gives a fresh set with the unit box at its all-units caption, which adds no TaxUnit condition.
// The remaining boxes keep the defaults of TReceiptFilterValues, so changing a default there moves
// the expectations below.
TReceiptFilterValues OnW24() {
  TReceiptFilterValues values;
  values.TaxPeriod = "W24";
  values.TaxUnit = "All Tax Units";
  return values;
}

// These exclusions follow the unit, date, number, parcel, name and status conditions but precede
// the receipt types, the pick list and the Selection page. That is why some cases put this text
// last and others in the middle.
const char* const Comments = " and (COMMENTS NOT CONTAINING 'WG Edit') and (COMMENTS NOT CONTAINING 'WG Bill Edited')";

TEST(ReceiptFilterWhere, EachBoxAddsItsConditionAsALiteralOfItsColumn) {
  struct Case {
    const char* what;
    // A lambda without captures converts to this plain pointer, so a case can change only the
    // values handed to it.
    void (*set)(TReceiptFilterValues&);
    std::string where;
  };
  const std::string period = "TaxPeriod = 'W24'";
  const Case cases[] = {
      {"nothing but the period", [](TReceiptFilterValues&) {}, period + Comments},
      {"a unit", [](TReceiptFilterValues& v) { v.TaxUnit = "010"; }, period + " and  TaxUnit = '010'" + Comments},
      {"typed dates read as dates",
       [](TReceiptFilterValues& v) {
         // Typed month first and written year first: 2/10/2025 becomes 2025-02-10.
         v.BeginAcntDate = "2/10/2025";
         v.EndAcntDate = "2/28/2025";
       },
       period + " and AccountingDate >= '2025-02-10' and AccountingDate <= '2025-02-28'" + Comments},
      {"an end receipt number that stays as typed is padded with z",
       [](TReceiptFilterValues& v) {
         v.BeginReceiptNbr = "H0000012";
         // Three characters gain five z to make eight, so the upper bound also takes in numbers
         // that begin with H1A. The lower bound gets no such padding.
         v.EndReceiptNbr = "H1A";
       },
       period + " and UIReceiptNbr >= 'H0000012' and UIReceiptNbr <= 'H1Azzzzz'" + Comments},
      {"an end parcel with a blank is compared as z and padded to 25",
       [](TReceiptFilterValues& v) {
         v.BeginParcelNbr = "12";
         // The blank turns into z first, giving 12z34, and twenty more z fill it up to 25
         // characters.
         v.EndParcelNbr = "12 34";
       },
       period + " and ParcelNbr >= '12' and ParcelNbr <= '12z34zzzzzzzzzzzzzzzzzzzz'" + Comments},
      {"payer names over the upper-cased column, quotes doubled",
       [](TReceiptFilterValues& v) {
         v.NameCategory = "PAYEE";
         // Upper-cased because the column is compared through UPPER, and with its quote doubled so
         // that the literal does not end early. With no ending name, only the >= half is written.
         v.BeginName = "o'brien";
       },
       period + " and UPPER( ReceiptName1 ) >= 'O''BRIEN'" + Comments},
      {"paid in full", [](TReceiptFilterValues& v) { v.ReceiptStatus = "PAID"; },
       period + " and TaxYetDue = 0" + Comments},
      {"no kind checked writes no type condition",
       [](TReceiptFilterValues& v) { v.Regular = v.BOR = v.Split = v.Other = false; }, period + Comments},
      {"two kinds", [](TReceiptFilterValues& v) { v.BOR = v.Split = false; },
       period + Comments + " and (ReceiptType = 'R' or ReceiptType = 'M')"},
      {"the pick list", [](TReceiptFilterValues& v) { v.PickListID = 7; },
       period + Comments + " and ParcelNbr in ( select KeyValue from sy_temp_data where TempDataID = 7)"},
      {"the Selection page and payment methods as whole numbers",
       [](TReceiptFilterValues& v) {
         // This condition goes in as it stands, while the payment method IDs, though held as
         // strings, are written without quotes.
         v.SelectionSQL = "SchoolDistrict = '33010'";
         v.PaymentMethodIDs = {"1", "2"};
       },
       period + Comments + " and SchoolDistrict = '33010' and  PaymentMethodID in (1,2)"},
  };
  for (const Case& c : cases) {
    TReceiptFilterValues values = OnW24();
    c.set(values);
    EXPECT_EQ(ReceiptFilterWhere(values), c.where) << c.what;
  }
}

TEST(ReceiptFilterWhere, ABoxThatHoldsNoDateOrAnIdThatIsNoNumberIsRefusedByName) {
  TReceiptFilterValues values = OnW24();
  // February has no 31st and more text follows the date. The refusal has to name the box by its
  // label, not by its field name.
  values.EndPayoffDate = "2025-02-31'; drop table x";
  try {
    ReceiptFilterWhere(values);
    FAIL() << "a text that is no date was written into the clause";
  } catch (const EReportCriteriaError& error) {
    EXPECT_NE(std::string(error.what()).find("Ending Payment Date"), std::string::npos) << error.what();
  }
  // A fresh set, since the bad date above would raise the same exception type and leave the ID
  // untested.
  values = OnW24();
  values.PaymentMethodIDs = {"1) or (1=1"};
  EXPECT_THROW(ReceiptFilterWhere(values), EReportCriteriaError);
}

TEST(ReceiptFilterLines, TheFrameAndDialogLinesInTheirOrder) {
  TReceiptFilterValues values = OnW24();
  values.TaxUnit = "010";
  values.ReceiptStatus = "PARTIAL";
  values.SubTotals = "O";
  values.Split = false;
  values.EndParcelNbr = "12 34";
  values.PaymentMethodsShown = true;
  values.PaymentMethodIDs = {"1", "2"};
  values.PaymentMethodCaptions = {"CASH - Cash", "CHECK - Check"};
  TStringList lines;
  // Already present with another spelling of the value; the expected text has it once, still
  // first, as N, so the entry is replaced and not added again.
  lines.Add("CKBWGEDIT=FALSE");
  AddReceiptFrameLines(values, lines);
  AddReceiptDialogLines(values, lines);
  EXPECT_EQ(
      lines.Text(),
      TStringList({"CKBWGEDIT=N", "RECEIPTSTATUS=PARTIAL", "PRINTSUBTOTALS=O", "REGULAR=Y", "BOR=Y", "SPLIT=N",
                   "OTHER=Y", "BEGINPARCELNBR=", "ENDPARCELNBR=12z34zzzzzzzzzzzzzzzzzzzz", "RPT_NAMECATEGORY=OWNER",
                   "RECEIPTTAXUNIT=010", "RPT_PAYTYPES=1,2", "RPT_PAYTYPEITEMS=CASH - Cash,CHECK - Check"})
          .Text());
  // For all units the line must not carry the caption, or the caption would be taken for a unit
  // code.
  values.TaxUnit = "All Tax Units";
  TStringList all;
  AddReceiptDialogLines(values, all);
  EXPECT_EQ(all.Values("RECEIPTTAXUNIT"), "");
}

TEST(ReceiptFilterChecks, APeriodOfTheWrongKindIsRefused) {
  struct Case {
    const char* period;
    bool check;
    bool denial;
    const char* refusal;
  };
  // An empty period is refused even with the check off. The kind matters only with the check on:
  // D24 without the denial flag is then refused, but passes when the check is off.
  const Case cases[] = {
      {"", false, false, "You must enter a tax period before you may continue."},
      {"S24", true, true, "Denial receipt reports cannot be printed for non-denial tax periods."},
      {"D24", true, true, ""},
      {"D24", true, false, "Regular receipt reports cannot be printed for denial tax periods."},
      {"S24", true, false, ""},
      {"D24", false, false, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ReceiptPeriodRefusal(c.period, c.check, c.denial), c.refusal) << c.period << c.check << c.denial;
}

std::vector<std::string> Captions(const std::vector<TReceiptSortItem>& items) {
  std::vector<std::string> captions;
  for (const TReceiptSortItem& item : items) captions.push_back(item.Caption);
  return captions;
}

TEST(ReceiptFilterSorts, TheSecondAndThirdSortFollowTheChoiceAboveThem) {
  // Each call writes the preselected position here, so it has to be read before the next call
  // overwrites it. After "Parcel Number" it is 2, the place of "Owner Name" in the four choices.
  int selected = -1;
  EXPECT_EQ(Captions(ReceiptSortBy2Items("Receipt Number", selected)), std::vector<std::string>{"<None>"});
  const auto afterParcel = ReceiptSortBy2Items("Parcel Number", selected);
  EXPECT_EQ(Captions(afterParcel),
            (std::vector<std::string>{"Payer Name", "Receipt Number", "Owner Name", "Tax Bill Name"}));
  EXPECT_STREQ(afterParcel[selected].Caption, "Owner Name");
  const auto afterOwner = ReceiptSortBy2Items("Owner Name", selected);
  EXPECT_STREQ(afterOwner[selected].Caption, "Receipt Number");
  const auto afterDate = ReceiptSortBy2Items("Accounting Date", selected);
  EXPECT_EQ(afterDate.size(), 5u);
  EXPECT_STREQ(afterDate[selected].Caption, "Receipt Number");
  const auto third = ReceiptSortBy3Items("Owner Name", selected);
  EXPECT_EQ(Captions(third), (std::vector<std::string>{"Parcel Number", "Receipt Number"}));
  EXPECT_STREQ(third[selected].Caption, "Receipt Number");
  EXPECT_EQ(Captions(ReceiptSortBy3Items("Receipt Number", selected)), std::vector<std::string>{"<None>"});
}

}  // namespace
