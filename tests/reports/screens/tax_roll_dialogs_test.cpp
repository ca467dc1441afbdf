/*
 * Drives three report dialogs as a user would, by clicks, key strokes and selected rows, and
 * compares what their WriteOutput produces with exact expected text or fields. Rows are committed
 * and the default period is set before a dialog is constructed, because its lists and first values
 * come from them. For the levy roll the written criteria are followed further, into the report
 * object and into a second dialog that restores its selection. Messages are counted against a
 * figure taken just before the action, since the recorded list keeps growing within a test. The
 * WHERE text of the certified exemptions is checked on its own, without a dialog.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "ground/values/string_list.h"
#include "reportframework/screens/list_box_filter_top_frame.h"
#include "reportframework/screens/roll_type_frame.h"
#include "reports/rules/criteria/cert_exemptions_criteria.h"
#include "reports/rules/criteria/tax_roll_unit_entries.h"
#include "reports/rules/taxroll/qv_rpt_tax_roll_levy.h"
#include "reports/screens/qv_cert_exemptions_filter_form.h"
#include "reports/screens/qv_tax_roll_general_filter_form.h"
#include "reports/screens/qv_tax_roll_levy_filter_form.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/reports/rules/receipt_report_fixture.h"
#include "support/reports/rules/tax_roll_fixture.h"
#include "taxrules/rules/userdefaults/qv_user_options.h"
#include "ui/controls/key_value_combo.h"
#include "ui/controls/read_only_buttons.h"

namespace {

// The worked example's W24 period with its control row of unit 010; the
// authorities named; the user's default period W24.
class TaxRollDialogsTest : public ReceiptReportTest {
 protected:
  // The base set-up has to run first: the inserts and the user option below build on what it
  // prepares. A test wanting another default period must set it again before it constructs its
  // dialog.
  void SetUp() override {
    ReceiptReportTest::SetUp();
    for (const char* values : {"'CNTY', 'County', 1", "'TWP', 'Township', 2"})
      Commit(std::string("insert into TAXAUTHORITIES (AUTHORITYCODE, DESCRIPTION, UISORTORDER) values (") + values +
             ")");
    TQvUserOptions().SetDefaultTaxPeriod("W24");
  }
  // Rows are zero-based positions in the list, not codes. A row past the end makes item() return
  // null and the call on it would crash, so the rows have to be seeded beforehand. The radio
  // button is clicked first, so the frame is in its "selected" mode when the rows are marked.
  static void Select(TQorListBoxFilterTopFrame* frame, std::initializer_list<int> rows) {
    frame->rbSelected->click();
    for (int row : rows) frame->lbItems->item(row)->setSelected(true);
  }
};

// The levy dialog's lines: "All" writes no list, the chosen authorities come
// quoted; the form type goes with or without its group shown.
TEST_F(TaxRollDialogsTest, TheLevyDialogWritesItsListsAndTheFormType) {
  struct Case {
    bool showFormType;
    bool longForm;
    bool twoAuthorities;
    // The complete criteria in their order, so a missing, extra or moved line fails the case.
    std::vector<std::string> lines;
  } cases[] = {
      {false, false, false, {"CBTAXPERIOD=W24", "SHORTORLONG=SHORT", "CKBTOPRINTER=FALSE"}},
      {true, true, false, {"CBTAXPERIOD=W24", "SHORTORLONG=LONG", "CKBTOPRINTER=FALSE"}},
      {true,
       false,
       true,
       {"CBTAXPERIOD=W24", "FILTER_AUTHORITIES='CNTY','TWP'", "SHORTORLONG=SHORT", "CKBTOPRINTER=FALSE"}},
  };
  for (const Case& c : cases) {
    TQVTaxRollLevyFilterForm dialog;
    dialog.ShowFormType(c.showFormType);
    dialog.show();
    QApplication::processEvents();
    EXPECT_EQ(dialog.cbTaxPeriod->Text(), "W24") << "the user's default period";
    EXPECT_TRUE(dialog.OKButton->isEnabled());
    EXPECT_EQ(dialog.pnlFormType->isVisible(), c.showFormType);
    if (c.longForm) dialog.rbLongForm->click();
    if (c.twoAuthorities) Select(dialog.frameAuthority, {0, 1});
    // The list starts with a line of its own to prove that WriteOutput replaces the content:
    // STALE=1 is in none of the expected lists.
    TStringList criteria{"STALE=1"};
    dialog.WriteOutput(criteria);
    std::vector<std::string> lines;
    for (int i = 0; i < criteria.Count(); ++i) lines.push_back(criteria[i]);
    EXPECT_EQ(lines, c.lines);
    if (c.twoAuthorities) {
      // The written lines are handed to the report unchanged. It keeps the authorities quoted, as
      // 'CNTY','TWP', but publishes them without quotes as CNTY,TWP. The at(1) makes the position
      // of that property part of the check and throws if there are fewer than two.
      TVNSQVRptTaxRollLevy run("none.rtm");
      run.AssignProperties(criteria);
      EXPECT_EQ(run.AuthorityList, "'CNTY','TWP'");
      EXPECT_EQ(run.PublishedProperties().at(1), (std::pair<std::string, std::string>{"Authorities", "CNTY,TWP"}));
      SaveScreenshot(&dialog, "tax_roll_levy_dialog");
      // A fresh dialog that is filled from the criteria alone, with nothing clicked. The criteria
      // hold no line for the calculation methods, so that frame has to stay on its unselected
      // state.
      TQVTaxRollLevyFilterForm restored;
      restored.SetSpecificControlsValues(criteria);
      EXPECT_EQ(restored.frameAuthority->GetSelectedKeyValues(), "'CNTY','TWP'")
          << "a saved filter re-selects its list";
      EXPECT_FALSE(restored.frameCalcMethods->GetDoSelected());
    }
  }
}

TEST_F(TaxRollDialogsTest, WithoutAPeriodTheLevyDialogOffersNothing) {
  // Overrides the W24 from SetUp, and must come before the constructor for the dialog to open
  // without a period.
  TQvUserOptions().SetDefaultTaxPeriod("");
  TQVTaxRollLevyFilterForm dialog;
  EXPECT_EQ(dialog.cbTaxPeriod->Text(), "");
  EXPECT_FALSE(dialog.OKButton->isEnabled());
  EXPECT_FALSE(dialog.frameAuthority->isEnabled());
  EXPECT_FALSE(dialog.pnlFormType->isEnabled());
  // No events are processed between this line and the checks, so the controls have to be enabled
  // within SetText itself. The dialog is never shown here, which does not matter for isEnabled.
  dialog.cbTaxPeriod->SetText("W24");
  EXPECT_TRUE(dialog.OKButton->isEnabled());
  EXPECT_TRUE(dialog.frameVillages->isEnabled());
}

// The period is typed in capitals; one not listed is refused with the
// not-a-valid-record message and emptied.
TEST_F(TaxRollDialogsTest, TheLevyPeriodIsTypedInCapitalsAndAnUnlistedOneRefused) {
  TQVTaxRollLevyFilterForm dialog;
  dialog.show();
  // Keyboard focus takes effect in the active window, and the period is checked when Tab leaves
  // the field, so the dialog is activated and its events are run before typing.
  dialog.activateWindow();
  QApplication::processEvents();
  QLineEdit* edit = dialog.cbTaxPeriod->lineEdit();
  edit->clear();
  edit->setFocus();
  QTest::keyClicks(edit, "w24");
  EXPECT_EQ(dialog.cbTaxPeriod->Text(), "W24");
  // Taken once and used for both halves: the listed period must leave the count as it is, and the
  // unlisted one must then raise it by exactly one.
  const size_t before = Dialogs.Messages().size();
  QTest::keyClick(edit, Qt::Key_Tab);
  EXPECT_EQ(Dialogs.Messages().size(), before) << "a listed period passes";
  edit->setFocus();
  edit->clear();
  QTest::keyClicks(edit, "x9");
  // The message comes up while the Tab key is still being handled, so its answer has to be waiting
  // before the key is sent.
  Dialogs.QueueMessageAnswer(mrOk);
  QTest::keyClick(edit, Qt::Key_Tab);
  // Stops the test on a wrong count, because back() on an empty list would be undefined.
  ASSERT_EQ(Dialogs.Messages().size(), before + 1);
  EXPECT_EQ(Dialogs.Messages().back().Message,
            "This is not a valid record. Please enter a valid record from the drop down.");
  EXPECT_EQ(dialog.cbTaxPeriod->Text(), "");
  EXPECT_FALSE(dialog.OKButton->isEnabled());
}

// The settings dialog's units: a unit without a control row of the period is
// left out, a village gives its village code, and the list stays empty until
// the period is changed.
TEST_F(TaxRollDialogsTest, TheSettingsDialogListsTheUnitsWithAControlRowOfItsPeriod) {
  // Unit 020 gets no control row, so it must be missing from the entries for W24 although it
  // exists as a tax unit.
  Commit("insert into TAXUNITS (TAXUNIT, UNITNAME) values ('020', 'No Control Township')");
  for (const std::string& sql : SampleVillageWithControlRowSql()) Commit(sql);
  EXPECT_EQ(TaxRollUnitEntries("W24"), (std::vector<std::string>{"010   Sample Township", "V01   Sample Village"}));
  EXPECT_EQ(TaxRollUnitEntries("X99"), std::vector<std::string>{});
  EXPECT_EQ(TaxRollUnitEntries("W2'"), std::vector<std::string>{}) << "a typed period is a literal, never SQL";
  // An entry shows code and name in one text, so the code has to be recovered from it: "V01
  // Sample Village" gives V01.
  EXPECT_EQ(TaxRollUnitEntryCode("V01   Sample Village"), "V01");

  TQVTaxRollGeneralFilterForm dialog;
  dialog.show();
  QApplication::processEvents();
  EXPECT_EQ(dialog.cbTaxPeriod->Text(), "W24");
  EXPECT_EQ(dialog.lbTaxUnit->count(), 2) << "the default period's units show from the start";
  EXPECT_TRUE(dialog.btnOK->isEnabled());
  EXPECT_FALSE(dialog.lbTaxUnit->isEnabled()) << "All Units";
  // With all units chosen this dialog still writes FILTER_TAXUNITS with nothing after it, whereas
  // the levy dialog leaves its authorities line out.
  TStringList criteria;
  dialog.WriteOutput(criteria);
  EXPECT_EQ(criteria.Text(), TStringList({"CBTAXPERIOD=W24", "FILTER_TAXUNITS=", "CKBTOPRINTER=FALSE"}).Text());

  // Clearing the index first makes W24 a change of period again. The count must then be 2 and not
  // 4, so a refill may not append to the entries already listed.
  dialog.cbTaxPeriod->setCurrentIndex(-1);
  dialog.cbTaxPeriod->SetText("W24");
  ASSERT_EQ(dialog.lbTaxUnit->count(), 2);
  dialog.rbSelTaxUnit->click();
  EXPECT_TRUE(dialog.lbTaxUnit->isEnabled());
  dialog.lbTaxUnit->item(1)->setSelected(true);
  // The same list is written to again and already holds an empty FILTER_TAXUNITS from the first
  // call, so the new value has to take its place.
  dialog.WriteOutput(criteria);
  EXPECT_EQ(criteria.Values("FILTER_TAXUNITS"), "V01");
  SaveScreenshot(&dialog, "tax_roll_settings_dialog");
  // Row 1 was selected before row 0, yet the result is 010,V01: the codes follow the order of the
  // list, not of the clicks. They are written without quotes, unlike the levy dialog's.
  dialog.lbTaxUnit->item(0)->setSelected(true);
  dialog.WriteOutput(criteria);
  EXPECT_EQ(criteria.Values("FILTER_TAXUNITS"), "010,V01");
  dialog.rbAllTaxUnit->click();
  dialog.WriteOutput(criteria);
  EXPECT_EQ(criteria.Values("FILTER_TAXUNITS"), "") << "All Units unselects every entry";
}

// The WHERE text of the certified exemptions, in its exact order; the keys
// rendered again through their literals whatever a saved filter brought back.
TEST(CertExemptionsCriteria, TheWhereTextHoldsItsConditionsInOrder) {
  struct Case {
    // Zero drops the "TaxYear =" condition of the outer ParcelValues select, but the subquery for
    // the latest AsOfDate is still written, with pv.TaxYear = 0.
    int year;
    // Quoted keys separated by commas, as a dialog writes them; an empty text leaves the whole
    // taxunit condition out.
    const char* units;
    const char* rollTypes;
    // Shares the View_Classes subselect with the roll types. That subselect is left out when there
    // are neither roll types nor this flag, as in the second case.
    bool excludeRetired;
    // Goes in front of taxunit only, as p.taxunit; the Parcels references keep their name. Empty
    // gives the bare column.
    const char* alias;
    const char* where;
  } cases[] = {
      {2024, "'A','B'", "'R'", true, "",
       " taxunit in ( 'A','B')  and  (Parcels.ParcelNbr in (select ParcelNbr from ParcelValues WHERE  TaxYear = "
       "2024 and  (PropertyClass in (select PropertyClass from View_Classes WHERE  taxrollcode in ( 'R')  and  "
       "retiredyn = 'N'))  and  (AsOfDate = (select max(AsOfDate) from ParcelValues pv where pv.TaxYear = 2024 and "
       "pv.Parcelnbr = parcels.parcelnbr) ) )) "},
      {2024, "", "", false, "",
       " (Parcels.ParcelNbr in (select ParcelNbr from ParcelValues WHERE  TaxYear = 2024 and  (AsOfDate = (select "
       "max(AsOfDate) from ParcelValues pv where pv.TaxYear = 2024 and pv.Parcelnbr = parcels.parcelnbr) ) )) "},
      {0, "", "", true, "",
       " (Parcels.ParcelNbr in (select ParcelNbr from ParcelValues WHERE  (PropertyClass in (select PropertyClass "
       "from View_Classes WHERE  retiredyn = 'N'))  and  (AsOfDate = (select max(AsOfDate) from ParcelValues pv "
       "where pv.TaxYear = 0 and pv.Parcelnbr = parcels.parcelnbr) ) )) "},
      // A saved filter's text read key by key: what follows a quoted key is
      // no key, and a key with a quote of its own is doubled in its literal.
      {0, "'010') or (1=1", "IFT' or 'x'='x, 'R''X'", false, "p",
       " p.taxunit in ( '010')  and  (Parcels.ParcelNbr in (select ParcelNbr from ParcelValues WHERE  "
       "(PropertyClass in (select PropertyClass from View_Classes WHERE  taxrollcode in ( 'IFT','R''X') ))  and  "
       "(AsOfDate = (select max(AsOfDate) from ParcelValues pv where pv.TaxYear = 0 and pv.Parcelnbr = "
       "parcels.parcelnbr) ) )) "},
  };
  for (const Case& c : cases) {
    TQVCertExemptionsSearchCriteria criteria;
    criteria.TaxYear = c.year;
    // In the last case '010') or (1=1 comes back as just '010'. For the roll types, the text
    // between IFT and the comma is dropped, and R''X is read as a key with one quote and doubled
    // again on output.
    criteria.TaxUnitList = c.units;
    criteria.RollTypeList = c.rollTypes;
    criteria.ExcludeRetired = c.excludeRetired;
    EXPECT_EQ(criteria.GetWhere(c.alias), c.where) << c.units;
  }
}

// The dialog's output: the first value year, all units and the roll types
// that require a certificate, retired classes left out, by unit and parcel.
TEST_F(TaxRollDialogsTest, TheCertifiedExemptionsDialogFillsItsCriteria) {
  // Works whether or not the fixture already has an IFT row. With the update after it, IFT is left
  // as the one type that requires a certificate, which the list count of 1 relies on.
  Commit(
      "update or insert into TAXROLLTYPES (TAXROLLCODE, DESCRIPTION, CERTIFICATEREQUIRED) values ('IFT', "
      "'Industrial Facilities', 'Y') matching (TAXROLLCODE)");
  Commit("update TAXROLLTYPES set CERTIFICATEREQUIRED = 'N' where TAXROLLCODE <> 'IFT'");
  Commit(
      "insert into ASSESSMENTYEARCONTROL (ASSESSMENTYEAR, TAXUNIT, INITTYPE, LASTUSER, OFFICIALDATE) values "
      "(2024, '010', 'R', 'TEST', '2024-03-01')");
  Commit(
      "insert into PARCELVALUES (PARCELNBR, TAXYEAR, ASOFDATE, EQUALIZATIONFACTOR, CAPPED, ASSESSED, EQUALIZED,"
      " TAXABLE, HOMESTEAD, HOMESTEADPERCENT, CHANGEREASONID, COMMENTS, PROPERTYCLASS, SCHOOLDISTRICT,"
      " DEBTSCHOOLDISTRICT, SWAMPCODE, SWAMPEXEMPTION, ADMINFEEYN, DESCRIBEDACRES, HOMESTEADDATE,"
      " TRANSFERDATEFORCAPPED, TAXEXEMPTIONID, LANDUSECODE) values ('12-345-1', 2024, '2024-03-01', 1, 0,"
      " 700, 700, 700, 0, 0, 0, '', '201', '', '', '', 0, 'Y', 0, '1899-12-30', '1899-12-30', 0, '')");
  TQVCertExemptionsFilterForm dialog;
  dialog.show();
  QApplication::processEvents();
  // An assertion that stops the test, since item(0) is dereferenced further down.
  ASSERT_EQ(dialog.frameRollTypes->frameTaxRollTypes->lbItems->count(), 1) << "only the roll types that need one";
  cert_exemptions::TOutputOptions output;
  // Nothing has been picked yet. Units left at all give an empty list, but the roll types are
  // spelled out as 'IFT', because the dialog offers a restricted set and an empty list would drop
  // the condition. The names for the screen stay empty until a type is picked.
  dialog.WriteOutput(output);
  EXPECT_EQ(output.ValueYear, 2024);
  EXPECT_EQ(output.OrderBy, "taxunit,parcelnbr");
  EXPECT_EQ(output.SearchCriteria.TaxYear, 2024);
  EXPECT_EQ(output.SearchCriteria.RollTypeList, "'IFT'");
  EXPECT_EQ(output.SearchCriteria.TaxUnitList, "");
  EXPECT_TRUE(output.SearchCriteria.ExcludeRetired);
  EXPECT_EQ(output.ScreenLines.Values("ROLLTYPENAMES"), "");
  dialog.frameRollTypes->frameTaxRollTypes->rbSelected->click();
  dialog.frameRollTypes->frameTaxRollTypes->lbItems->item(0)->setSelected(true);
  Select(dialog.frameTaxUnits, {0});
  dialog.ckExcludeRetired->setChecked(false);
  // Index 1 of the second sort turns the order from taxunit,parcelnbr into taxunit,ownersortname;
  // the unit stays in front.
  dialog.SortByIncCombo[1]->setCurrentIndex(1);
  // Writes into the output filled before, so the earlier values have to be overwritten and not
  // added to.
  dialog.WriteOutput(output);
  EXPECT_EQ(output.SearchCriteria.TaxUnitList, "'010'");
  EXPECT_EQ(output.ScreenLines.Values("TAXUNITCODES"), "'010'");
  EXPECT_EQ(output.ScreenLines.Values("ROLLTYPENAMES"), "Industrial Facilities");
  EXPECT_FALSE(output.SearchCriteria.ExcludeRetired);
  EXPECT_EQ(output.OrderBy, "taxunit,ownersortname");
  SaveScreenshot(&dialog, "certified_exemptions_dialog");
}

// A value year typed by the keys and not among the assessment years (2100,
// 1899) is refused at Enter and the dialog stays; 2024 is taken.
TEST_F(TaxRollDialogsTest, TheCertifiedExemptionsDialogTakesOnlyAListedValueYear) {
  Commit(
      "insert into ASSESSMENTYEARCONTROL (ASSESSMENTYEAR, TAXUNIT, INITTYPE, LASTUSER, OFFICIALDATE) values "
      "(2024, '010', 'R', 'TEST', '2024-03-01')");
  const struct {
    const char* typed;
    bool accepted;
  } cases[] = {{"2100", false}, {"1899", false}, {"2024", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // Built anew for each year, so neither the result nor the typed text carries over from the
    // round before.
    TQVCertExemptionsFilterForm dialog;
    ShowActive(&dialog);
    dialog.cbValueYear->setFocus();
    // Selects the year already shown, so that the typed digits replace it instead of being added
    // to it.
    dialog.cbValueYear->lineEdit()->selectAll();
    QTest::keyClicks(dialog.cbValueYear, c.typed);
    const size_t before = Dialogs.Messages().size();
    // An answer is queued just for the rounds that expect a message; the accepted year must raise
    // none.
    if (!c.accepted) Dialogs.QueueMessageAnswer(mrOk);
    QTest::keyClick(dialog.cbValueYear, Qt::Key_Return);
    QApplication::processEvents();
    if (c.accepted) {
      EXPECT_EQ(dialog.result(), QDialog::Accepted);
      EXPECT_EQ(Dialogs.Messages().size(), before);
      continue;
    }
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(Dialogs.Messages().size(), before + 1);
    EXPECT_EQ(Dialogs.Messages().back().Message,
              "This is not a valid record. Please enter a valid record from the drop down.");
  }
}

// "and then by" typed blank sorts by the unit alone; a text that is no item
// is refused in words and the dialog stays; Cancel writes the output as well
// and never fails on a blank.
TEST_F(TaxRollDialogsTest, TheCertifiedExemptionsSecondSortTakesABlankOrAnItem) {
  Commit(
      "insert into ASSESSMENTYEARCONTROL (ASSESSMENTYEAR, TAXUNIT, INITTYPE, LASTUSER, OFFICIALDATE) values "
      "(2024, '010', 'R', 'TEST', '2024-03-01')");
  const struct {
    const char* typed;
    bool accepted;
    // The order expected after the click on OK, for refused texts too: "Nowhere" matches no item,
    // adds no second column and leaves taxunit alone.
    const char* orderBy;
  } cases[] = {{"", true, "taxunit"}, {"Nowhere", false, "taxunit"}, {"Owner Name", true, "taxunit,ownersortname"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    TQVCertExemptionsFilterForm dialog;
    ShowActive(&dialog);
    QComboBox* second = dialog.SortByIncCombo[1];
    ASSERT_TRUE(second->isEditable());
    second->setFocus();
    second->lineEdit()->selectAll();
    // Empties the field by a key of its own, because the blank case types no characters and would
    // otherwise keep the text shown at the start.
    QTest::keyClick(second, Qt::Key_Delete);
    QTest::keyClicks(second, c.typed);
    const size_t before = Dialogs.Messages().size();
    if (!c.accepted) Dialogs.QueueMessageAnswer(mrOk);
    QTest::mouseClick(dialog.OKButton, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
    EXPECT_EQ(Dialogs.Messages().size(), before + (c.accepted ? 0 : 1));
    // Called in the refused round as well, while the dialog is still open, so writing must not
    // depend on the text having passed the check.
    cert_exemptions::TOutputOptions output;
    EXPECT_NO_THROW(dialog.WriteOutput(output));
    EXPECT_EQ(output.OrderBy, c.orderBy);
  }
  // Cancel with the second sort left blank.
  TQVCertExemptionsFilterForm dialog;
  ShowActive(&dialog);
  // An index of -1 means no current item, so the second column has to be skipped rather than
  // looked up; the order is then taxunit alone.
  dialog.SortByIncCombo[1]->setCurrentIndex(-1);
  dialog.reject();
  cert_exemptions::TOutputOptions output;
  EXPECT_NO_THROW(dialog.WriteOutput(output));
  EXPECT_EQ(output.OrderBy, "taxunit");
}

}  // namespace
