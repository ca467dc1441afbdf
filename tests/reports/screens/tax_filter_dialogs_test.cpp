/*
 * Drives the report and advanced filter dialogs, and some of their frames alone, against a test
 * database. A typical test fills an options struct, opens the dialog, sets controls, calls
 * UpdateUI where a value set in code must take effect, and lets WriteOutput produce the lines, the
 * readable text and the search criteria. Several tests then run the resulting condition as a query
 * and compare the bills or parcels found. Answers to message boxes are queued before the call that
 * raises them, and the messages pile up over a test.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <QGroupBox>

#include "cashiering/screens/tax_bill_quick_search_form.h"
#include "framework/screens/combo_routines.h"
#include "ground/values/string_list.h"
#include "reportframework/rules/report_param_criteria.h"
#include "reportframework/screens/list_box_filter_top_frame.h"
#include "reportframework/screens/mailing_label_frame.h"
#include "reportframework/screens/prop_class_list_frame.h"
#include "reportframework/screens/report_print_by_frames.h"
#include "reportframework/screens/roll_type_frame.h"
#include "reportframework/screens/within_authority_frame.h"
#include "reports/screens/qv_parcels_filter_form.h"
#include "reports/screens/qv_report_edit_date_frame.h"
#include "reports/screens/qv_report_select_by_frame.h"
#include "reports/screens/qv_report_tax_bill_options_frame.h"
#include "reports/screens/qv_report_values_frame.h"
#include "reports/screens/qv_tax_reports_setup_form.h"
#include "reports/screens/qv_tbc_filter_frame.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/reports/rules/receipt_report_fixture.h"
#include "taxrules/rules/reference/cached_reference_lists.h"
#include "ui/controls/calendar_edit.h"
#include "ui/controls/currency_edits.h"
#include "ui/controls/key_value_combo.h"
#include "ui/controls/radio_group.h"
#include "ui/controls/read_only_buttons.h"
#include "ui/widgets/latin1_text.h"

namespace {

// Converts each caption to Latin-1 so that the list can be compared with plain string literals,
// order included.
std::vector<std::string> Listed(const QListWidget* list) {
  std::vector<std::string> items;
  for (int i = 0; i < list->count(); ++i) items.push_back(ToLatin1(list->item(i)->text()));
  return items;
}

// Adds to the selection and does not clear it first, so a caller that wants a different choice has
// to clear the list itself. A caption that is not found selects nothing.
void Select(QListWidget* list, const char* caption) {
  for (QListWidgetItem* item : list->findItems(QString::fromLatin1(caption), Qt::MatchExactly)) item->setSelected(true);
}

// Under a bold caption the buttons of a radio group stand clear of it, the
// 5 pixels the screens skip below it.
void ExpectButtonsBelowCaption(const TQorRadioGroup* group) {
  // QRect::bottom() is the last row inside the rectangle, top + height - 1. A caption 15 pixels
  // high at y 0 has its bottom at 14, so the buttons may start at 19 at the earliest.
  const int captionBottom = group->CaptionLabel()->geometry().bottom();
  for (const auto* button : group->findChildren<TTestQorRadioButtonv3*>())
    EXPECT_GE(button->y() - captionBottom, 5) << ToLatin1(button->text());
}

// The filter dialogs over the worked example's three W24 bills.
class TaxFilterDialogsTest : public ReceiptReportTest {
 protected:
  // The options go in before the dialog is shown, and the pending events are then run so that the
  // tests look at a dialog that has been laid out.
  void Open(TQVTaxReportsSetupForm& dialog, const TTaxReportFilterOptions& options, const TStringList& input) {
    dialog.ApplyOptions(options, input);
    dialog.show();
    QApplication::processEvents();
  }
  void Open(TQVParcelsFilterForm& dialog, const TParcelFilterOptions& options) {
    dialog.ApplyOptions(options);
    dialog.show();
    QApplication::processEvents();
  }
  // The tax-bill quick search's options.
  static TParcelFilterOptions BillSearch() { return TQVTaxBillQuickSearchForm::AdvancedFilterOptions(); }
  // The condition is pasted straight after "where", so it must not be empty or start with "and".
  // Sorting by the first column makes the result comparable with a fixed list.
  std::vector<std::string> Bills(const std::string& where) {
    return Rows("select ParcelNbr from QV_TAXBILL_PARCEL_OWNERS where " + where + " order by 1");
  }
  // Hidden tabs are skipped, since they are not part of the set-up being shown. A page without an
  // object name is called "order", so the name "advanced_filter" would give
  // "advanced_filter_order".
  void Shoot(TVNSTabbedFilterForm& dialog, const std::string& name) {
    for (int i = 0; i < dialog.FilterPageControl->count(); ++i) {
      if (!dialog.FilterPageControl->isTabVisible(i)) continue;
      dialog.FilterPageControl->setCurrentIndex(i);
      QApplication::processEvents();
      std::string page = ToLatin1(dialog.FilterPageControl->widget(i)->objectName());
      if (page.empty()) page = "order";
      SaveScreenshot(&dialog, name + "_" + page);
    }
  }
};

TEST_F(TaxFilterDialogsTest, ATaxBillReportsDefaultsGiveTheFramesLinesAndTheFirstSort) {
  TQVTaxReportsSetupForm dialog;
  TTaxReportFilterOptions options;
  // Nothing but the Authority page is changed here; the lines checked below otherwise come from
  // the defaults and the period passed in.
  options.ShowAuthorityTab = false;
  Open(dialog, options, TStringList{"TAXPERIOD=W24"});
  EXPECT_EQ(dialog.cbTaxPeriod->Text(), "W24");
  EXPECT_EQ(Listed(dialog.frameEditDates->lbEdits), (std::vector<std::string>{"Tax Bill Edits"}));
  EXPECT_TRUE(dialog.OKButton->isEnabled());
  TStringList lines;
  dialog.WriteOutput(lines, options);
  // The first sort is written twice, with and without its number. An empty type list goes together
  // with RBALLACTVTYPES=Y, and an untouched assessed value is written as 0, which counts as no
  // bound.
  const std::pair<const char*, const char*> expected[] = {
      {"CBTAXPERIOD", "W24"},         {"UIORDERBY1", "Parcel Number"}, {"ORDERBY1", "parcelnbr"},
      {"UIORDERBY", "Parcel Number"}, {"ORDERBY", "parcelnbr"},        {"UIORDERBY2", "<None>"},
      {"EDITDATETYPES", ""},          {"RBALLACTVTYPES", "Y"},         {"BEGINCURRENTASSESSED", "0"},
  };
  for (const auto& [name, value] : expected) EXPECT_EQ(lines.Values(name), value) << name;
  EXPECT_EQ(options.SearchCriteria.TaxPeriod, "W24");
  // rfind with position 0 can match at the start only, so this checks that the text begins with
  // the period, whatever follows it.
  EXPECT_EQ(options.EnglishSQL.rfind("Tax Period = W24", 0), 0u) << options.EnglishSQL;
  options.ShowAuthorityTab = true;
  options.ShowNameCategoryTab = true;
  options.ShowNotesTab = true;
  TQVTaxReportsSetupForm every;
  Open(every, options, TStringList{"TAXPERIOD=W24"});
  ShowActive(&every);
  EXPECT_EQ(every.FilterPageControl->currentWidget(), every.tbsAuthority) << "the first page with the Authority page";
  // Alt with the letter has to bring each page to the front. The keys are sent to the tab bar one
  // after another, so each one starts from the page that the last one opened.
  const std::pair<Qt::Key, QWidget*> keys[] = {
      {Qt::Key_T, every.tbsTaxBillOptions}, {Qt::Key_R, every.OrderTabSheet}, {Qt::Key_Y, every.tbsActivityTypes}};
  for (const auto& [key, page] : keys) {
    QTest::keyClick(every.FilterPageControl->tabBar(), key, Qt::AltModifier);
    EXPECT_EQ(every.FilterPageControl->currentWidget(), page) << key;
  }
  Shoot(every, "tax_report_filter");
}

TEST_F(TaxFilterDialogsTest, SetUpsDecidePeriodOrderAndSortItems) {
  {
    // Only the first year is typed, so the last one must come from its default. That default is
    // the server year less one, which puts the fixture's server date in 2025.
    TTaxReportFilterOptions options;
    options.ShowYearRange = true;
    options.ShowOrderTab = false;
    TQVTaxReportsSetupForm dialog;
    Open(dialog, options, TStringList());
    EXPECT_TRUE(dialog.cbTaxPeriod->isHidden());
    dialog.edtBeginTaxYear->setText("2020");
    TStringList lines;
    dialog.WriteOutput(lines, options);
    EXPECT_EQ(lines.Values("ORDERBY1"), "TAXYEAR");
    EXPECT_EQ(lines.Values("ORDERBY"), "TAXYEAR");
    EXPECT_EQ(lines.Values("ORDERBY2"), "parcelnbr") << "the chosen sort moves to positions 2 to 4";
    EXPECT_EQ(lines.Values("EDTBEGINTAXYEAR"), "2020");
    EXPECT_EQ(lines.Values("EDTENDTAXYEAR"), "2024") << "the server year less one";
  }
  {
    // With the period hidden the edit date list switches to the parcel activities, the same eleven
    // that the criteria test lists by caption. OK must stay enabled because there is no period to
    // wait for.
    TTaxReportFilterOptions options;
    options.HideTaxPeriod = true;
    TQVTaxReportsSetupForm dialog;
    Open(dialog, options, TStringList{"TAXPERIOD=W24"});
    EXPECT_TRUE(dialog.cbTaxPeriod->isHidden());
    EXPECT_FALSE(dialog.cbTaxYear->isHidden());
    EXPECT_EQ(dialog.frameEditDates->lbEdits->count(), 11) << "parcel activities only";
    EXPECT_TRUE(dialog.OKButton->isEnabled()) << "no period is asked for";
  }
  {
    TTaxReportFilterOptions options;
    options.ShowZipCodeOrderBy = true;
    // The report's own list replaces the built-in sorts, so three items are expected even with the
    // zip code option on. Whichever sort is taken from it, as here the last, the lower boxes have
    // nothing but <None> to offer.
    options.SortItems = TStringList{"Parcel Number=parcelnbr", "Name=labelline1", "Zip Code=zipcode"};
    TQVTaxReportsSetupForm dialog;
    Open(dialog, options, TStringList{"TAXPERIOD=W24"});
    ASSERT_EQ(dialog.SortByIncCombo[0]->count(), 3);
    dialog.SortByIncCombo[0]->setCurrentIndex(2);
    for (int i = 1; i < 4; ++i) {
      EXPECT_EQ(dialog.SortByIncCombo[i]->count(), 1);
      EXPECT_EQ(dialog.SortByIncCombo[i]->Text(), "<None>");
    }
    TStringList lines;
    dialog.WriteOutput(lines, options);
    EXPECT_EQ(lines.Values("ORDERBY1"), "zipcode");
  }
  {
    // The same option without a list from the report: the built-in zip code item leads to three
    // second sorts, with Parcel Number preselected. That is the index 1 which TaxSortBy2Items
    // returns for Zip Code.
    TTaxReportFilterOptions options;
    options.ShowZipCodeOrderBy = true;
    TQVTaxReportsSetupForm dialog;
    Open(dialog, options, TStringList{"TAXPERIOD=W24"});
    dialog.SortByIncCombo[0]->setCurrentIndex(dialog.SortByIncCombo[0]->IndexOfText("Zip Code"));
    EXPECT_EQ(dialog.SortByIncCombo[1]->Text(), "Parcel Number");
    EXPECT_EQ(dialog.SortByIncCombo[1]->count(), 3);
  }
}

TEST_F(TaxFilterDialogsTest, TheNameCategoryListsWaitForAPeriodUnlessTheSetUpHidesIt) {
  struct Case {
    const char* name;
    bool hideTaxPeriod;
    bool yearRange;
    const char* period;
    bool enabled;
  };
  // What counts is how the period came to be hidden. HIDETAXPERIOD means that none will be chosen,
  // so the lists open without one. The year range also hides the box, but its value still decides:
  // W24 enables the lists and an empty period disables them.
  const Case cases[] = {
      {"period shown and chosen", false, false, "W24", true},
      {"period hidden by HIDETAXPERIOD, none chosen", true, false, "", true},
      {"period hidden by the year range, one chosen", false, true, "W24", true},
      {"period hidden by the year range, none chosen", false, true, "", false},
  };
  for (const Case& c : cases) {
    TTaxReportFilterOptions options;
    options.ShowNameCategoryTab = true;
    options.HideTaxPeriod = c.hideTaxPeriod;
    options.HideTaxYear = c.hideTaxPeriod;
    options.ShowYearRange = c.yearRange;
    TQVTaxReportsSetupForm dialog;
    Open(dialog, options, TStringList{"TAXPERIOD=W24"});
    // Setting the text in code is followed by UpdateUI, so that the enabled states are checked
    // against the new period and not against the W24 the dialog was opened with.
    dialog.cbTaxPeriod->SetText(c.period);
    dialog.UpdateUI();
    EXPECT_EQ(dialog.frameMailingLabel->lbCategory->isEnabled(), c.enabled) << c.name;
    EXPECT_EQ(dialog.frameMailingLabel->lbCatDiff->isEnabled(), c.enabled) << c.name;
  }
}

TEST_F(TaxFilterDialogsTest, TheOwnerModeSortsByNameAndASavedFilterBringsTheSortsBack) {
  // Kept outside the block so that it outlives the first dialog. The second dialog then has
  // nothing but the stored filter to take the choices from.
  TStringList saved;
  {
    TQVTaxReportsSetupForm dialog;
    Open(dialog, TTaxReportFilterOptions(), TStringList{"TAXPERIOD=W24"});
    // click() is used so that the button acts as it would for a user, including the change of the
    // first sort. Merely checking the sort box would not show what caused it.
    dialog.framePrintBy->rbOwners->click();
    EXPECT_EQ(dialog.SortByIncCombo[0]->Text(), "Owner Name");
    dialog.framePrintBy->cbNameCat->setCurrentIndex(1);
    EXPECT_EQ(dialog.framePrintBy->GetNameRangeCatCode(), "TBILL");
    EXPECT_EQ(dialog.SortByIncCombo[0]->Text(), "Tax Bill Name") << "the name category acts as the owner button";
    // Choosing a second sort refills the third. After Property Address the third is Parcel Number,
    // so all three sorts differ from those of a new dialog.
    dialog.SortByIncCombo[1]->setCurrentIndex(dialog.SortByIncCombo[1]->IndexOfText("Property Address"));
    EXPECT_EQ(dialog.SortByIncCombo[2]->Text(), "Parcel Number");
    dialog.frameTaxBillOptions->ckbChangedOnly->setChecked(true);
    // SaveFilter raises a message, and its answer has to be waiting in the queue before the call.
    Dialogs.QueueMessageAnswer(mrOk);
    dialog.SaveFilter("By bill name");
    TTaxReportFilterOptions options;
    dialog.WriteOutput(saved, options);
  }
  TQVTaxReportsSetupForm dialog;
  Open(dialog, TTaxReportFilterOptions(), TStringList{"TAXPERIOD=W24"});
  // Shows that a new dialog starts from the default sort, so a match further down must come from
  // ApplyFilter.
  EXPECT_EQ(dialog.SortByIncCombo[0]->Text(), "Parcel Number");
  dialog.ApplyFilter("By bill name");
  TStringList restored;
  TTaxReportFilterOptions options;
  dialog.WriteOutput(restored, options);
  for (const char* name : {"UIORDERBY1", "UIORDERBY2", "UIORDERBY3", "CHANGEDONLY", "CBTAXPERIOD"})
    EXPECT_EQ(restored.Values(name), saved.Values(name)) << name;
  // Checked against a literal as well, because the loop above would also pass if a name were
  // missing from both lists.
  EXPECT_EQ(restored.Values("UIORDERBY2"), "Property Address");
}

TEST_F(TaxFilterDialogsTest, OkRefusesWhatIsMissingAndCancelStillWritesTheLines) {
  TTaxReportFilterOptions options;
  options.TaxYearRequired = true;
  options.ShowAuthorityTab = true;
  TQVTaxReportsSetupForm dialog;
  // No period is passed in, and the checks run in a fixed order: period, tax year, the question
  // about tentative values, then the authority. Each accept() gets one step further after the
  // missing value is filled in, and the dialog stays open each time.
  Open(dialog, options, TStringList());
  Dialogs.QueueMessageAnswer(mrOk);
  dialog.cbTaxPeriod->SetText("");
  dialog.UpdateUI();
  dialog.accept();
  dialog.cbTaxPeriod->SetText("W24");
  dialog.cbTaxYear->SetText("");
  dialog.UpdateUI();
  Dialogs.QueueMessageAnswer(mrOk);
  dialog.accept();
  // 2024 is still tentative for the fixture's units and the user may not see it;
  // listed as when another unit has it official.
  if (dialog.cbTaxYear->IndexOfText("2024") < 0) dialog.cbTaxYear->AddItemValuePair("2024", "2024");
  dialog.cbTaxYear->SetText("2024");
  // The authority is left blank from here on. Answering No must stop before that check, while Yes
  // goes on to it, which is why the second round queues two answers.
  dialog.frameAuthority->cbTaxAuthorities->SetText("");
  Dialogs.QueueMessageAnswer(mrNo);
  dialog.accept();
  EXPECT_TRUE(dialog.isVisible()) << "No keeps the dialog";
  Dialogs.QueueMessageAnswer(mrYes);
  Dialogs.QueueMessageAnswer(mrOk);
  dialog.accept();
  // An ASSERT, because the indexes below would run past the end of a shorter list. Message 3 is
  // the tentative values question asked a second time, so the authority refusal is number 4.
  ASSERT_EQ(Dialogs.Messages().size(), 5u);
  EXPECT_EQ(Dialogs.Messages()[0].Message, "You must enter a tax period before you may continue.");
  EXPECT_EQ(Dialogs.Messages()[1].Message, "You must enter a tax year before you may continue.");
  EXPECT_EQ(Dialogs.Messages()[2].Message, TentativeValuesQuestion);
  EXPECT_EQ(Dialogs.Messages()[4].Message, "You may not leave the tax authority blank when printing this report.");
  EXPECT_TRUE(dialog.isVisible());

  TQVTaxReportsSetupForm users;
  Open(users, TTaxReportFilterOptions(), TStringList{"TAXPERIOD=W24"});
  // A user name without dates is refused, and the dialog also turns to the page where the dates
  // are missing. The messages of the first dialog are still in the list, so the last one is read.
  users.frameEditDates->edtUser1->setText("CLERK");
  Dialogs.QueueMessageAnswer(mrOk);
  users.accept();
  EXPECT_EQ(Dialogs.Messages().back().Message, "You must enter a date range when filtering for a user name.");
  EXPECT_EQ(users.FilterPageControl->currentWidget(), users.tbsActivityTypes);
  EXPECT_TRUE(users.isVisible());

  // A value year typed that is not listed is refused and cleared, before any question.
  TQVTaxReportsSetupForm typed;
  Open(typed, TTaxReportFilterOptions(), TStringList{"TAXPERIOD=W24"});
  typed.cbTaxYear->SetText("2028");
  // The count is taken first because earlier messages remain. Exactly one more proves that the
  // tentative values question was not asked for the refused year.
  const std::size_t asked = Dialogs.Messages().size();
  Dialogs.QueueMessageAnswer(mrOk);
  typed.accept();
  ASSERT_EQ(Dialogs.Messages().size(), asked + 1);
  EXPECT_EQ(Dialogs.Messages().back().Message, InvalidComboRecordMessage);
  EXPECT_EQ(typed.cbTaxYear->Text(), "");
  EXPECT_TRUE(typed.isVisible());

  TStringList criteria{"TAXPERIOD=W24", "OLD=1"};
  TTaxReportFilterOptions cancelled;
  // ShowQVTaxReportsFilterForm blocks in its own event loop until the dialog closes. The timer has
  // to be started before it, and fires inside that loop to cancel the dialog.
  QTimer::singleShot(0, [] {
    if (QWidget* modal = QApplication::activeModalWidget()) qobject_cast<QDialog*>(modal)->reject();
  });
  EXPECT_FALSE(ShowQVTaxReportsFilterForm(criteria, cancelled));
  // Cancel returns false but still replaces the caller's lines: the old entry is gone, and the
  // period passed in as TAXPERIOD comes back under the control's name, CBTAXPERIOD.
  EXPECT_LT(criteria.IndexOfName("OLD"), 0);
  EXPECT_EQ(criteria.Values("CBTAXPERIOD"), "W24");
  EXPECT_FALSE(cancelled.EnglishSQL.empty());
}

// The dialog always sends a class list: a condition on the value rows, so it
// is read from the current/final row of the chosen year, not from any year.
TEST_F(TaxFilterDialogsTest, TheClassListIsReadFromTheValueYearsRow) {
  TTaxReportFilterOptions options;
  TQVTaxReportsSetupForm dialog;
  Open(dialog, options, TStringList{"TAXPERIOD=W24"});
  dialog.cbTaxYear->SetText("2026");
  dialog.UpdateUI();
  TStringList lines;
  dialog.WriteOutput(lines, options);
  EXPECT_EQ(options.SearchCriteria.TaxYear, "2026");
  EXPECT_EQ(options.SearchCriteria.ValueYear, "2026");
  // Two parts have to work together: the class list picks value rows, and the AsOfDate part
  // narrows them to the latest row of 2026. Without the second, a parcel that had a listed class
  // in some other year would be picked as well.
  const std::string where = options.SearchCriteria.GetWhere("");
  EXPECT_NE(where.find(" (p.parcelnbr in (select ParcelNbr from PARCELVALUES WHERE  propertyclass in ( "),
            std::string::npos)
      << where;
  EXPECT_NE(where.find(" (AsOfDate = (select max(AsOfDate) from PARCELVALUES pv where pv.TaxYear = '2026' and "
                       "pv.Parcelnbr = p.parcelnbr) ) "),
            std::string::npos)
      << where;
}

TEST_F(TaxFilterDialogsTest, TheReadableTextSearchCriteriaAndSavedUserParameters) {
  // Tracking of bankruptcies depends on this system option, so it is stored before the dialog is
  // opened. "update or insert" works whether or not the option already has a row.
  Commit(
      "update or insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE) values ('JX.TBC.BILLINGTYPE', 'Y') "
      "matching (OPTIONNAME)");
  // The options hold a bare pointer to this object and WriteOutput fills it, so it has to stay
  // alive until the last WriteOutput.
  TQVTaxReportParamCriteria params;
  TTaxReportFilterOptions options;
  options.ShowBankruptcy = true;
  options.UseSettlement = true;
  options.HideSwampCode = false;
  options.ParamCriteria = &params;
  TQVTaxReportsSetupForm dialog;
  Open(dialog, options, TStringList{"TAXPERIOD=W24"});
  // isHidden() tells whether the control itself was hidden. It can be asked while another page is
  // in front, when isVisible() would be false for a control that is part of the set-up.
  ASSERT_FALSE(dialog.frameTaxBillOptions->rgBankrupcy->isHidden());
  // Index 2 is the choice Only, which comes out as vnsOnly in the parameters and as O in the
  // stored row.
  dialog.frameTaxBillOptions->rgBankrupcy->SetItemIndex(2);
  dialog.FilterPageControl->setCurrentWidget(dialog.tbsTaxBillOptions);
  SaveScreenshot(&dialog, "tax_report_filter_bankruptcy");
  ExpectButtonsBelowCaption(dialog.frameTaxBillOptions->rgBankrupcy);
  dialog.frameTaxBillOptions->rbDeferredYes->setChecked(true);
  dialog.frameTaxBillOptions->rbPaymentStatusPaid->setChecked(true);
  dialog.cbTaxYear->SetText("2024");
  dialog.UpdateUI();
  dialog.frameValues->edtEndCurrentAssessed->setText("5000");
  // The edit date filter is switched from all types to the selected ones, so an item has to be
  // selected too. Its caption Tax Bill Edits stands in the text, its code TAXBILL in the criteria.
  dialog.frameEditDates->rbThisData->setChecked(true);
  Select(dialog.frameEditDates->lbEdits, "Tax Bill Edits");
  dialog.frameEditDates->edtBeginLastEditDate->setText("01/01/2024");
  dialog.frameEditDates->edtEndLastEditDate->setText("12/31/2024");
  TStringList lines;
  dialog.WriteOutput(lines, options);
  // The parts follow a fixed order: period, classes, tax bill options, values, edit dates. The
  // bankruptcy choice is not in this text; it travels in the parameters. The class line is there
  // although nothing was set on that page.
  EXPECT_EQ(options.EnglishSQL,
            "Tax Period = W24\r\nExclude Retired Classes\r\nDeferred - Yes\r\nPayment Status - Paid\r\n TaxYear = "
            "2024\r\nAssessed <= 5000\r\n"
            "Current/Final Value for Tax Year\r\nTax Bill Edits Last Edit Date >= 01/01/2024 and Tax Bill Edits Last "
            "Edit Date <= 12/31/2024\r\n");
  EXPECT_EQ(options.SearchCriteria.TaxYear, "2024");
  // The current/final value shown is that of the chosen year.
  EXPECT_EQ(options.SearchCriteria.ValueYear, "2024");
  EXPECT_TRUE(options.SearchCriteria.MaxAsOfDate);
  EXPECT_FALSE(options.SearchCriteria.MinAsOfDate);
  // The numbers are codes, not flags: 0 stands for Deferred Yes, while the criteria test gets 1
  // for No. Paid is 1 and Partial is 3.
  EXPECT_EQ(options.SearchCriteria.Deferred, 0);
  EXPECT_EQ(options.SearchCriteria.PaymentStatus, 1);
  EXPECT_EQ(options.SearchCriteria.EndAssessed, 5000);
  EXPECT_EQ(options.SearchCriteria.ActivityCodes, "TAXBILL");
  EXPECT_EQ(params.Bankruptcy, vnsOnly);
  // WriteOutput has stored the parameters in SY_RPT_PARAMS under this id. It is kept because the
  // second WriteOutput puts a new id into the same object.
  const int first = params.GetParam_User_ID();
  EXPECT_GT(first, 0);
  EXPECT_EQ(Rows("select PARAM_NAME || '=' || PARAM_VALUE_STRING from SY_RPT_PARAMS where PARAM_USER_ID = " +
                 std::to_string(first) + " order by 1"),
            (std::vector<std::string>{"BANKRUPTCY=O", "USEASOFSETTLEMENT=Y"}));
  dialog.WriteOutput(lines, options);
  EXPECT_NE(params.GetParam_User_ID(), first) << "each run saves a fresh set";
}

// A retired-only report whose class list holds no retired or TIF class
// includes no class: the page, the bills its criteria pick and a restore agree.
TEST_F(TaxFilterDialogsTest, RetiredOnlyWithNoRetiredClassListedPicksNoBill) {
  TTaxReportFilterOptions options;
  options.RetiredOnly = true;
  TQVTaxReportsSetupForm dialog;
  Open(dialog, options, TStringList{"TAXPERIOD=W24"});
  TVNSPropClassListFilterFrame* classes = dialog.frameSelectBy->frameClasses;
  // The list must have entries, otherwise an empty selection would prove nothing. "Selected" with
  // nothing selected has to mean no class here, and must not turn into every class.
  ASSERT_GT(classes->lbItems->count(), 0);
  EXPECT_TRUE(classes->rbSelected->isChecked());
  EXPECT_EQ(classes->GetSelectedKeyValues(), "");
  // GetWhere may return an empty text when nothing is limited. A bare "where" is not valid SQL, so
  // 1 = 1 stands in and lets every bill through.
  const auto picked = [this](TQVRptTaxReportSearchCriteria& criteria) {
    const std::string where = criteria.GetWhere("p");
    return Rows("select p.ParcelNbr from QV_TAXBILL_PARCEL_OWNERS p where " + (where.empty() ? "1 = 1" : where));
  };
  TStringList lines;
  dialog.WriteOutput(lines, options);
  // An empty class list alone could be read as no limit. The criteria therefore carry a flag of
  // their own, and the query has to return no bill because of it.
  EXPECT_TRUE(options.SearchCriteria.NoPropertyClasses);
  EXPECT_TRUE(picked(options.SearchCriteria).empty());
  EXPECT_EQ(lines.Values("RBALLCLASSES"), "N");

  // Lifts the limits and writes into the same options again, so the flag from the first run has to
  // be reset. All three bills come back.
  classes->SetExcludeRetired(false);
  classes->rbAll->click();
  TStringList all;
  dialog.WriteOutput(all, options);
  EXPECT_FALSE(options.SearchCriteria.NoPropertyClasses);
  EXPECT_EQ(picked(options.SearchCriteria).size(), 3u) << "every class gives every bill";

  // The page now stands on all classes. Restoring the first lines, with RBALLCLASSES=N and no
  // class, therefore has to change it visibly.
  dialog.frameSelectBy->SetSpecificControlsValues(lines);
  EXPECT_TRUE(classes->rbSelected->isChecked()) << "restored as saved, not as every class";
  EXPECT_EQ(classes->GetSelectedKeyValues(), "");
}

TEST_F(TaxFilterDialogsTest, TheFramesEdgeCases) {
  TTaxReportFilterOptions options;
  // Both words are given, and Unpaid wins as it does in InitialPaymentStatus. The words are
  // separated by a space here and by a comma in that test.
  options.ReportOptionWords = "DEFAULTPAID DEFAULTUNPAID";
  options.ShowInterestPenalty = true;
  options.HideTaxYear = true;
  TQVTaxReportsSetupForm dialog;
  Open(dialog, options, TStringList{"TAXPERIOD=W24"});
  TQVReportTaxBillOptionsFrame* bill = dialog.frameTaxBillOptions;
  EXPECT_TRUE(bill->rbPaymentStatusUnpaid->isChecked());
  EXPECT_TRUE(bill->edtUnpaidInt->isEnabled());
  EXPECT_EQ(ToLatin1(bill->edtUnpaidInt->text()), "0");
  EXPECT_FALSE(bill->rgBankrupcy->isVisible()) << "bankruptcies are not tracked";
  // The period controls several things at once. Clearing it closes the interest box and the sorts,
  // and setting it again has to open the sorts, so the state must not stick.
  dialog.cbTaxPeriod->SetText("");
  dialog.UpdateUI();
  EXPECT_FALSE(bill->edtUnpaidInt->isEnabled()) << "no period, no interest";
  EXPECT_TRUE(dialog.frameValues->pnlValue->isHidden()) << "no value year, no value choice";
  EXPECT_TRUE(dialog.frameSelectBy->frameClasses->ckbBLLs->isHidden()) << "BLL/LHI only when the report asks";

  EXPECT_FALSE(dialog.SortByIncCombo[0]->isEnabled());
  dialog.cbTaxPeriod->SetText("W24");
  dialog.UpdateUI();
  EXPECT_TRUE(dialog.SortByIncCombo[0]->isEnabled()) << "a period opens the sorts again";
  TQVReportValuesFrame* values = dialog.frameValues;
  // The end box takes over the value when it receives the focus, hence the events run after
  // setFocus(). The two boxes are compared with each other, so the way a currency edit formats
  // 1000 does not matter.
  values->edtBeginCurrentAssessed->setText("1000");
  values->edtEndCurrentAssessed->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(ToLatin1(values->edtEndCurrentAssessed->text()), ToLatin1(values->edtBeginCurrentAssessed->text()))
      << "an empty end takes the beginning";
}

TEST_F(TaxFilterDialogsTest, SplitDateSelectsTheParcelSplitThatYearAlone) {
  // Makes one parcel for each of the fixture's tax bills, with the same split date on all of them,
  // well outside the range searched below.
  Commit(
      "insert into PARCELS (PARCELNBR, SECTION, TOWNSHIP, RANGE, PARENTPARCEL, PROPERTYCLASS, PREVIOUSCLASS,"
      " TAXUNIT, VILLAGECODE, SCHOOLDISTRICT, DEBTSCHOOLDISTRICT, BANKCODE, SPLITDATE, SWAMPCODE, PURCHASEDATE,"
      " OWNERSORTNAME, PROPSORTADDR, DESCRIBEDACRES, HOMESTEADDATE, SWAMPEXEMPTION, TRANSFERDATEFORCAPPED,"
      " UNIQUEID, ZONE, APPRAISALDATE, TBILLSORTNAME, MAPCODE, CREATEDATE) select PARCELNBR, '01', '02N', '03W',"
      " '', '201', '201', TAXUNIT, '', '', '', '', '1899-12-30', '', '1899-12-30', OWNERSORTNAME, 'MAIN ST', 2.5,"
      " '1899-12-30', 0, '1899-12-30', TAXBILLID, '', '1899-12-30', '', '', '2000-01-01' from TAXBILLS");
  // One parcel gets a split date inside 2024. The other two must not be found, even though all
  // three were inserted together.
  Commit("update PARCELS set SPLITDATE = '2024-06-01' where PARCELNBR = '12-345-2'");
  // The frame runs without a dialog, so the test itself sets the modes and the table name, and
  // does so before SetInitialStates.
  TQVReportEditDateFrame frame;
  frame.Modes.ParcelActivitiesOnly = true;
  frame.TableName = "qv_parcels";
  frame.SetInitialStates();
  frame.rbThisData->setChecked(true);
  Select(frame.lbEdits, "Split Date");
  frame.edtBeginLastEditDate->setText("01/01/2024");
  frame.edtEndLastEditDate->setText("12/31/2024");
  TStringList lines;
  frame.GetSpecificControlsValues(lines);
  // The condition comes back with its own leading "and", which is why the queries put 1=1 in front
  // of it.
  std::string sql;
  frame.GetSQL(lines, false, sql);
  EXPECT_EQ(Rows("select parcelnbr from qv_parcels where 1=1" + sql + " order by 1"),
            (std::vector<std::string>{"12-345-2"}))
      << sql;
  // Select() adds to the selection, so Split Date has to be taken out first. The lines are cleared
  // as well, so that the second query is built from the new choice alone.
  frame.lbEdits->clearSelection();
  Select(frame.lbEdits, "Parcel General Information Edits");
  // The wide range covers the last edit of every parcel, whenever the test runs before 2100.
  // Finding all three shows that the split date no longer limits the result.
  frame.edtBeginLastEditDate->setText("01/01/2000");
  frame.edtEndLastEditDate->setText("12/31/2099");
  lines.Clear();
  frame.GetSpecificControlsValues(lines);
  frame.GetSQL(lines, false, sql);
  EXPECT_EQ(Rows("select count(*) from qv_parcels where 1=1" + sql), (std::vector<std::string>{"3"}))
      << "the parcels' own last edits: every one";
}

TEST_F(TaxFilterDialogsTest, TheAdvancedFilterListsTheDeferredBillAndASavedFilterGivesItAgain) {
  // One of the three W24 bills is deferred, so a filter that ignored the check box would return
  // three rows instead of this one.
  Commit("update TAXBILLS set DEFERREDYN = 'Y' where PARCELNBR = '12-345-3'");
  TStringList criteria;
  {
    TQVParcelsFilterForm dialog;
    Open(dialog, BillSearch());
    EXPECT_FALSE(dialog.ckbDeferredOnly->isHidden());
    EXPECT_FALSE(dialog.PageShown(dialog.tbsValues));
    dialog.cbTaxPeriod->SetText("W24");
    dialog.ckbDeferredOnly->setChecked(true);
    dialog.UpdateUI();
    const TParcelFilterTexts texts = dialog.WriteOutput(criteria);
    EXPECT_EQ(texts.English, "Tax Period = W24\r\nInclude Only Deferred Tax Bills\r\nExclude Retired Classes");
    // The condition is run against the view and not compared as text, which leaves its wording
    // free as long as it picks the right bill.
    EXPECT_EQ(Bills(texts.Where), (std::vector<std::string>{"12-345-3"})) << texts.Where;
    EXPECT_EQ(texts.WhereNoPeriod.find("TaxPeriod"), std::string::npos) << texts.WhereNoPeriod;
    Dialogs.QueueMessageAnswer(mrOk);
    dialog.SaveFilter("Deferred W24");
    EXPECT_TRUE(dialog.SavedFiltersChanged());
    Shoot(dialog, "advanced_filter");
  }
  {
    TQVParcelsFilterForm dialog;
    Open(dialog, BillSearch());
    // The box starts unticked in a new dialog, so the deferred bill found below can come only from
    // the saved filter.
    EXPECT_FALSE(dialog.ckbDeferredOnly->isChecked());
    dialog.ApplyFilter("Deferred W24");
    TStringList again;
    const TParcelFilterTexts texts = dialog.WriteOutput(again);
    EXPECT_EQ(Bills(texts.Where), (std::vector<std::string>{"12-345-3"})) << texts.Where;
  }
  {
    TParcelFilterOptions options = BillSearch();
    // Lines that name a single control must leave the others at their initial state. The condition
    // is therefore the period alone, and the unticked box is written out as FALSE instead of being
    // left out.
    options.FilterLines = "CBTAXPERIOD=W24";
    TQVParcelsFilterForm dialog;
    Open(dialog, options);
    TStringList loaded;
    const TParcelFilterTexts texts = dialog.WriteOutput(loaded);
    EXPECT_EQ(texts.Where, "TaxPeriod = 'W24'") << "every other control at its initial state";
    EXPECT_EQ(loaded.Values("CKBDEFERREDONLY"), "FALSE");
  }
}

// The period is typed in capitals; the readable text carries the Selection
// page's choice; a shown value choice adds its line to the criteria.
TEST_F(TaxFilterDialogsTest, TheAdvancedFiltersTextCarriesTheSelectionPage) {
  TQVParcelsFilterForm dialog;
  Open(dialog, BillSearch());
  // The text is typed key by key into the combo's line edit, because the change to capitals
  // belongs to typing and setting the text in code would not test it.
  dialog.cbTaxPeriod->lineEdit()->clear();
  dialog.cbTaxPeriod->lineEdit()->setFocus();
  QTest::keyClicks(dialog.cbTaxPeriod->lineEdit(), "w24");
  EXPECT_EQ(dialog.cbTaxPeriod->Text(), "W24");
  TQorListBoxFilterTopFrame* classes = dialog.frameSelectBy->frameClasses;
  classes->rbSelected->click();
  // The row is found by its key, not by its place or caption. The ASSERT stops the test if 201 is
  // missing, since item(-1) would give a null pointer.
  const int row = classes->GetListKeyValues().IndexOf("201");
  ASSERT_GE(row, 0);
  classes->lbItems->item(row)->setSelected(true);
  dialog.UpdateUI();
  TStringList lines;
  const TParcelFilterTexts texts = dialog.WriteOutput(lines);
  EXPECT_NE(texts.English.find("\r\nPropertyClass in (201)"), std::string::npos) << texts.English;
  // Both sides are queries: the dialog's condition and one written by hand must return the same
  // bills, however the dialog words it.
  EXPECT_EQ(Bills(texts.Where), Bills("TaxPeriod = 'W24' and PropertyClass = '201'")) << texts.Where;
  EXPECT_EQ(lines.IndexOfName("FILTER_GETMBOR"), -1) << "the bill search hides the value choice";

  // The counterpart to the bill search: here the value choice is shown, so FILTER_GETMBOR is
  // written, and the choice made gives N.
  TParcelFilterOptions parcels;
  parcels.HideValueOptions = false;
  parcels.ShowChangedDeferred = false;
  parcels.ShowTaxPeriod = false;
  TQVParcelsFilterForm parcelSearch;
  Open(parcelSearch, parcels);
  parcelSearch.frameValues->rbTBillValue->setChecked(true);
  TStringList parcelLines;
  parcelSearch.WriteOutput(parcelLines);
  EXPECT_EQ(parcelLines.Values("FILTER_GETMBOR"), "N");
}

// The classes follow the roll types chosen; a period newly set brings the
// template's property type back.
TEST_F(TaxFilterDialogsTest, TheSelectionPagesClassesFollowTheRollTypes) {
  // Sets up two roll types with one class moved to each: 251 belongs to ADV and 201 to IFT.
  // Choosing IFT must then leave 201 alone in the class list.
  Commit("insert into TAXROLLTYPES (TAXROLLCODE, DESCRIPTION, CERTIFICATEREQUIRED) values ('ADV', 'Ad valorem', 'N')");
  Commit(
      "insert into TAXROLLTYPES (TAXROLLCODE, DESCRIPTION, CERTIFICATEREQUIRED) values ('IFT', 'Industrial "
      "facilities', "
      "'Y')");
  Commit(
      "insert into CLASSES (PROPERTYCLASS, CLASSDESC, PROPERTYTYPE, RETIREDYN, TAXROLLCODE) values ('251', 'Personal', "
      "'P', 'N', 'ADV')");
  Commit("update CLASSES set TAXROLLCODE = 'IFT' where PROPERTYCLASS = '201'");
  // The classes were changed by SQL behind the cache's back, so it has to be told before the frame
  // reads its list.
  gCachedViewClasses().TableChanged();
  for (const char* type : {"('P', 'Personal')", "('R', 'Real')"})
    Commit(std::string("update or insert into PROPERTYTYPES (PROPERTYTYPE, DESCRIPTION) values ") + type +
           " matching (PROPERTYTYPE)");
  TQVReportSelectByFrame frame;
  frame.ReportOptionWords = "PROPTYPE_REAL";
  frame.SetInitialStates();
  frame.show();
  QApplication::processEvents();
  TQorListBoxFilterTopFrame* rolls = frame.frameRollTypes->frameTaxRollTypes;
  // Makes sure that the second row is IFT, because the click further down goes to row 1 by
  // position.
  ASSERT_EQ(rolls->GetListKeyValues().IndexOf("IFT"), 1);
  const int allClasses = frame.frameClasses->lbItems->count();
  // With more than one class at the start, the narrowing to a single class is a real change and
  // not the state the list was already in.
  ASSERT_GT(allClasses, 1);
  QTest::mouseClick(rolls->rbSelected, Qt::LeftButton);
  QListWidget* list = rolls->lbItems;
  // A real click needs the row's position inside the viewport, which is why the frame was shown
  // and its events run beforehand.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
  EXPECT_EQ(frame.frameClasses->GetListKeyValues().Texts(), (std::vector<std::string>{"201"}));
  QTest::mouseClick(rolls->rbAll, Qt::LeftButton);
  EXPECT_EQ(frame.frameClasses->lbItems->count(), allClasses);

  EXPECT_EQ(frame.framePropTypes->GetSelectedKeyValues(), "'R'");
  // Clears the property type, then sets a period the frame has not had yet, which brings R back.
  // The same steps with W24 again must leave the choice empty, since the period has not changed.
  frame.framePropTypes->SetInitialStates();
  frame.SetTaxPeriod("W24");
  EXPECT_EQ(frame.framePropTypes->GetSelectedKeyValues(), "'R'") << "the period set";
  frame.framePropTypes->SetInitialStates();
  frame.SetTaxPeriod("W24");
  EXPECT_EQ(frame.framePropTypes->GetSelectedKeyValues(), "") << "the same period again leaves the choice";
}

TEST_F(TaxFilterDialogsTest, WithBankruptciesTrackedTheTaxBillOptionsPageGivesTheChoices) {
  Commit(
      "update or insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE) values ('JX.TBC.BILLINGTYPE', 'Y') "
      "matching (OPTIONNAME)");
  Commit("update TAXBILLS set JXBILLINGTYPE = 1 where PARCELNBR = '12-345-1'");
  // Bills 1 and 3 are deferred and bill 1 is also a bankruptcy. Deferred-only with Bankruptcy No
  // must drop bill 1 by its billing type and bill 2 for not being deferred, which leaves bill 3.
  Commit("update TAXBILLS set DEFERREDYN = 'Y' where PARCELNBR in ('12-345-1', '12-345-3')");
  TQVParcelsFilterForm dialog;
  Open(dialog, BillSearch());
  // With tracking on, the deferred choice moves to the Tax Bill Options page and the form's own
  // box is hidden. Both write the same CKBDEFERREDONLY line.
  EXPECT_TRUE(dialog.ckbDeferredOnly->isHidden());
  ASSERT_TRUE(dialog.PageShown(dialog.tbsTaxBillOptions));
  dialog.cbTaxPeriod->SetText("W24");
  dialog.FilterPageControl->setCurrentWidget(dialog.tbsTaxBillOptions);
  ExpectButtonsBelowCaption(dialog.frameTBC->rgBankrupcy);
  dialog.frameTBC->rgBankrupcy->SetItemIndex(1);
  dialog.frameTBC->ckbDeferredOnly->setChecked(true);
  dialog.UpdateUI();
  TStringList lines;
  const TParcelFilterTexts texts = dialog.WriteOutput(lines);
  EXPECT_EQ(Bills(texts.Where), (std::vector<std::string>{"12-345-3"})) << texts.Where;
  EXPECT_EQ(texts.English,
            "Tax Period = W24\r\nBankruptcy = No\r\nInclude Only Deferred Tax Bills\r\nExclude Retired Classes");
  EXPECT_EQ(lines.Values("BANKRUPTCY"), "No");
  EXPECT_EQ(lines.Values("CKBDEFERREDONLY"), "TRUE");

  // The system option is still on, but a parcel search set up this way shows no Tax Bill Options
  // page. The set-up of the dialog decides too, not the option alone.
  TParcelFilterOptions parcels;
  parcels.ShowNotesTab = true;
  parcels.HideSwampCode = false;
  parcels.HideValueOptions = false;
  parcels.ShowChangedDeferred = false;
  parcels.ShowTaxPeriod = false;
  TQVParcelsFilterForm parcelSearch;
  Open(parcelSearch, parcels);
  EXPECT_TRUE(parcelSearch.cbTaxPeriod->isHidden());
  EXPECT_FALSE(parcelSearch.cbTaxYear->isHidden());
  EXPECT_FALSE(parcelSearch.PageShown(parcelSearch.tbsTaxBillOptions));
  Shoot(dialog, "advanced_filter_tracked");
  Shoot(parcelSearch, "advanced_filter_parcels");
}

}  // namespace
