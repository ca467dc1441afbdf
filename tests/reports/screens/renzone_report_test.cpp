/*
 * Tests the renaissance zone report from its smallest part up to the printed page. The choice made
 * in the zone dialog (zones, active, inactive) becomes SQL conditions, which are added to the
 * parcel condition; the procedure QV_RPT_RENZONE_EXEC takes that condition with the tax year and
 * returns the parcels with their shares. The tests check the condition text, the procedure, the
 * report's parameters, the dialog and finally the PDF. The fixture puts the real dialog into the
 * shared ZoneDialog hook for the length of each test.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>

#include <sstream>
#include <string>
#include <vector>

#include "ground/values/string_list.h"
#include "reportframework/rules/report_dispatch.h"
#include "reportframework/rules/report_filter_options.h"
#include "reports/rules/criteria/renzone_criteria.h"
#include "reports/rules/parcels/qv_rpt_renzone_exec.h"
#include "reports/screens/vns_select_renzone_form.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/reports/rules/bound_parameters.h"
#include "support/reports/rules/parcel_report_fixture.h"
#include "support/reports/rules/parcel_rows.h"
#include "ui/controls/read_only_buttons.h"
#include "ui/widgets/latin1_text.h"

namespace {

// The renaissance zone listing over the parcel fixture with zone RZ1 on
// 12-345-3 (2020 to 2026) and the non-zone exemption XN1 on 12-345-1.
class RenZoneReportTest : public ParcelReportTest {
 protected:
  void SetUp() override {
    ParcelReportTest::SetUp();
    for (const std::string& statement : RenaissanceZoneFixtureSql()) Commit(statement);
    for (const std::string& statement : NonZoneExemptionFixtureSql()) Commit(statement);
    // ZoneDialog returns a reference to a function that outlives the test, so the old one is kept
    // and TearDown puts it back; otherwise later tests in the same program would get this dialog.
    previous_ = renzone::ZoneDialog();
    renzone::ZoneDialog() = ShowRenZoneForm;
  }
  void TearDown() override {
    renzone::ZoneDialog() = previous_;
    ParcelReportTest::TearDown();
  }
  // The rows as "parcel:zone:share:taxable:exempt:outside".
  std::string Zoned(const std::string& condition, int year) {
    std::string literal;
    // The condition travels as a text literal inside the query, so its quotes are doubled: ('020')
    // is sent as (''020'').
    for (char c : condition) literal += c == '\'' ? std::string("''") : std::string(1, c);
    // The rows are joined into one string. No rows give "", while "?" means that the lookup itself
    // returned no value, so the two cannot be confused.
    return Lookup(
               "select coalesce(list(PARCELNBR || ':' || LEVYXCODE || ':' || EXEMPTPERCENT || ':' || TAXABLE || ':'"
               " || EXEMPTVALUE || ':' || OUTSIDEZONE), '') from QV_RPT_RENZONE_EXEC('n', '" +
               literal + "', " + std::to_string(year) + ")")
        .value_or("?");
  }

 private:
  std::function<bool(const std::string&, renzone::TZoneChoice&)> previous_;
};

// Each choice of the zone dialog adds its condition after the dialog's.
TEST(RenZoneConditions, TheZoneDialogsChoicesBecomeConditions) {
  // ZoneList makes the quoted form for SQL and ZoneListText turns it back into plain text for
  // people to read.
  const std::string ab = renzone::ZoneList({"A", "B"});
  EXPECT_EQ(ab, "'A','B'");
  EXPECT_EQ(renzone::ZoneListText(ab), "A,B");
  // Active keeps a zone when the year lies from StartTaxYear to LevyXVar, both included; inactive
  // is the exact opposite. Ticking both or neither therefore adds nothing. The inactive test is an
  // "or" and needs its brackets, or it would break away from the tax unit condition in front of
  // it.
  struct Case {
    std::string condition;
    std::string zones;
    bool active;
    bool inactive;
    int year;
    const char* expected;
  } cases[] = {
      {"", ab, true, false, 2007, " LevyXCode in ('A','B')  and 2007 >= StartTaxYear and 2007 <= LevyXVar "},
      {"(taxunit in ('010'))", "", false, true, 2024,
       "(taxunit in ('010')) and (2024 < StartTaxYear or 2024 > LevyXVar )"},
      {"(taxunit in ('010'))", "", true, true, 2024, "(taxunit in ('010'))"},
      {"", "", false, false, 2024, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(renzone::WithZoneConditions(c.condition, renzone::ZoneConditions(c.zones, c.active, c.inactive, c.year)),
              c.expected)
        << c.expected;
  // A code is a literal of its column: a quote is doubled, never ends the text.
  EXPECT_EQ(renzone::ZoneList({"R'Z) or 1=1 --"}), "'R''Z) '");
}

// The zone's share falls in its last three years; a year outside the
// exemption's years shares nothing; the year's certified values are read.
TEST_F(RenZoneReportTest, TheProcedureGivesTheZonesShareOfTheYear) {
  const std::string active = renzone::ZoneConditions(renzone::ZoneList({"RZ1"}), true, false, 2024);
  // Worked through: 75 percent of the taxable 50,000 is 37,500 exempt, which leaves 12,500 outside
  // the zone.
  EXPECT_EQ(Zoned(active, 2024), "12-345-3:RZ1:75:50000:37500:12500");
  // The zone runs from 2020 to 2026, so it is not inactive in 2024 and no row is left.
  EXPECT_EQ(Zoned(renzone::ZoneConditions("", false, true, 2024), 2024), "");
  struct Case {
    int year;
    // The share loses 25 points a year up to the last year, 2026: 100 in 2023, 75 in 2024, 50 in
    // 2025, 25 in 2026. With no condition given, 2019 and 2027 still return the parcel's row, with
    // a share of 0.
    const char* share;
  } cases[] = {{2019, "0"}, {2023, "100"}, {2024, "75"}, {2025, "50"}, {2026, "25"}, {2027, "0"}};
  for (const Case& c : cases)
    EXPECT_EQ(Lookup("select EXEMPTPERCENT from QV_RPT_RENZONE_EXEC('n', '', " + std::to_string(c.year) + ")"), c.share)
        << c.year;
  // Only zones: the other levy exemption is no row; the dialog's condition
  // keeps its parcels.
  EXPECT_EQ(Lookup("select count(*) from QV_RPT_RENZONE_EXEC('n', '', 2024)"), "1");
  // The zone's parcel is not in unit 020, so the dialog's own condition removes the only row.
  EXPECT_EQ(Zoned(" (taxunit in ( '020')) ", 2024), "");
}

// The report binds its three parameters and describes the zone choice.
TEST_F(RenZoneReportTest, TheReportTakesTheDialogsAndDescribesThem) {
  const std::string file = Program->Write("REPORTS/t.rtm", "object R: Report\nend\n");
  TVNSQVRptRenZoneExec report(file);
  // The criteria are set before AssignProperties, which reads them. The blanks around V01 are
  // there on purpose: the published text must come out trimmed.
  report.RunCriteria = TStringList{"CBTAXYEAR=2024",           "CKBTOPRINTER=True", "Filter_DistrictsList=01",
                                   "Filter_Districts_AnyYN=Y", "Filter_Village=",   "Filter_VillageList= V01 "};
  TTaxReportFilterOptions options;
  options.SearchCriteria.TaxUnits = "'010'";
  report.AssignProperties(options);
  EXPECT_EQ(report.TaxYear, 2024);
  EXPECT_FALSE(report.PrintToPrinter) << "\"True\" is not \"TRUE\"";
  EXPECT_EQ(report.Condition, "taxunit in ( '010')");
  // The zone choice is set directly, in the quoted form the dialog would deliver, and before the
  // parameters are bound.
  report.ZoneList = renzone::ZoneList({"RZ1"});
  report.Active = true;
  report.Inactive = false;
  BindParameters(report);
  // The same 'n' that the direct calls above pass as the procedure's first argument.
  EXPECT_EQ(report.qrySQL().ParamByName("CountOnlyYn").AsText(), "n");
  EXPECT_EQ(report.qrySQL().ParamByName("TaxYear_In").AsText(), "2024");
  // What is published is meant for reading: the zone list loses its quotes, and a flag that is off
  // gives a blank, not "No".
  TStringList published;
  for (const auto& [name, value] : report.PublishedProperties()) published.Add(name + "=" + value);
  EXPECT_EQ(published.Values("RenZones"), "RZ1");
  EXPECT_EQ(published.Values("Active"), "Yes");
  EXPECT_EQ(published.Values("InActive"), "");
  EXPECT_EQ(published.Values("Districts"), "Any - 01");
  EXPECT_EQ(published.Values("Villages"), "V01");
}

// The zone dialog: the year in its captions, "All RenZones" and a chosen
// zone exclude each other, the zones are those of method RENZN.
TEST_F(RenZoneReportTest, TheZoneDialogOffersTheZonesOfTheYear) {
  TVNSSelectRenzoneForm dialog;
  dialog.LoadData("0");
  EXPECT_EQ(ToLatin1(dialog.ckbActive->text()), "Active for 0");
  EXPECT_EQ(ToLatin1(dialog.ckbInactive->text()), "Inactive for 0");
  // A dialog can be loaded again for another year; the list then holds RZ1 just once, and the
  // exemption XN1 is not offered.
  dialog.LoadData("2024");
  ASSERT_EQ(dialog.lbItems->count(), 1);
  EXPECT_EQ(ToLatin1(dialog.lbItems->item(0)->text()), "RZ1");
  dialog.show();
  QApplication::processEvents();
  // Choosing a zone has to untick "All RenZones" by itself; the test never touches that box before
  // checking it.
  dialog.lbItems->item(0)->setSelected(true);
  EXPECT_FALSE(dialog.ckbAll->isChecked());
  dialog.ckbInactive->setChecked(false);
  SaveScreenshot(&dialog, "renzone_dialog");
  renzone::TZoneChoice choice;
  dialog.SaveFilterInformation(choice);
  EXPECT_EQ(choice.ZoneList, "'RZ1'");
  // Active was not touched, so it is ticked from the start and only Inactive had to be cleared.
  EXPECT_TRUE(choice.Active);
  EXPECT_FALSE(choice.Inactive);
  // A real click, so that the box's click handling runs too; it must clear the chosen zone.
  dialog.ckbAll->click();
  EXPECT_TRUE(dialog.lbItems->selectedItems().isEmpty());
}

// The template for 2024: RZ1 active only gives 12-345-3 with its share and
// the filter lines; inactive only gives no row.
TEST_F(RenZoneReportTest, TheRenaissanceZoneTemplatePrintsTheZonesParcels) {
  // Registered before the report is started, because the dialog is modal and the call below would
  // wait for it to close.
  OnNextModalOf<TVNSSelectRenzoneForm>([](TVNSSelectRenzoneForm* dialog) {
    dialog->lbItems->item(0)->setSelected(true);
    dialog->ckbInactive->setChecked(false);
    dialog->btnOK->click();
  });
  TStringList criteria{"CBTAXYEAR=2024"};
  EditViewExistingReport(Report("standard/parcels/pclstats/RenZone.rtm"), "VIEW", &criteria, true, true, nullptr);
  // The last file is read next, so an empty capture must end the test here.
  ASSERT_FALSE(Capture->Files.empty());
  const std::string text = PdfPages(Capture->Files.back()).at(0);
  ExpectPagesAsReviewed("renzone", 1);
  for (const char* figure :
       {"12-345-3", "RZ1", "2020", "2026", "75 %", "50,000", "37,500", "12,500", "RenZones", "Active"})
    EXPECT_NE(text.find(figure), std::string::npos) << figure << "\n" << text;
  // The captured files add up over both runs, so the second run is measured against this count.
  const size_t printed = Capture->Files.size();
  OnNextModalOf<TVNSSelectRenzoneForm>([](TVNSSelectRenzoneForm* dialog) {
    // Only Inactive stays ticked. 2024 lies within the zone's years 2020 to 2026, so the report
    // finds no row.
    dialog->ckbActive->setChecked(false);
    dialog->btnOK->click();
  });
  // Filled afresh, as the first run was given a pointer to this list and could have changed it.
  criteria = TStringList{"CBTAXYEAR=2024"};
  Dialogs.QueueMessageAnswer(mrOk);  // no records
  EditViewExistingReport(Report("standard/parcels/pclstats/RenZone.rtm"), "VIEW", &criteria, true, true, nullptr);
  EXPECT_EQ(Capture->Files.size(), printed) << "no row, nothing printed";
}

// Two zones: each zone's foot counts its own parcels, the totals both.
TEST_F(RenZoneReportTest, EachZonesFootCountsItsOwnParcels) {
  // The method RENZN is what makes the dialog offer RZ2 next to RZ1.
  Commit(
      "insert into LEVYXCODES (LEVYXCODE, LEVYXNAME, LEVYXVARDEFAULT, LEVYXVARTYPE, COMMENTS, DEFAULTSTARTTAXYEAR,"
      " LEVYXMETHOD) values ('RZ2', 'Mill zone', 2026, 'I', '', 2020, 'RENZN')");
  // The years 2020 to 2026 make this zone active in 2024 as well, so it passes the same condition
  // as RZ1.
  Commit(
      "insert into PARCELLEVYXS (PARCELNBR, LEVYXCODE, LEVYXVAR, LEVYXVARTYPE, STARTTAXYEAR, LASTEDITDATE,"
      " LASTEDITUSER) values ('12-345-2', 'RZ2', 2026, 'I', 2020, '2024-03-01', 'CLERK')");
  OnNextModalOf<TVNSSelectRenzoneForm>([](TVNSSelectRenzoneForm* dialog) {
    for (int i = 0; i < dialog->lbItems->count(); ++i) dialog->lbItems->item(i)->setSelected(true);
    dialog->ckbInactive->setChecked(false);
    dialog->btnOK->click();
  });
  TStringList criteria{"CBTAXYEAR=2024"};
  EditViewExistingReport(Report("standard/parcels/pclstats/RenZone.rtm"), "VIEW", &criteria, true, true, nullptr);
  ASSERT_FALSE(Capture->Files.empty());
  std::istringstream lines(PdfPages(Capture->Files.back()).at(0));
  std::vector<std::string> counts;
  // Only the first two words of a line matter. Both strings are new for each line, so a short or
  // blank line leaves them empty and is passed over.
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string first, count;
    words >> first >> count;
    if (first == "Parcels:" || first == "Totals") counts.push_back(first + " " + count);
  }
  // A foot that did not start again at each zone would show 2 for the second one, so the order 1,
  // 1, 2 proves the reset as well as the total.
  EXPECT_EQ(counts, (std::vector<std::string>{"Parcels: 1", "Parcels: 1", "Totals 2"}));
}

}  // namespace
