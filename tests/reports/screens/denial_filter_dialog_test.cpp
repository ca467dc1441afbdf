/*
 * Checks the denial filter at two levels. The DenialPageCriteria tests pass plain structs to the
 * rule functions and compare the SQL fragments, criteria lines and where text they return. The
 * dialog tests load TVNSManagePAFilterForm with input options, set controls on its frames, and
 * either run WhereSQL against the fixture's database or read the saved lines back. The last one
 * takes a saved filter through a round trip and expects the same controls and the same where text.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "ground/values/string_list.h"
#include "reportframework/rules/criteria_lists.h"
#include "reportframework/screens/list_box_filter_top_frame.h"
#include "reports/rules/criteria/denial_criteria.h"
#include "reports/screens/qv_report_edit_date_frame.h"
#include "reports/screens/vns_manage_pa_filter_form.h"
#include "reports/screens/vns_report_denials_frame.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/reports/rules/denial_report_fixture.h"
#include "ui/controls/calendar_edit.h"
#include "ui/controls/key_value_combo.h"
#include "ui/controls/read_only_buttons.h"
#include "ui/widgets/latin1_text.h"

namespace {

// The Denial page's lines and conditions for the cases the page lists.
TEST(DenialPageCriteria, LinesAndConditionsOfTheDenialPage) {
  // One page state with both of its results: the SQL fragment and the criteria lines. They do not
  // carry the same things: denial and grace dates appear in the SQL alone, captions and payoff
  // dates in the lines alone.
  struct Case {
    const char* name;
    TDenialPageState state;
    const char* sql;
    std::vector<std::string> lines;
  } cases[] = {
      {"only an end denial date",
       [] {
         // The lambda is called on the spot so that a case can set just the fields it needs and
         // leave the others at their defaults. 06/30/2022 comes out as '2022-06-30'.
         TDenialPageState s;
         s.EndDenialDate = "06/30/2022";
         return s;
       }(),
       " denialdate <= '2022-06-30'",
       {"DENIEDBYTYPES=", "DENIEDBYITEMS="}},
      {"State and Twp-City, unpaid",
       [] {
         // The keys S and T go into the SQL, the captions only into DENIEDBYITEMS. Unpaid means a
         // balance above 0.001 and paid a balance up to 0.001, so a rounding remainder below that
         // does not make a bill unpaid.
         TDenialPageState s;
         s.DeniedByKeys = {"S", "T"};
         s.DeniedByCaptions = {"State", "Twp-City"};
         s.PaymentStatus = "U";
         return s;
       }(),
       " DeniedBy in ('S','T') and  (BillBalance > 0.001) ",
       {"DENIEDBYTYPES=S,T", "DENIEDBYITEMS=State,Twp-City", "Filter_PaymentStatus=U"}},
      {"both ranges, paid, payoff date 1, exclude shown",
       [] {
         // Months and days without a leading zero are accepted: 6/1/2022 becomes '2022-06-01'. The
         // four bounds and the status are joined with "and", with no trailing "and" left over.
         TDenialPageState s;
         s.BeginDenialDate = "6/1/2022";
         s.EndDenialDate = "6/30/2022";
         s.BeginGraceDate = "8/1/2022";
         s.EndGraceDate = "8/31/2022";
         s.PaymentStatus = "P";
         // Index 0 is written as EDTPAYOFFDATE1, so line numbers run one ahead of the array.
         // Neither this date nor the exclude choice adds an SQL condition.
         s.PayoffDates[0] = "09/15/2022";
         s.NonTransferrableShown = true;
         s.NonTransferrable = "E";
         return s;
       }(),
       " denialdate >= '2022-06-01' and  denialdate <= '2022-06-30' and  endofgrace >= '2022-08-01' and "
       " endofgrace <= '2022-08-31' and  (BillBalance <= 0.001) ",
       {"DENIEDBYTYPES=", "DENIEDBYITEMS=", "Filter_PaymentStatus=P", "EDTPAYOFFDATE1=09/15/2022",
        "NONTRANSFERRABLE=E"}},
      {"exclude chosen while hidden",
       [] {
         // The flag that the choice is shown stays at its default here, so the E is dropped from
         // the lines. The two denied-by lines are written even when nothing is picked.
         TDenialPageState s;
         s.NonTransferrable = "E";
         return s;
       }(),
       "",
       {"DENIEDBYTYPES=", "DENIEDBYITEMS="}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DenialPageSQL(c.state), c.sql) << c.name;
    TStringList lines;
    AddDenialPageLines(c.state, lines);
    // Copied into a vector so that one comparison covers the number, order and text of the lines.
    std::vector<std::string> got;
    for (int i = 0; i < lines.Count(); ++i) got.push_back(lines[i]);
    EXPECT_EQ(got, c.lines) << c.name;
  }
  // When both defaults are named, unpaid wins, although the paid option stands first in the text.
  EXPECT_EQ(DefaultDenialPaymentStatus("&DEFAULTPAID&DEFAULTUNPAID"), "U");
  EXPECT_EQ(DefaultDenialPaymentStatus("&DEFAULTPAID"), "P");
  EXPECT_EQ(DefaultDenialPaymentStatus(""), "");
}

// A text that is no date never reaches the condition: it is refused by name.
TEST(DenialPageCriteria, ADateThatIsNoDateIsRefusedNotPasted) {
  // The text starts with a good date and goes on after it, so a parser that stopped at the first
  // ten or so characters would let it through; the whole text has to be a date.
  TDenialPageState state;
  state.BeginGraceDate = "1/1/2022' or 1=1 --";
  // Caught by hand because the message is checked too: it must carry the field's label, so the
  // clerk knows which date to correct.
  try {
    DenialPageSQL(state);
    ADD_FAILURE() << "pasted";
  } catch (const EReportCriteriaError& error) {
    EXPECT_NE(std::string(error.what()).find("Beginning Grace End Date"), std::string::npos) << error.what();
  }
}

// Puts the pages' fragments together into the one where text the dialog returns. The comparison is
// exact, so spacing between the fragments is part of what is fixed here.
TEST(DenialPageCriteria, TheDialogsWhereTextFromItsPagesFragments) {
  struct Case {
    const char* name;
    TDenialWhereParts parts;
    const char* where;
  } cases[] = {
      {"year 2009",
       [] {
         // The period prefix is D and the last two digits of the year with the zero kept: 2009
         // gives D09, 2022 gives D22.
         TDenialWhereParts p;
         p.Year = "2009";
         return p;
       }(),
       "TaxPeriod starting 'D09'"},
      {"print by and activity over the view",
       [] {
         // The print-by and activity fragments bring their own leading "and", while the denial
         // fragment gets one added. The alias wg. in the activity fragment is replaced by the full
         // name WG_TAXBILLS_DENIALS_TOTALS, which the text is run against.
         TDenialWhereParts p;
         p.Year = "2022";
         p.PrintBy = " and ParcelNbr >= '55'";
         p.Activity = " and (wg.lasteditdate >= '2022-01-01')";
         p.Denial = " DeniedBy in ('C')";
         return p;
       }(),
       "TaxPeriod starting 'D22' and ParcelNbr >= '55' and (WG_TAXBILLS_DENIALS_TOTALS.lasteditdate >= '2022-01-01') "
       "and  DeniedBy in ('C')"},
      {"denial and activity pages hidden",
       [] {
         // Both fragments are filled in to show that the Shown flags decide: a hidden page adds
         // nothing, whatever it still holds.
         TDenialWhereParts p;
         p.Year = "2022";
         p.ActivityShown = false;
         p.Activity = " and (wg.x = 1)";
         p.DenialShown = false;
         p.Denial = " DeniedBy in ('C')";
         return p;
       }(),
       "TaxPeriod starting 'D22'"},
      {"a notes fragment alone",
       [] {
         // A notes condition speaks of ParcelNotes columns, so it is wrapped in a subselect and
         // applied through the parcel number.
         TDenialWhereParts p;
         p.Year = "2022";
         p.Notes = "NoteCategory = 'A'";
         return p;
       }(),
       "TaxPeriod starting 'D22' and  ParcelNbr in (Select ParcelNbr from ParcelNotes where NoteCategory = 'A')"},
  };
  for (const Case& c : cases) EXPECT_EQ(DenialFilterWhere(c.parts), c.where) << c.name;
}

class DenialFilterDialogTest : public DenialReportTest {
 protected:
  void Open(TVNSManagePAFilterForm& dialog, const TVNSManagePAFilterInputOptions& options) {
    dialog.LoadFilterInformation(options);
    dialog.show();
    QApplication::processEvents();
  }
  // Runs the dialog's condition for real, so SQL that does not parse fails as well as SQL that
  // picks the wrong rows. Pass the condition without the word where. Sorting makes the result
  // comparable; a parcel with two matching bills would be listed twice.
  std::vector<std::string> Parcels(const std::string& where) {
    return Rows("select ParcelNbr from WG_TAXBILLS_DENIALS_TOTALS where " + where + " order by 1");
  }
};

// Starts from the unfiltered result of two parcels and narrows it by one choice at a time, so that
// a wrong row can be traced to the control that was just set.
TEST_F(DenialFilterDialogTest, TheSevenPagesTheDenialYearAndTheConditionOverTheDenialBills) {
  TVNSManagePAFilterForm dialog;
  TVNSManagePAFilterInputOptions options;
  options.ShowNameCategoryTab = true;
  options.ShowNonTransferrable = true;
  options.EnablePayoffDates = true;
  // Fills the first payoff date as given; the second follows as the first day of the next month,
  // 10/01/2022.
  options.DefaultPayoffDate = EncodeDate(2022, 9, 15);
  Open(dialog, options);
  EXPECT_EQ(dialog.cbTaxYear->Text(), "2022");
  EXPECT_TRUE(dialog.OKButton->isEnabled());
  EXPECT_EQ(dialog.frameDenials->edtDenialPayoffDate[0]->text().toStdString(), "09/15/2022");
  EXPECT_EQ(dialog.frameDenials->edtDenialPayoffDate[1]->text().toStdString(), "10/01/2022");
  // Turns to each page in order to save its picture. A page without an object name is saved under
  // the name order.
  for (int i = 0; i < dialog.FilterPageControl->count(); ++i) {
    dialog.FilterPageControl->setCurrentIndex(i);
    QApplication::processEvents();
    std::string page = ToLatin1(dialog.FilterPageControl->widget(i)->objectName());
    SaveScreenshot(&dialog, "denial_filter_" + (page.empty() ? std::string("order") : page));
  }
  EXPECT_EQ(dialog.FilterPageControl->count(), 7);
  EXPECT_EQ(Parcels(dialog.WhereSQL()), (std::vector<std::string>{"55-000-1", "55-000-2"}));

  dialog.frameDenials->rbDenialPaymentStatusUnpaid->setChecked(true);
  EXPECT_EQ(Parcels(dialog.WhereSQL()), std::vector<std::string>{"55-000-2"});
  // Put back to Both before the next filter: the unpaid condition leaves out 55-000-1, the very
  // parcel the following check expects.
  dialog.frameDenials->rbDenialPaymentStatusBoth->setChecked(true);
  dialog.frameDenials->frameDeniedByTypes->SetSelectedKeyValues("S");
  dialog.frameDenials->edtEndDenialDate->setText("06/10/2022");
  EXPECT_EQ(Parcels(dialog.WhereSQL()), std::vector<std::string>{"55-000-1"});
  TVNSManagePAFilterOutputOptions output;
  dialog.SaveFilterInformation(output);
  EXPECT_EQ(output.DenialYear, "2022");
  EXPECT_EQ(output.Criteria.Values("DENIEDBYTYPES"), "S");
  EXPECT_EQ(output.Criteria.Values("EDTPAYOFFDATE1"), "09/15/2022");
  EXPECT_EQ(output.Criteria.Values("UIORDERBY1"), "Parcel Number");

  // There is no month 13 and no day 45. The answer to the message is queued before accept, because
  // accept itself brings the message up.
  dialog.frameDenials->edtBeginEOGDate->setText("13/45/2022");
  Dialogs.QueueMessageAnswer(mrOk);
  dialog.accept();
  EXPECT_TRUE(dialog.isVisible()) << "a grace date that is no date keeps the dialog open";
  EXPECT_FALSE(Dialogs.Messages().empty());
}

// A denial year typed by the keys and not among the denial periods' years
// (2100, 1899) is refused at Enter and the dialog stays; a listed year is taken.
TEST_F(DenialFilterDialogTest, EnterWithADenialYearNotListedIsRefusedAndTheDialogStays) {
  const struct {
    const char* typed;
    bool accepted;
  } cases[] = {{"2100", false}, {"1899", false}, {"2022", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    TVNSManagePAFilterForm dialog;
    Open(dialog, TVNSManagePAFilterInputOptions{});
    // Key presses and focus need an active window, which a plain show does not promise.
    ShowActive(&dialog);
    dialog.cbTaxYear->setFocus();
    // The old year is selected first so that the typed digits replace it and are not added to it.
    dialog.cbTaxYear->lineEdit()->selectAll();
    QTest::keyClicks(dialog.cbTaxYear, c.typed);
    const size_t before = Dialogs.Messages().size();
    if (!c.accepted) Dialogs.QueueMessageAnswer(mrOk);
    QTest::keyClick(dialog.cbTaxYear, Qt::Key_Return);
    QApplication::processEvents();
    if (c.accepted) {
      EXPECT_EQ(dialog.result(), QDialog::Accepted);
      EXPECT_EQ(Dialogs.Messages().size(), before);
      // The listed year is done at this point; the checks below are for refusals.
      continue;
    }
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(Dialogs.Messages().size(), before + 1);
    EXPECT_EQ(Dialogs.Messages().back().Message,
              "This is not a valid record. Please enter a valid record from the drop down.");
  }
}

// Takes three dialogs' worth of behaviour in turn: payoff dates under automatic calculation, the
// second sort following the first, and what the caller receives when the dialog is cancelled.
TEST_F(DenialFilterDialogTest, SortsAutoCalcAndCancelStillFillingTheOutputs) {
  TVNSManagePAFilterForm dialog;
  TVNSManagePAFilterInputOptions options;
  options.AutoCalcPayoff = true;
  options.EnablePayoffDates = true;
  // Both defaults are given, and the page opens on unpaid, the same precedence
  // DefaultDenialPaymentStatus has.
  options.DenialOptions = "&DEFAULTPAID&DEFAULTUNPAID";
  Open(dialog, options);
  EXPECT_TRUE(dialog.frameDenials->rbDenialPaymentStatusUnpaid->isChecked());
  EXPECT_TRUE(dialog.frameDenials->ckbAutoCalcPayoff->isChecked());
  for (TQORCalendarEdit* edit : dialog.frameDenials->edtDenialPayoffDate) {
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_TRUE(edit->text().isEmpty());
  }
  TStringList lines;
  dialog.GetSpecificControlsValues(lines);
  // A negative index means the line is absent, which is more than being present with a blank
  // value.
  EXPECT_LT(lines.IndexOfName("EDTPAYOFFDATE1"), 0);
  EXPECT_LT(lines.IndexOfName("NONTRANSFERRABLE"), 0) << "the choice is hidden";
  // Turning automatic calculation off fills the dates again; the third stands for the rest.
  dialog.frameDenials->ckbAutoCalcPayoff->click();
  EXPECT_FALSE(dialog.frameDenials->edtDenialPayoffDate[2]->text().isEmpty());

  EXPECT_EQ(dialog.SortByIncCombo[0]->Text(), "Parcel Number");
  // Sorting by parcel number leaves nothing to sort by second, so that box holds <None> alone.
  // Owner Name, chosen below, gives it two items with Parcel Number preselected.
  EXPECT_EQ(dialog.SortByIncCombo[1]->count(), 1);
  EXPECT_EQ(dialog.SortByIncCombo[1]->Text(), "<None>");
  TVNSManagePAFilterOutputOptions sorted;
  dialog.SaveFilterInformation(sorted);
  EXPECT_LT(sorted.Criteria.IndexOfName("UIORDERBY2"), 0) << "the disabled second box writes nothing";
  dialog.SortByIncCombo[0]->setCurrentIndex(dialog.SortByIncCombo[0]->IndexOfText("Owner Name"));
  EXPECT_EQ(dialog.SortByIncCombo[1]->Text(), "Parcel Number");
  EXPECT_EQ(dialog.SortByIncCombo[1]->count(), 2);
  dialog.close();

  TVNSManagePAFilterInputOptions hidden;
  hidden.Caption = "Filter";
  hidden.ShowPrintToPrinter = false;
  hidden.ShowOrderTab = false;
  TVNSManagePAFilterOutputOptions output;
  // ShowDenialsFilterForm blocks in its own event loop, so the cancel has to be scheduled before
  // the call; the zero timer fires once that loop runs.
  QTimer::singleShot(0, [] {
    if (QWidget* modal = QApplication::activeModalWidget()) qobject_cast<QDialog*>(modal)->reject();
  });
  // The outputs are filled even though the result is false. A caller has to go by the return value
  // and not by whether the output is empty.
  EXPECT_FALSE(ShowDenialsFilterForm(hidden, output));
  EXPECT_EQ(output.DenialYear, "2022");
  // rfind with position 0 can match at the start only, so this tests the prefix and allows further
  // conditions after it.
  EXPECT_EQ(output.WhereSQL.rfind("TaxPeriod starting 'D22'", 0), 0u) << output.WhereSQL;
  EXPECT_FALSE(output.Criteria.Values("CBTAXYEAR").empty());
}

// A saved filter comes back through each frame's own restore: the activity
// page takes its dates, users and chosen types from its own lines.
TEST_F(DenialFilterDialogTest, ARestoredFilterReachesEachFramesOwnControls) {
  TVNSManagePAFilterForm dialog;
  Open(dialog, TVNSManagePAFilterInputOptions());
  TQVReportEditDateFrame* activity = dialog.frameEditDates;
  activity->rbThisData->setChecked(true);
  // Rows 0 and 2 are picked next, so at least three are needed. Leaving row 1 out shows that
  // single rows are restored, not a span.
  ASSERT_GE(activity->lbEdits->count(), 3);
  std::vector<std::string> picked;
  for (int row : {0, 2}) {
    activity->lbEdits->item(row)->setSelected(true);
    picked.push_back(ToLatin1(activity->lbEdits->item(row)->text()));
  }
  std::sort(picked.begin(), picked.end());
  activity->edtBeginLastEditDate->setText("01/01/2022");
  activity->edtEndLastEditDate->setText("12/31/2022");
  activity->edtUser1->setText("CLERK");
  dialog.frameDenials->edtEndDenialDate->setText("06/10/2022");
  TVNSManagePAFilterOutputOptions saved;
  dialog.SaveFilterInformation(saved);
  // Kept from the first save, to compare with the where text after everything has been cleared and
  // restored.
  const std::string where = saved.WhereSQL;
  // Sorted like picked, because the order in which selectedItems returns rows is not fixed.
  const auto chosen = [activity] {
    std::vector<std::string> captions;
    for (const QListWidgetItem* item : activity->lbEdits->selectedItems()) captions.push_back(ToLatin1(item->text()));
    std::sort(captions.begin(), captions.end());
    return captions;
  };
  const auto expectRestored = [&](const char* road) {
    SCOPED_TRACE(road);
    EXPECT_TRUE(activity->rbThisData->isChecked());
    EXPECT_TRUE(activity->lbEdits->isEnabled());
    EXPECT_EQ(chosen(), picked);
    EXPECT_EQ(ToLatin1(activity->edtBeginLastEditDate->text()), "01/01/2022");
    EXPECT_EQ(ToLatin1(activity->edtEndLastEditDate->text()), "12/31/2022");
    EXPECT_EQ(ToLatin1(activity->edtUser1->text()), "CLERK");
  };

  // Resets the activity frame alone, then restores through the step that hands the lines to the
  // frames.
  activity->SetInitialStates();
  dialog.SetSpecificControlsValues(saved.Criteria);
  expectRestored("the dialog's own restore step");

  dialog.ClearForm();
  // Without proof that the clearing worked, the checks after it could pass on values that were
  // never removed.
  ASSERT_TRUE(activity->rbAny->isChecked());
  // RestoreScreenValues takes no argument; the lines to restore are placed in shScreenContents
  // first.
  dialog.shScreenContents = saved.Criteria;
  dialog.RestoreScreenValues();
  expectRestored("the whole restore");
  EXPECT_EQ(ToLatin1(dialog.frameDenials->edtEndDenialDate->text()), "06/10/2022");
  // Equal where text also covers controls that are not checked one by one.
  EXPECT_EQ(dialog.WhereSQL(), where);
}

}  // namespace
