/*
 * Checks the functions that turn the state of the report filter pages into their outputs:
 * name=value lines, a readable text, SQL conditions and the fields of a search criteria object. No
 * dialog is opened and no database is read. A test fills a plain state struct, hands it to the
 * functions and compares exact text in many places, so spaces, line breaks and item order count.
 * One state is often sent through several outputs in turn, because a choice may belong in one of
 * them and be left out of another.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ground/values/string_list.h"
#include "ground/values/tdatetime.h"
#include "reportframework/rules/criteria_lists.h"
#include "reportframework/rules/qv_rpt_search_criteria.h"
#include "reportframework/rules/report_param_criteria.h"
#include "reportframework/rules/tax_report_filter_options.h"
#include "reports/rules/criteria/edit_date_criteria.h"
#include "reports/rules/criteria/parcel_filter_criteria.h"
#include "reports/rules/criteria/tax_bill_options_criteria.h"
#include "reports/rules/criteria/tax_reports_setup_criteria.h"
#include "reports/rules/criteria/values_criteria.h"
#include "reports/screens/qv_report_edit_date_frame.h"

namespace {

// Reduces the rows to their captions in list order, so a single comparison of vectors catches a
// missing, added or moved row. The overload for sort items works the same way.
std::vector<std::string> Captions(const std::vector<TActivityRow>& rows) {
  std::vector<std::string> captions;
  for (const TActivityRow& row : rows) captions.push_back(row.Caption);
  return captions;
}

std::vector<std::string> Captions(const std::vector<TTaxSortItem>& items) {
  std::vector<std::string> captions;
  for (const TTaxSortItem& item : items) captions.push_back(item.Caption);
  return captions;
}

// Copies by index, so the order of the lines and any repeated name take part in the comparison. A
// lookup through Values() would show neither.
std::vector<std::string> Lines(const TStringList& list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list.Count(); ++i) lines.push_back(list[i]);
  return lines;
}

}  // namespace

// Several mode flags may be set at once, and two cases pin which one wins: owner history with pay
// dates gives one row and none of the three pay-date rows, and DS4410 with parcel-only gives two
// rows instead of eleven. Row order is part of the expectation, for example
// Re-assignment/Ownership Change before Name/Address Edit.
TEST(EditDateCriteria, EachModeOffersItsActivities) {
  struct Case {
    const char* name;
    TEditDateModes modes;
    std::vector<std::string> captions;
  };
  TEditDateModes payDates;
  payDates.ShowPayDates = true;
  TEditDateModes parcel;
  parcel.ParcelActivitiesOnly = true;
  TEditDateModes owners;
  owners.OwnerHistoryMode = true;
  owners.ShowPayDates = true;
  TEditDateModes ds4410;
  ds4410.DS4410Mode = true;
  ds4410.ParcelActivitiesOnly = true;
  TEditDateModes denial;
  denial.DenialMode = true;
  const std::vector<Case> cases{
      {"tax report defaults", {}, {"Tax Bill Edits"}},
      {"pay dates", payDates, {"Accounting Date", "Payoff Date", "Tax Bill Edits"}},
      {"parcel only",
       parcel,
       {"Appraisal Date", "Re-assignment/Ownership Change", "Name/Address Edit", "Parcel Description Changes",
        "Parcel General Information Edits", "Parcel Note Changes", "Parcel Note Date", "Parcel Value Changes",
        "Sale Date", "Split Date", "Transfers"}},
      {"owner history, pay dates too", owners, {"Re-assignment/Ownership Change"}},
      {"DS4410 decides before parcel", ds4410, {"Parcel General Information Edits", "Split Date"}},
      {"denial", denial, {"Parcel Note Auto Expire Date", "Parcel Note Changes", "Parcel Note Date", "Tax Bill Edits"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Captions(OfferedActivityRows(c.modes)), c.captions) << c.name;
}

TEST(EditDateCriteria, TypesTextAndRefusalFollowTheChoice) {
  TEditDateState all;
  // AllTypes keeps its default, which the RBALLACTVTYPES=Y line further down shows to be true, so
  // the types come from ListedCodes. They count only once a date is set: the result is empty
  // first, then both codes joined by a comma.
  all.ListedCodes = {"APPRASIALDATE", "SPLITS"};
  EXPECT_EQ(EditDateTypes(all), "") << "all types without dates filter nothing";
  all.BeginDate = "01/01/2024";
  EXPECT_EQ(EditDateTypes(all), "APPRASIALDATE,SPLITS");
  EXPECT_EQ(EditDateEnglish(all), "Activity Type Date Range: >= 01/01/2024");
  TStringList lines;
  AddEditDateLines(all, lines);
  EXPECT_EQ(Lines(lines), (std::vector<std::string>{"EDITDATETYPES=APPRASIALDATE,SPLITS", "RBALLACTVTYPES=Y"}));

  TEditDateState split;
  split.AllTypes = false;
  // Both codes stay listed while one is selected. With AllTypes off the result has to come from
  // SelectedCodes, hence SPLITS alone.
  split.ListedCodes = all.ListedCodes;
  split.SelectedCodes = {"SPLITS"};
  split.EndDate = "12/31/2024";
  EXPECT_EQ(EditDateTypes(split), "SPLITS");
  EXPECT_EQ(EditDateEnglish(split), "Splits Last Edit Date < 12/31/2024\r\n");
  // The first user box stays empty and the second carries spaces, so the list must skip the empty
  // one and trim the other to CLERK. The date text already ends in a line break, which is why a
  // second one before the user line leaves an empty line between them.
  split.User2 = " CLERK ";
  EXPECT_EQ(EditDateEnglish(split), "Splits Last Edit Date < 12/31/2024\r\n\r\nUser in (CLERK)");
  EXPECT_EQ(EditDateRefusal(split), "");
  // A date of one space counts as no date. The user name set above is then left without a range,
  // and that combination is what gets refused.
  split.EndDate = " ";
  EXPECT_EQ(EditDateRefusal(split), "You must enter a date range when filtering for a user name.");

  // TAXBILL becomes PARCEL when it stands alone, after trimming. Inside a longer list it goes
  // through unchanged.
  EXPECT_EQ(EditDateProcedureTypes(" TAXBILL "), "PARCEL");
  EXPECT_EQ(EditDateProcedureTypes("TAXBILL,SPLITS"), "TAXBILL,SPLITS");
  std::string text;
  // An unknown code is dropped without leaving a stray comma. The result replaces what the string
  // held, as the blank code list shows by emptying the text left from the call before.
  TQVReportEditDateFrame::ActivityCodestoEnglish("NAME,SPLITS,BOGUS", text);
  EXPECT_EQ(text, "Re-assignment/Ownership Change,Split Date");
  TQVReportEditDateFrame::ActivityCodestoEnglish(" ", text);
  EXPECT_EQ(text, "");

  TEditDateState bad = split;
  // February has no 30th, so building the query must throw instead of passing the text on or
  // moving it to another day.
  bad.BeginDate = "2/30/2024";
  EXPECT_THROW(EditDateQueryOf(bad, lines, "qv_parcels"), EReportCriteriaError);
}

TEST(ValuesCriteria, OnlyTheBoundsGivenReachTextAndSql) {
  TValuesState state;
  state.ValueChoiceShown = false;
  // A zero bound means no bound, even with a currency sign. The end bound keeps its typed form in
  // the readable text, $5,000, but becomes the bare number 5000 in SQL.
  state.BeginAssessed = "$0";
  state.EndAssessed = "$5,000";
  EXPECT_EQ(ValuesEnglish(state, ""), "Assessed <= $5,000");
  // The year goes into the SQL twice, as an argument of the procedure and as a condition on its
  // rows. The readable text above was given no year and so has no TaxYear line.
  EXPECT_EQ(ValuesSQLForView(state, "2024", ""),
            " and ParcelNbr in (select pv.ParcelNbr from jx_parcelvalues_asofyearmbor(qv_parcels.parcelnbr, 2024,'Y') "
            "pv where  (pv.TaxYear = 2024) and  (pv.Assessed <= 5000))");

  TValuesState blank;
  // An empty year is accepted here because no condition is left that would need one. The acreage
  // state further down has a condition and is refused without a year.
  blank.BeginAssessed = "0";
  EXPECT_EQ(ValuesSQLForView(blank, "", ""), "") << "blank and zero give no condition";

  TValuesState acres;
  acres.BeginAcreage = "1.5";
  acres.SwampCode = "S'W";
  acres.Certified = false;
  // The last argument is a ready condition from the caller. It goes ahead of the state's own
  // conditions and is joined to them with "and". The swamp code's quote is doubled in SQL but
  // stays as typed in the readable text.
  const std::string sql = ValuesSQLForView(acres, "2024", " (pv.HomesteadPercent = 100)");
  EXPECT_NE(sql.find("asofyearmbor(qv_parcels.parcelnbr, 2024,'N')"), std::string::npos) << sql;
  EXPECT_NE(sql.find(" (pv.HomesteadPercent = 100) and  (pv.DescribedAcres >= 1.5)"), std::string::npos) << sql;
  EXPECT_NE(sql.find("(pv.SwampCode = 'S''W')"), std::string::npos) << sql;
  EXPECT_EQ(ValuesEnglish(acres, "2024"),
            " TaxYear = 2024\r\nAcreage >= 1.5\r\nSwampCode = S'W\r\nCurrent/Final Value for Tax Year");

  // No year: the procedure would judge each parcel by its latest year, so conditions are refused.
  EXPECT_THROW(ValuesSQLForView(acres, "", ""), EReportCriteriaError);
  // A year of spaces is treated like an empty one, and the caller's extra condition does not make
  // up for it.
  EXPECT_THROW(ValuesSQLForView(acres, "  ", " (pv.HomesteadPercent = 100)"), EReportCriteriaError);

  // Bounds and the year stand in the SQL without quotes, so text that is not a number has to be
  // thrown out before it gets there. The year is checked even for the blank state, which has no
  // condition to write.
  acres.BeginAcreage = "1.5) or (1=1";
  EXPECT_THROW(ValuesSQLForView(acres, "2024", ""), EReportCriteriaError);
  EXPECT_THROW(ValuesSQLForView(blank, "2024 or 1=1", ""), EReportCriteriaError);

  TStringList lines;
  // The second argument forces the final value: the line says N although the state's choice is
  // hidden. The bound is written as plain digits, without the sign and comma of $5,000.
  AddQVValuesLines(state, true, lines);
  EXPECT_EQ(lines.Values("FILTER_GETMBOR"), "N") << "a hidden choice forced to the final value";
  EXPECT_EQ(lines.Values("ENDCURRENTASSESSED"), "5000");
}

// The certified value is the year's earliest value row, the current/final
// value its latest; a hidden choice compares with no particular row.
TEST(ValuesCriteria, TheValueChoiceShownPicksTheYearsEarliestOrLatestRow) {
  struct Case {
    bool shown, certified;
  } cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
  for (const Case& c : cases) {
    TValuesState state;
    state.ValueChoiceShown = c.shown;
    state.Certified = c.certified;
    TQVRptTaxReportSearchCriteria criteria;
    // The flag is set beforehand so that the call has to clear it, not merely leave it alone. For
    // {false, true} both flags must end up false; for {true, true} only MinAsOfDate is set.
    criteria.MaxAsOfDate = true;
    AssignQVValuesCriteria(state, criteria);
    EXPECT_EQ(criteria.MinAsOfDate, c.shown && c.certified) << c.shown << c.certified;
    EXPECT_EQ(criteria.MaxAsOfDate, c.shown && !c.certified) << c.shown << c.certified;
  }
}

TEST(TaxBillOptionsCriteria, LinesTextCriteriaAndParameters) {
  // When both words are given, Unpaid wins. Case does not matter, and no word at all means All.
  EXPECT_EQ(InitialPaymentStatus("DEFAULTPAID,DEFAULTUNPAID"), TPaymentStatusChoice::Unpaid);
  EXPECT_EQ(InitialPaymentStatus("defaultpaid"), TPaymentStatusChoice::Paid);
  EXPECT_EQ(InitialPaymentStatus(""), TPaymentStatusChoice::All);

  TTaxBillOptionsState state;
  state.ChangedOnly = true;
  state.Deferred = TDeferredChoice::No;
  state.PaymentStatus = TPaymentStatusChoice::Partial;
  // The outputs differ on purpose: the unpaid interest reaches the lines but not the readable
  // text, while the amount due and the XNPHP choice reach the text but not the lines. Partial is
  // written as R in the lines and as 3 in the criteria.
  state.UnpaidInt = "1.5";
  state.AmountDueShown = true;
  state.AmountDue = "$25.00";
  state.ExcludeXNPHPShown = true;
  state.ExcludeXNPHP = true;
  TStringList lines;
  AddTaxBillOptionsLines(state, lines);
  EXPECT_EQ(Lines(lines),
            (std::vector<std::string>{"CHANGEDONLY=Y", "DEFERONLY=N", "Filter_PaymentStatus=R", "EDTUNPAIDINT=1.5"}));
  EXPECT_EQ(TaxBillOptionsEnglish(state),
            "Include Changed Tax Bills Only\r\nDeferred - No\r\nPayment Status - Partial\r\nAmount Due >= $25.00\r\n"
            "Exclude XNPHP = Yes");
  // Sends the written lines back through the restore function, so the names and values used for
  // writing and reading have to stay in step.
  TTaxBillOptionsState restored;
  RestoreTaxBillOptions(lines, restored);
  EXPECT_TRUE(restored.ChangedOnly);
  EXPECT_EQ(restored.Deferred, TDeferredChoice::No);
  EXPECT_EQ(restored.UnpaidInt, "1.5");

  TQVRptTaxReportSearchCriteria criteria;
  AssignTaxBillOptionsCriteria(state, criteria);
  EXPECT_TRUE(criteria.ChangedOnly);
  EXPECT_EQ(criteria.Deferred, 1);
  EXPECT_EQ(criteria.PaymentStatus, 3);

  struct Case {
    bool shown;
    TBankruptcyChoice choice;
    TVNSYesNoAll expected;
  };
  // Yes means that bankruptcies are included, which sets no limit, so it maps to vnsAll. A hidden
  // choice also gives vnsAll, even with Only still stored in the state.
  for (const Case& c : {Case{true, TBankruptcyChoice::Only, vnsOnly}, Case{true, TBankruptcyChoice::No, vnsNo},
                        Case{true, TBankruptcyChoice::Yes, vnsAll}, Case{false, TBankruptcyChoice::Only, vnsAll}}) {
    TQVTaxReportParamCriteria params;
    TTaxBillOptionsState bankruptcy;
    bankruptcy.BankruptcyShown = c.shown;
    bankruptcy.Bankruptcy = c.choice;
    AssignTaxBillOptionsParams(bankruptcy, true, params);
    EXPECT_EQ(params.Bankruptcy, c.expected);
    EXPECT_TRUE(params.UseAsOfSettlement);
  }
}

TEST(TaxReportsSetupCriteria, SortCascadeOrderLinesAndDefaults) {
  EXPECT_EQ(Captions(TaxSortBy1Items(TStringList(), false)),
            (std::vector<std::string>{"Parcel Number", "Owner Name", "Property Address", "Tax Bill Name"}));
  EXPECT_EQ(TaxSortBy1Items(TStringList(), true).back().Key, "mailingzipcode");
  // Each entry is caption=key. A list from the report replaces the built-in items altogether, and
  // the flag that adds the built-in zip code item then adds nothing to it.
  const TStringList history{"Parcel Number=parcelnbr", "Name=labelline1", "Zip Code=zipcode"};
  EXPECT_EQ(Captions(TaxSortBy1Items(history, true)), (std::vector<std::string>{"Parcel Number", "Name", "Zip Code"}));
  EXPECT_EQ(TaxSortBy1Items(history, true)[1].Key, "labelline1");

  // The second argument receives the index to preselect. For Zip Code that is 1, Parcel Number,
  // not the first item. After Parcel Number no further sort is offered.
  int selected = -1;
  EXPECT_EQ(Captions(TaxSortBy2Items("Zip Code", selected)),
            (std::vector<std::string>{"Owner Name", "Parcel Number", "Tax Bill Name"}));
  EXPECT_EQ(selected, 1);
  EXPECT_EQ(Captions(TaxSortBy2Items("Parcel Number", selected)), (std::vector<std::string>{"<None>"}));
  EXPECT_EQ(Captions(TaxSortBy2Items("Owner Name", selected)),
            (std::vector<std::string>{"Parcel Number", "Property Address"}));
  EXPECT_EQ(TaxSortBy3Items("Property Address").front().Key, "PARCELNBR");
  EXPECT_EQ(Captions(TaxSortBy4Items("Property Address")), (std::vector<std::string>{"Parcel Number"}));

  // The third choice is an explicit <None> and the fourth is empty. The first is written out as
  // lines; the second kind gives no lines at all.
  const std::vector<TTaxSortChoice> choices{
      {"Owner Name", "ownersortname"}, {"Parcel Number", "parcelnbr"}, {"<None>", "<NONE>"}, {}};
  struct Case {
    const char* name;
    bool range;
    bool order;
    std::vector<std::string> lines;
  };
  // The year range moves the sorts. With the Order page TAXYEAR replaces <None> at position 3 and
  // the unnumbered ORDERBY pair is left out. Without it TAXYEAR comes first and each choice shifts
  // by one, so Parcel Number goes from 2 to 3 and <None> to 4.
  const std::vector<Case> cases{
      {"plain",
       false,
       true,
       {"UIORDERBY1=Owner Name", "ORDERBY1=ownersortname", "UIORDERBY=Owner Name", "ORDERBY=ownersortname",
        "UIORDERBY2=Parcel Number", "ORDERBY2=parcelnbr", "UIORDERBY3=<None>", "ORDERBY3=<NONE>"}},
      {"year range with the Order page",
       true,
       true,
       {"UIORDERBY1=Owner Name", "ORDERBY1=ownersortname", "UIORDERBY2=Parcel Number", "ORDERBY2=parcelnbr",
        "UIORDERBY3=TAXYEAR", "ORDERBY3=TAXYEAR"}},
      {"year range without the Order page",
       true,
       false,
       {"UIORDERBY1=TAXYEAR", "ORDERBY1=TAXYEAR", "UIORDERBY=TAXYEAR", "ORDERBY=TAXYEAR", "UIORDERBY2=Owner Name",
        "ORDERBY2=ownersortname", "UIORDERBY3=Parcel Number", "ORDERBY3=parcelnbr", "UIORDERBY4=<None>",
        "ORDERBY4=<NONE>"}},
  };
  for (const Case& c : cases) {
    TStringList lines;
    AddTaxOrderLines(choices, c.range, c.order, lines);
    EXPECT_EQ(Lines(lines), c.lines) << c.name;
  }

  // The periods are out of order on purpose. S08 is the latest summer period although S06 stands
  // last, and with the summer flag set it beats the user's own W07.
  const std::vector<std::string> periods{"S07", "W07", "S08", "S06"};
  EXPECT_EQ(DefaultTaxPeriod(periods, "", true, "W07"), "S08");
  EXPECT_EQ(DefaultTaxPeriod(periods, "S06", true, "W07"), "S06") << "the caller's period first";
  EXPECT_EQ(DefaultTaxPeriod({"W07"}, "", true, "W07"), "W07") << "no summer period: the user's default";
  EXPECT_EQ(DefaultTaxPeriod(periods, "", false, "W99"), "") << "not listed";
  // The two dates lie on either side of the change of year: 15 February 2008 still gives 2007, 1
  // March gives 2008.
  EXPECT_EQ(DefaultValueYear(EncodeDate(2008, 2, 15)), 2007);
  EXPECT_EQ(DefaultValueYear(EncodeDate(2008, 3, 1)), 2008);
  EXPECT_EQ(JoinEnglish({"Tax Period = W24", " ", "", "Deferred - Yes"}), "Tax Period = W24\r\nDeferred - Yes");
}

TEST(ParcelFilterCriteria, WhereTextsForThePartsGiven) {
  struct Case {
    const char* name;
    TParcelFilterParts parts;
    TParcelFilterTexts expected;
  };
  TParcelFilterParts period;
  period.TaxPeriod = "S08";
  TParcelFilterParts notes = period;
  notes.NotesShown = true;
  notes.NotesSQL = "NoteCategory = 'A'";
  notes.NotesEnglish = "Note Category = A";
  TParcelFilterParts deferred;
  deferred.DeferredOnly = true;
  TParcelFilterParts tracked = period;
  // The expected condition names null beside <> 1 because in SQL a null compared with <> is not
  // true. Without that half, bills with no billing type would drop out of the No choice.
  tracked.BankruptcyTracked = true;
  tracked.Bankruptcy = TBankruptcyChoice::No;
  tracked.ActivityShown = true;
  tracked.ActivitySQL = " and ((QV_TAXBILL_PARCEL_OWNERS.lasteditdate >= '2024-01-01'))";
  // Parts may arrive with a leading "and", even a doubled one. The leading ones must go, since the
  // text is used straight after a "where"; one space remains.
  TParcelFilterParts doubled;
  doubled.SelectionSQL = "and  and PropertyClass in ('201')";
  const std::vector<Case> cases{
      {"period alone", period, {"TaxPeriod = 'S08'", "", "Tax Period = S08"}},
      {"notes alone",
       notes,
       {"TaxPeriod = 'S08' and ParcelNbr in (Select ParcelNbr from ParcelNotes where NoteCategory = 'A')",
        "ParcelNbr in (Select ParcelNbr from ParcelNotes where NoteCategory = 'A')",
        "Tax Period = S08\r\nNote Category = A"}},
      {"deferred without tracking",
       deferred,
       {" DeferredYN = 'Y'", " DeferredYN = 'Y'", "Include Only Deferred Tax Bills"}},
      {"bankruptcy and activity",
       tracked,
       {"TaxPeriod = 'S08' and (JXBillingType is null or JXBillingType <> 1) and "
        "((QV_TAXBILL_PARCEL_OWNERS.lasteditdate >= '2024-01-01'))",
        "(JXBillingType is null or JXBillingType <> 1) and ((QV_TAXBILL_PARCEL_OWNERS.lasteditdate >= '2024-01-01'))",
        "Tax Period = S08\r\nBankruptcy = No"}},
      {"a doubled and", doubled, {" PropertyClass in ('201')", " PropertyClass in ('201')", ""}},
  };
  for (const Case& c : cases) {
    const TParcelFilterTexts texts = ParcelFilterTexts(c.parts);
    EXPECT_EQ(texts.Where, c.expected.Where) << c.name;
    EXPECT_EQ(texts.WhereNoPeriod, c.expected.WhereNoPeriod) << c.name;
    EXPECT_EQ(texts.English, c.expected.English) << c.name;
  }
  TParcelFilterParts quoted;
  quoted.TaxPeriod = "S0'";
  EXPECT_EQ(ParcelFilterTexts(quoted).Where, "TaxPeriod = 'S0'''");

  // A name already in the list is overwritten at its place, and a new one goes to the end. The
  // untouched period line shows that merging does not clear the list.
  TStringList scraped{"CBTAXPERIOD=W24", "CKBDEFERREDONLY=FALSE"};
  MergeFilterLines("CKBDEFERREDONLY=TRUE\nNEWLINE=1", scraped);
  EXPECT_EQ(Lines(scraped), (std::vector<std::string>{"CBTAXPERIOD=W24", "CKBDEFERREDONLY=TRUE", "NEWLINE=1"}));
  // The changed flag replaces the FALSE line where it stands, and the other two lines follow it.
  // The choice is then read back from its word, Only.
  TStringList tbc{"CKBCHANGEDONLY=FALSE"};
  AddTBCFilterLines(TBankruptcyChoice::Only, true, true, tbc);
  EXPECT_EQ(Lines(tbc), (std::vector<std::string>{"CKBCHANGEDONLY=TRUE", "BANKRUPTCY=Only", "CKBDEFERREDONLY=TRUE"}));
  EXPECT_EQ(TBCFilterBankruptcy(tbc), TBankruptcyChoice::Only);
}
