/*
 * Tests the parcel reports from their year rules up to printed pages. Some tests fill a report
 * object from KEY=value criteria and inspect the statement, bound parameters and captions it
 * builds; others call the stored procedures directly and compare rows joined with bars. The last
 * ones print templates through EditViewExistingReport and compare the captured PDF with reviewed
 * pages. They share the fixture's parcels 12-345-1 to 12-345-4, so the same owners, bill and notes
 * turn up at all three levels, and rows a test adds change what its later queries find.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "ground/db/statement.h"
#include "ground/dbtesting/test_database.h"
#include "ground/values/string_list.h"
#include "reportframework/rules/form_print_entries.h"
#include "reportframework/rules/report_dispatch.h"
#include "reportframework/rules/report_filter_dialogs.h"
#include "reportframework/rules/report_filter_options.h"
#include "reportframework/rules/report_sql.h"
#include "reportframework/screens/report_function_windows.h"
#include "reports/rules/parcels/parcel_report_years.h"
#include "reports/rules/parcels/qv_rpt_parcel_contact_history_exec.h"
#include "reports/rules/parcels/qv_rpt_parcel_notes_exec.h"
#include "reports/rules/parcels/qv_rpt_parcel_tbill_exec.h"
#include "support/reports/rules/parcel_report_fixture.h"

namespace {

// The 45 parcel inputs, null but the year, the value choice and the parcel.
std::string ParcelArgs(const std::string& parcel) {
  // The parcel is pasted into the SQL as begin and end of the range, so the caller passes a quoted
  // literal such as "'12-345-2'". These three values fill positions 0 to 2 and the loop fills 3 to
  // 44; the procedures take their inputs by position, so a shifted index would land in another
  // input.
  std::string args = "'N', " + parcel + ", " + parcel;
  for (int i = 3; i < 45; ++i) args += i == 24 ? ", 2024" : i == 25 ? ", 'Y'" : ", null";
  return args;
}

class ParcelDataReportTest : public ParcelReportTest {
 protected:
  // Prints without a dialog and returns the text of the first page of the newest captured file, so
  // a test can print twice and read its latest result. If nothing was captured it returns an empty
  // string, which the text checks then report.
  std::string Print(const std::string& file, const std::vector<std::string>& lines) {
    TStringList criteria{"ORDERBY1=ParcelNbr", "UIORDERBY1=Parcel Number"};
    for (const std::string& line : lines) criteria.Add(line);
    EditViewExistingReport(Report("standard/parcels/" + file), "VIEW", &criteria, true, true, nullptr);
    return Capture->Files.empty() ? std::string() : PdfPages(Capture->Files.back()).at(0);
  }

  // Takes a report to the point where its query could be opened. The order matters: the common
  // values and the report's own are assigned first, the statement is built from the resulting
  // procedure and parameter list, and the parameters are bound last because they need the
  // statement that names them.
  template <class Run>
  void Prepare(Run& report, const TStringList& criteria) {
    const TTaxReportFilterOptions options;
    report.TVNSQVRptCommonExec1::AssignUnitProperties(criteria, options);
    report.AssignUnitProperties(criteria);
    report.qrySQL().SetSql(ReportSelectSql("*", report.ProcedureName, report.ParameterList, ""));
    report.SetParameters();
  }

  // An empty report layout is enough for the tests that look at SQL, parameters and captions and
  // print nothing.
  std::string TemplateFile() { return Program->Write("REPORTS/t.rtm", "object R: Report\nend\n"); }
};

// The report year: the chosen year, else the server's year or the default
// period's; a period without two digits leaves the server's year. The
// summary covers the year, four years, or as many as asked for.
TEST_F(ParcelDataReportTest, TheReportYearAndTheSummaryYears) {
  // Two digits up to 49 fall in the 2000s and 50 starts the 1900s, so W49 gives 2049 and W50 gives
  // 1950. A summary of several years counts the report year itself: 2026 with the usual four
  // starts at 2023, and with "5" at 2022. An asked number that cannot be read, "x", shrinks the
  // range to the single year.
  struct Case {
    int taxYear;
    const char* period;
    bool multi;
    bool asked;
    const char* number;
    int year, first, last;
  } cases[] = {
      {0, "", false, false, "", 2026, 2026, 2026},      {0, "", true, false, "", 2026, 2023, 2026},
      {0, "", true, true, "5", 2026, 2022, 2026},       {0, "", true, true, "x", 2026, 2026, 2026},
      {0, "W49", false, false, "", 2049, 2049, 2049},   {0, "W50", false, false, "", 1950, 1950, 1950},
      {0, "WXX", true, false, "", 2026, 2023, 2026},    {0, "S", false, false, "", 2026, 2026, 2026},
      {2024, "W49", true, false, "", 2024, 2021, 2024},
  };
  for (const Case& c : cases) {
    // 2026 stands for the server's year; in the last case the chosen year 2024 wins over both it
    // and W49.
    const int year = ParcelReportYear(c.taxYear, 2026, c.period);
    EXPECT_EQ(year, c.year) << c.period;
    EXPECT_EQ(ParcelSummaryYears(year, c.multi, c.asked, c.number), std::make_pair(c.first, c.last))
        << c.period << " " << c.multi << " " << c.number;
  }
  // The tax year goes together with its comma, whether it stands first or last and with or without
  // a blank after the comma. The result comes back in lower case.
  EXPECT_EQ(OrderWithoutTaxYear("TaxYear, ParcelNbr"), "parcelnbr");
  EXPECT_EQ(OrderWithoutTaxYear("ParcelNbr,TaxYear"), "parcelnbr");
  EXPECT_EQ(OrderWithoutTaxYear("ParcelNbr, TaxYear"), "parcelnbr");
}

// The count runs over the listing with "X" and the 45 inputs; the main query
// with the eight more, "Y" when the order names the zip code; mailing labels
// sort by name within the parcel and bind the label choices.
TEST_F(ParcelDataReportTest, TheCountAndTheMainQueryTakeTheirOwnParameters) {
  TVNSQVRptParcelTbillExec report(TemplateFile());
  report.DefaultsGiven = true;
  report.ServerYear = 2026;
  report.MailingLabelMode = true;
  report.OrderBy1 = "MailingZipCode";
  Prepare(report, TStringList{"Category_Always=OWNER", "Category_IfDiff=TBILL", "StartingColumn=14", "SKIPDUPS=True",
                              "SKIPBLANKADDR=FALSE"});
  EXPECT_EQ(report.qrySQL().ParamCount(), 53u);
  EXPECT_EQ(report.qrySQL().ParamByName("GetNames_In").AsText(), "Y");
  EXPECT_EQ(report.qrySQL().ParamByName("GetParcelNames_In").AsText(), "Y");
  EXPECT_EQ(report.qrySQL().ParamByName("CategoryList_Always_In").AsText(), "OWNER");
  EXPECT_EQ(report.qrySQL().ParamByName("ColumnToStartAt_In").AsText(), "14");
  EXPECT_EQ(report.qrySQL().ParamByName("filter_printblankaddryn").AsText(), "N");
  // The criteria name no tax year, so the range ends at the server year 2026 and starts three
  // years earlier.
  EXPECT_EQ(report.qrySQL().ParamByName("BeginTaxYear_In").AsText(), "2023");
  EXPECT_EQ(report.qrySQL().ParamByName("EndTaxYear_In").AsText(), "2026");
  EXPECT_TRUE(report.SkipDuplicates);
  EXPECT_FALSE(report.DoTBillSummary || report.DoCodes || report.DoCertificates || report.DoTIFA);
  EXPECT_EQ(report.OrderBy, "MailingZipCode, CategoryOrder, LastName, FirstName, MiddleName");

  // The same report object now serves the count. Its parameter list and GetNames are changed
  // before the statement is rebuilt and bound; otherwise the eight extra parameters and the "Y" of
  // the main query would remain.
  report.SetParameterList(report.CountParameterList);
  report.GetNames = "X";
  report.qrySQL().SetSql(ReportSelectSql("parcelcount", report.CountProcedureName, report.ParameterList, ""));
  report.SetParameters();
  EXPECT_EQ(report.qrySQL().ParamCount(), 45u);
  EXPECT_EQ(report.qrySQL().ParamByName("GetNames_In").AsText(), "X");

  // Without labels the order is the chosen one; the tax-bill history drops
  // the tax year from it and from the values.
  TVNSQVRptParcelTbillExec history(TemplateFile());
  history.DefaultsGiven = true;
  history.RefilterOptions = "&DOTBILLHIST";
  history.OrderBy1 = "TaxYear";
  history.OrderBy2 = "ParcelNbr";
  // The quote after the end year makes "2024'" unreadable as a whole number, so the history SQL
  // keeps :BeginTaxYear for 2022 and has no :EndTaxYear.
  Prepare(history, TStringList{"CBTAXYEAR=2024", "EDTBEGINTAXYEAR=2022", "EDTENDTAXYEAR=2024'"});
  EXPECT_EQ(history.OrderBy, "parcelnbr");
  EXPECT_TRUE(history.qrySQL().ParamByName("Filter_TaxYear").IsNull());
  // A year that is no whole number asks for no bound at all.
  EXPECT_NE(history.TBillHistorySQL().find(":BeginTaxYear"), std::string::npos);
  EXPECT_EQ(history.TBillHistorySQL().find(":EndTaxYear"), std::string::npos);
  // For the bill history the override discards a narrower column choice and selects all columns.
  history.ColumnSelectList = "ParcelNbr";
  history.OverrideColumnSelectList();
  EXPECT_EQ(history.ColumnSelectList, "*");
}

// "&DOALLNAMES": the select list gains the owner, property-address and
// tax-bill names, which the procedure gives for each parcel: label lines,
// the street line (else the post-office box) and the city line.
TEST_F(ParcelDataReportTest, AllNamesSelectsTheOwnerAddressAndTaxBillNames) {
  // The contacts differ in what they can fill: 9101 has a street, 9102 has a post-office box and
  // no street, and 9103 has a name alone. Together they exercise both forms of the address line.
  Commit(
      "insert into QV_CONTACTS (CONTACTID, SORTNAME, LABELLINE1, LABELLINE2, STREETNUMBER, STREETNAME, CITY, STATE,"
      " ZIPCODE) values (9101, 'PROPERTY', 'PROPERTY', '200 MAIN', '200', 'MAIN', 'ALPHA', 'MI', '49001')");
  Commit(
      "insert into QV_CONTACTS (CONTACTID, SORTNAME, LABELLINE1, LABELLINE2, POBOX, CITY, STATE, ZIPCODE)"
      " values (9102, 'BANK ESCROW', 'BANK ESCROW', 'PO BOX 12', '12', 'BETA', 'MI', '49002')");
  Commit("insert into QV_CONTACTS (CONTACTID, SORTNAME, LABELLINE1) values (9103, 'LATER BANK', 'LATER BANK')");
  // Parcel 12-345-2 gets two TBILL contacts, and the last link is marked as additional. The
  // expected row names BANK ESCROW, so the additional contact must not take the place of the main
  // one.
  for (const char* link : {"'ADDR', 9101, 'N'", "'TBILL', 9102, 'N'", "'TBILL', 9103, 'Y'"})
    Commit(std::string("insert into PARCELCONTACTS (RECORDID, PARCELNBR, CATEGORYCODE, CONTACTID, ISADDITIONALYN,"
                       " ISFROMCATEGORYCODE) values (0, '12-345-2', ") +
           link + ", '')");

  TVNSQVRptParcelTbillExec report(TemplateFile());
  report.DefaultsGiven = true;
  report.RefilterOptions = "&DOALLNAMES";
  const TStringList criteria{"EDTBEGINPARCELNBR=12-345-1", "EDTENDPARCELNBR=12-345-2", "CBTAXYEAR=2024",
                             "FILTER_GETMBOR=Y"};
  const TTaxReportFilterOptions options;
  // These steps follow Prepare by hand because the select list has to be widened between assigning
  // the criteria and building the statement; Prepare itself selects "*".
  report.TVNSQVRptCommonExec1::AssignUnitProperties(criteria, options);
  report.AssignUnitProperties(criteria);
  report.ColumnSelectList = "ParcelNbr, OWNERCITY";
  report.OverrideColumnSelectList();
  for (const char* name : {"OwnerSortName", "OwnerLabelLine4", "OwnerZipCode", "AddrAddress1", "AddrCitySTZip",
                           "TBillSortName", "TBillZipCode"})
    EXPECT_NE(report.ColumnSelectList.find(name), std::string::npos) << name << " in " << report.ColumnSelectList;
  // The order is fixed because the rows are compared as a list.
  report.qrySQL().SetSql(ReportSelectSql(report.ColumnSelectList, report.ProcedureName, report.ParameterList, "") +
                         " order by ParcelNbr");
  report.SetParameters();

  db::Transaction transaction(Db());
  const auto query = report.qrySQL().Open(Db(), transaction);
  std::vector<std::string> rows;
  for (query->Execute(); !query->Eof(); query->Next()) {
    std::string row;
    for (const char* name : {"ParcelNbr", "OwnerLabelLine2", "AddrLabelLine1", "AddrAddress1", "AddrCitySTZip",
                             "TBillLabelLine1", "TBillAddress1", "TBillCity", "TBillState", "TBillZipCode"})
      row += (row.empty() ? "" : "|") + query->FieldByName(name).AsString();
    rows.push_back(row);
  }
  // The query is closed before the transaction it reads in is committed.
  query->Close();
  transaction.Commit();
  // Parcel 12-345-1 has no property-address or tax-bill contact; it still gives a row, with those
  // eight fields blank. For 12-345-2 the tax-bill address falls back to "PO BOX 12", and the
  // address contact's city line is joined as "ALPHA MI 49001".
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "12-345-1|5 NEW ST||||||||",
                      "12-345-2|100 MAIN ST|PROPERTY|200 MAIN|ALPHA MI 49001|BANK ESCROW|PO BOX 12|BETA|MI|49002"}));
}

// "&ASKISFORSPLITS": a Yes sets the split-parcel defaults; No, or no
// question asked, leaves the dialog's own.
TEST_F(ParcelDataReportTest, AYesForASplitParcelSetsTheSplitDefaults) {
  TVNSQVRptParcelTbillExec report(TemplateFile());
  for (const auto& [words, yes, split] :
       {std::tuple{"&ASKISFORSPLITS", true, true}, std::tuple{"&ASKISFORSPLITS", false, false},
        std::tuple{"&DOTBILLHIST", true, false}}) {
    SCOPED_TRACE(std::string(words) + (yes ? " yes" : " no"));
    int asked = 0;
    // The callback counts its calls and then returns the answer, as the comma expression yields
    // its last value. The count tells a "No" apart from a question that was not put: both leave
    // split false, but asked is 1 in the second case and 0 in the third.
    ReportFilterDialogs().AskIsForSplits = [&asked, yes = yes] { return ++asked, yes; };
    report.RefilterOptions = words;
    // Fresh options for each case keep the split defaults set by the first "Yes" from leaking into
    // the next.
    TTaxReportFilterOptions options;
    report.AssignReportProperties(options);
    EXPECT_EQ(asked, std::string(words) == "&ASKISFORSPLITS" ? 1 : 0);
    EXPECT_EQ(options.NoYearDefault, split);
    EXPECT_EQ(options.DefaultSplitDates, split);
    EXPECT_EQ(options.DefaultPrintZeroChecked, split);
    EXPECT_EQ(options.ExcludeRetiredClasses, !split);
  }
  // The callback outlives the loop in the shared dialog hooks and refers to a local counter that
  // is gone by now, so it must be removed before other code can call it.
  ReportFilterDialogs().AskIsForSplits = nullptr;
}

// The procedures behind the parcel data form: the parcel's row, its codes,
// its bills of the years asked for with their totals, its names over time;
// in label mode a row per name, the same label block of one parcel once.
TEST_F(ParcelDataReportTest, TheParcelDataProceduresGiveTheParcelsCodesBillsAndNames) {
  // Eight more inputs follow the 45, which makes the 53 that the main query binds.
  const std::string extra = ", null, null, null, 'N', 0, 'N', null, null";
  EXPECT_EQ(
      Rows("select PARCELNBR, TAXABLE, ASSESSED from QV_RPT_PARCELDATA_EXEC(" + ParcelArgs("'12-345-2'") + extra + ")"),
      (std::vector<std::string>{"12-345-2|83217|100000"}));
  EXPECT_EQ(Rows("select CODETYPE, CODE, MULTIPLIER from QV_RPT_CODES_UNION_EXEC('12-345-2')"),
            (std::vector<std::string>{"District|01|1", "District|02|1.5"}));
  // The three amounts belong together: 1411.95 levied less 485.58 paid leaves 926.37 due. The
  // years asked for reach back to 2021, but the parcel has a bill for 2024 alone.
  EXPECT_EQ(Rows("select TAXPERIOD, TAXYEAR, LEVY_CURRENT, PAID_CURRENT, DUE_CURRENT"
                 " from QV_RPT_PARCEL_TAXSUM_EXEC('12-345-2', 'y', 2021, 2024)"),
            (std::vector<std::string>{"W24|2024|1411.95|485.58|926.37"}));
  EXPECT_EQ(Rows("select count(*) from QV_RPT_PARCEL_TAXSUM_EXEC('12-345-2', 'y', 2025, 2026)"),
            (std::vector<std::string>{"0"}));
  // The change of owner on 2024-05-01 closes one row and opens the next on the same day. An open
  // end comes back as an empty field, and the row without an end date is the current one.
  EXPECT_EQ(Rows("select CATEGORYCODE, LABELLINE1, cast(DATEFROM as date), cast(DATETO as date), CURRENTYN"
                 " from JX_RPT_PARCELCONTACTHISTORY(null, '12-345-1', '12-345-1', null, null, null, null, null, null,"
                 " null, null, null, null, null, null, null, null, null, null, null)"),
            (std::vector<std::string>{"OWNER|OWNER 1||2024-05-01|N", "OWNER|NEW OWNER|2024-05-01||Y"}));
  // Activity dates keep the parcels whose names changed within them.
  EXPECT_EQ(Rows("select distinct PARCELNBR from JX_RPT_PARCELCONTACTHISTORY(null, null, null, null, null, null, null,"
                 " null, null, null, null, null, null, null, null, 'OWNER', null, null, '2024-04-01', '2024-05-31')"),
            (std::vector<std::string>{"12-345-1"}));

  // With no parcel range the procedure covers all the parcels, so one call shows how label mode
  // treats several owners.
  const std::string all = "'N', null, null";
  std::string args = all;
  for (int i = 3; i < 45; ++i) args += i == 24 ? ", 2024" : i == 25 ? ", 'Y'" : ", null";
  // Parcels 12-345-2 and 12-345-3 share the OWNER 2 block and both remain, since the procedure
  // drops repeats within a parcel. Dropping them across parcels is left to the report's SKIPDUPS
  // choice.
  EXPECT_EQ(Rows("select PARCELNBR, MAILINGADDRESS1, MAILINGADDRESS2 from QV_RPT_PARCELDATA_EXEC(" + args +
                 ", 'N', 'OWNER', null, 'Y', 0, 'N', null, null) order by PARCELNBR"),
            (std::vector<std::string>{"12-345-1|NEW OWNER|5 NEW ST", "12-345-2|OWNER 2|100 MAIN ST",
                                      "12-345-3|OWNER 2|100 MAIN ST", "12-345-4|OWNER 4|7 ELM ST"}));
}

// The notes of the parcels by their words, alert and secured flags; a
// secured note only for a user holding the right to view it.
TEST_F(ParcelDataReportTest, TheNotesProcedureChoosesNotesByWordsAndFlags) {
  // This note differs from the fixture's "Lien filed" in being secured, having no alert and coming
  // from WG, so a case that matches it alone shows whether the procedure withholds it.
  Commit(
      "insert into PARCELNOTES (RECORDID, PARCELNBR, NOTECATEGORY, CREATEDATE, CREATEUSER, LASTEDITDATE,"
      " LASTEDITUSER, ISSECUREYN, TEXT, AUTOEXPIREDATE, ALERT, SOURCEAPP) values (2, '12-345-2', 'GENERAL',"
      " '2024-06-04', 'ANNE', '2024-06-04', 'ANNE', 'Y', 'Lien tax sale pending', '1899-12-30', 'N', 'WG')");
  auto notes = [this](const std::string& noteArgs) {
    std::string args = "'N', null, null";
    for (int i = 3; i < 45; ++i) args += i == 24 ? ", 2024" : ", null";
    return Rows("select PARCELNBR, cast(NOTETEXT as varchar(100)) from JX_RPT_PARCELNOTES_EXEC(" + args + ", " +
                noteArgs + ") order by PARCELNBR");
  };
  // The words sit in slots divided by "&", and empty slots are ignored. With 'N', 'Y' all words
  // must occur in one note, so "lien&sale" finds nothing while the secured note is withheld; with
  // 'Y', null one word is enough, so "filed" matches although "pending" does not. The alert 'N'
  // and source 'WG' cases are empty for the same reason: the secured note alone fits them.
  struct Case {
    const char* args;
    std::vector<std::string> rows;
  } cases[] = {
      {"null, null, 'N', 'Y', 'lien&&&', null, null, null", {"12-345-1|Lien filed"}},
      {"null, null, 'Y', null, 'filed&&pending&', null, null, null", {"12-345-1|Lien filed"}},
      {"null, null, 'N', 'Y', 'lien&sale&&', null, null, null", {}},
      {"null, null, 'N', 'Y', '&&&', 'Y', null, null", {"12-345-1|Lien filed"}},
      {"null, null, 'N', 'Y', '&&&', 'N', null, null", {}},
      {"null, 'clerk', 'N', 'Y', '', null, null, 'JX&RZ'", {"12-345-1|Lien filed"}},
      {"null, null, 'N', 'Y', '', null, null, 'WG'", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(notes(c.args), c.rows) << c.args;
  // The right reaches the user through a group, so the group, its right, the user and the
  // membership are all needed. The code is the database login in upper case, and that user may
  // already have a row, hence the update or insert.
  Commit("insert into SY_ATH_GROUPS (GROUP_CODE) values ('NOTES')");
  Commit("insert into SY_ATH_GROUPS_RIGHTS (GROUP_CODE, RIGHT_CODE) values ('NOTES', 'QV_View_Secured_Notes')");
  Commit("update or insert into SY_ATH_USERS (USER_CODE) values (upper(current_user)) matching (USER_CODE)");
  Commit("insert into SY_ATH_GROUPS_USERS (GROUP_CODE, USER_CODE) values ('NOTES', upper(current_user))");
  // The same login now sees the secured note, and the 'Y' in the seventh place restricts the
  // result to secured notes, so "Lien filed" drops out.
  EXPECT_EQ(notes("null, null, 'N', 'Y', '', null, 'Y', null"),
            (std::vector<std::string>{"12-345-2|Lien tax sale pending"}));
}

// The notes report's captions from the notes page.
TEST_F(ParcelDataReportTest, TheNotesCaptionsDescribeTheNotesPage) {
  TVNSQVRptParcelNotesExec report(TemplateFile());
  struct Case {
    std::vector<std::string> lines;
    const char* contents;
    const char* alert;
  } cases[] = {
      {{"NOTES_IN=lien&tax&&", "RBMATCHALL=TRUE", "ALERTYN_IN=Y"}, "All - lien,tax", "Yes"},
      {{"NOTES_IN=lien&&tax&", "RBMATCHANY=TRUE", "ALERTYN_IN=N"}, "Any - lien,tax", "No"},
      {{"NOTES_IN=&&&", "RBMATCHALL=True"}, "", ""},
  };
  // One report object goes through all the cases, so each Prepare must replace the earlier values.
  // The last case would otherwise keep "Any - lien,tax" and "No" from the one before it. The
  // captions join the filled slots with a comma wherever the empty ones stand.
  for (const Case& c : cases) {
    TStringList criteria;
    for (const std::string& line : c.lines) criteria.Add(line);
    Prepare(report, criteria);
    EXPECT_EQ(report.GetNoteContents(), c.contents) << c.lines[0];
    EXPECT_EQ(report.GetAlert(), c.alert) << c.lines[0];
    // The third case has no ALERTYN_IN line and expects an empty parameter; the other two expect
    // the first letter of their caption.
    EXPECT_EQ(report.qrySQL().ParamByName("AlertYN_In").AsText(),
              c.lines.size() > 2 ? c.alert[0] == 'Y' ? "Y" : "N" : "");
    EXPECT_EQ(report.qrySQL().ParamByName("GetNames_In").AsText(), "N");
  }
  // GETNAMES among the words turns the parameter from "N" to "Y". The categories arrive as quoted
  // SQL literals, and the caption shows them without the quotes.
  report.RefilterOptions = "&SHOWNOTESTAB&GETNAMES";
  Prepare(report, TStringList{"NOTECATEGORIES_IN='GENERAL','LIEN'"});
  EXPECT_EQ(report.qrySQL().ParamByName("GetNames_In").AsText(), "Y");
  EXPECT_EQ(report.GetNoteCategories(), "GENERAL,LIEN");
}

// The contact history never filters by the tax year and passes the names
// as typed.
TEST_F(ParcelDataReportTest, TheContactHistoryTakesNoTaxYearAndNamesAsTyped) {
  TVNSQVRptParcelContactHistoryExec report(TemplateFile());
  // The criteria carry a tax year on purpose of the checks below: it must reach neither the
  // parameter nor the caption, while the names keep their mixed case.
  Prepare(report,
          TStringList{"CBTAXYEAR=2024", "EDTBEGINOWNERNAME=Smith", "EDTENDOWNERNAME=Taylor", "Category_Always=OWNER"});
  EXPECT_EQ(report.qrySQL().ParamCount(), 20u);
  EXPECT_TRUE(report.qrySQL().ParamByName("Filter_TaxYear").IsNull());
  EXPECT_EQ(report.qrySQL().ParamByName("BeginOwnerName_In").AsText(), "Smith");
  EXPECT_EQ(report.qrySQL().ParamByName("EndOwnerName_In").AsText(), "Taylor");
  EXPECT_EQ(report.qrySQL().ParamByName("categorylist_always_in").AsText(), "OWNER");
  EXPECT_EQ(report.GetTaxYear(), "");

  // The dialog it asks for: the Name Category page and its own sort items.
  TTaxReportFilterOptions options;
  report.SetFilterOptions(options);
  EXPECT_TRUE(options.ShowNameCategoryTab);
  EXPECT_TRUE(options.HideTaxYear && options.HideTaxPeriod && options.HideRowColumnPos);
  EXPECT_EQ(options.SortItems.Text(),
            TStringList({"Parcel Number=parcelnbr", "Name=labelline1", "Zip Code=zipcode"}).Text());
  EXPECT_EQ(options.NameCategoryList, "OWNER&TBILL");
}

// The parcel screen's Print: the parcel data form of 12-345-2 with its
// districts, TIFA and the W24 bill.
TEST_F(ParcelDataReportTest, TheParcelScreensPrintPrintsTheParcelDataForm) {
  // The print entries get their report runner as a function, so the test passes one that forwards
  // to the real viewer and its output lands in the capture like that of the other prints.
  TFormPrintEntries entries(
      [](const std::string& file, const std::string& mode, TStringList& criteria, bool printToPrinter, bool noDialog,
         const TStringList* keyList) {
        EditViewExistingReport(file, mode, &criteria, printToPrinter, noDialog, keyList);
      },
      User);
  // The date is fixed around the print so that anything drawn from the current day stays the same
  // between runs and the page can match the reviewed one.
  Store().SetTestDate(EncodeDate(2026, 3, 2));
  entries.PrintParcelFormForParcelNbr("12-345-2");
  Store().SetTestDate(0);
  ExpectPagesAsReviewed("parcel_data_12_345_2", 1);
  const std::string text = PdfPages(Capture->Files.back()).at(0);
  // The amounts are those of the W24 row that the tax summary procedure gives for this parcel, now
  // in the form's currency format.
  for (const char* figure : {"12-345-2", "District 01", "District 02", "T1", "$1,411.95", "$485.58", "$926.37"})
    EXPECT_NE(text.find(figure), std::string::npos) << figure << "\n" << text;
}

// Mailing labels from label 14, the second OWNER 2 block left out.
TEST_F(ParcelDataReportTest, TheMailingLabelsStartAtTheLabelAskedAndSkipDuplicates) {
  InstallReportFunctions();  // as QV's start-up does
  // Owner blocks exist for four parcels, and 12-345-3 repeats the block of 12-345-2. With SKIPDUPS
  // the later one is left out, so its parcel number must be absent while OWNER 2 still appears
  // once through 12-345-2.
  const std::string text =
      Print("pcldata/PrclLabels.rtm",
            {"CBTAXYEAR=2024", "FILTER_GETMBOR=Y", "Category_Always=OWNER", "StartingColumn=14", "SKIPDUPS=TRUE"});
  ExpectPagesAsReviewed("parcel_labels", 1);
  EXPECT_EQ(text.find("12-345-3"), std::string::npos) << text;
  for (const char* line : {"NEW OWNER", "OWNER 2", "OWNER 4", "7 ELM ST"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

// The notes with the word "lien" and the contact history of 12-345-1.
TEST_F(ParcelDataReportTest, TheNotesAndContactHistoryTemplatesPrint) {
  std::string text = Print("pclstats/ParcelNotes.rtm", {"CBTAXYEAR=2024", "NOTES_IN=lien&&&", "RBMATCHANY=TRUE"});
  ExpectPagesAsReviewed("parcel_notes", 1);
  EXPECT_NE(text.find("Lien filed"), std::string::npos) << text;
  // The contact history is printed with the storage unit running. Its database is pointed at the
  // test database before it is opened, and it is closed again before the unit ends.
  StartStorageUnit();
  db::testing::UseTestDatabase(Storage()->Database(), DatabasePath());
  Storage()->Open();
  text = Print("pclstats/ContactHist.rtm", {"EDTBEGINPARCELNBR=12-345-1", "EDTENDPARCELNBR=12-345-1"});
  Storage()->Close();
  EndStorageUnit();
  ExpectPagesAsReviewed("parcel_contact_history", 1);
  // The date is the day on which OWNER 1 ends and NEW OWNER begins, so the page must show both
  // sides of the change.
  for (const char* name : {"OWNER 1", "NEW OWNER", "05/01/2024"})
    EXPECT_NE(text.find(name), std::string::npos) << name << "\n" << text;
}

}  // namespace
