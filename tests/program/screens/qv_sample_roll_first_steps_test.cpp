// The README's first steps with the shipped sample roll, walked in QV as a
// new office walks them on the database File > New makes (no unit, period,
// levy or authority): the authorities and the tax units in the System
// Preferences, W24 by the Tax Roll Setup's Create/Clone tool, its levies on
// the screen's levy view, each unit's files through File > Import > "Load
// County Tax Rolls", and the pay list with the sample's bills; then two days'
// work: five payments at the counter, a void on the later day, an e-payment
// batch, the reports of the days, whose totals are sums over the database,
// and the general-ledger export of the days to its finished file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <filesystem>

#include <QComboBox>
#include <QPointer>
#include <QPrinter>
#include <QTimer>
#include <fstream>
#include <functional>
#include <sstream>
#include "admin/screens/code_record_form.h"
#include "admin/screens/code_table_panel.h"
#include "admin/screens/code_table_panels.h"
#include "admin/screens/collections_prefs_panel.h"
#include "admin/screens/folder_option_field.h"
#include "admin/screens/gl_export_prefs_panel.h"
#include "admin/screens/list_detail_pages.h"
#include "admin/screens/software_config_panel.h"
#include "admin/screens/unit_record_pages.h"
#include "cashiering/screens/epayment_import_tool_form.h"
#include "cashiering/screens/escrow_agent_form.h"
#include "cashiering/screens/escrow_batch_frame.h"
#include "cashiering/screens/escrow_post_report_tool_form.h"
#include "cashiering/screens/escrow_post_tool_form.h"
#include "cashiering/screens/pay_list_form.h"
#include "cashiering/screens/pay_list_frame.h"
#include "cashiering/screens/payment_distribution_form.h"
#include "cashiering/screens/payment_header_frame.h"
#include "cashiering/screens/receipt_confirmation.h"
#include "cashiering/screens/tax_receipt_form.h"
#include "cashiering/screens/tax_receipt_quick_search_form.h"
#include "cashiering/screens/tax_receipt_void_form.h"
#include "data/storage/storage_access.h"
#include "foundation/services/metadata/db_alias_service.h"
#include "foundation/services/metadata/metadata_services.h"
#include "framework/screens/category_detail_form.h"
#include "framework/screens/code_banded_grid.h"
#include "framework/screens/combo_routines.h"
#include "framework/screens/form_panel.h"
#include "framework/screens/qor_memo.h"
#include "framework/screens/small_frames.h"
#include "ground/dbtesting/temp_folder.h"
#include "ground/values/text_basics.h"
#include "importexport/screens/gl_export_wizard_form.h"
#include "importexport/screens/load_county_tax_rolls_form.h"
#include "importexport/screens/zip_extract_frame.h"
#include "parcels/screens/master_file_form.h"
#include "parcels/screens/master_file_quick_search_form.h"
#include "parcels/screens/property_address_frame.h"
#include "qv_report_printing_scope.h"
#include "qv_sample_roll_fixture.h"
#include "reportframework/screens/app_report_selection_form.h"
#include "reports/screens/jx_delinquent_bills_filter_form.h"
#include "reports/screens/qv_epayments_filter_form.h"
#include "reports/screens/qv_receipt_filter_form.h"
#include "reports/screens/qv_report_receipt_frame.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/reportframework/rules/pdf_print_capture.h"
#include "taxperiods/screens/create_clone_tax_period_tool_form.h"
#include "taxperiods/screens/tax_levy_definitions_view.h"
#include "taxperiods/screens/tax_roll_setup_form.h"
#include "taxperiods/screens/tax_roll_setup_pages.h"
#include "taxrules/rules/names/parser_ini_cache.h"
#include "taxrules/rules/payments/tax_receipt_payments.h"
#include "taxrules/rules/sysoptions/sys_options_table.h"
#include "ui/controls/calendar_edit.h"
#include "ui/controls/currency_edits.h"
#include "ui/widgets/latin1_text.h"

namespace sample_roll_first_steps {

// Types an amount into the edit and leaves it with Tab.
void TypeAmount(TQORCurrencyEdit* edit, const char* amount) {
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, amount);
  QTest::keyClick(edit, Qt::Key_Tab);
}

class QVSampleRollFirstStepsTest : public QVSampleRollTest {
 protected:
  // 5. The pay list with the sample's bills.
  void ReachThePayList() {
    // "Add to List" puts the worked example's on the list.
    Main->lbTasks->setFocus();
    QTest::keyClick(Main->lbTasks, Qt::Key_F9);
    ProcessEvents();
    auto* payList = dynamic_cast<TQVTaxReceiptBatchForm*>(Main->HostedForm());
    ASSERT_NE(payList, nullptr) << Errors();
    ASSERT_EQ(payList->lvParcels->topLevelItemCount(), 40) << Errors();
    EXPECT_EQ(payList->lvParcels->topLevelItem(0)->text(0).toStdString(), "12-345-001");
    EXPECT_EQ(payList->lvParcels->topLevelItem(0)->text(1).toStdString(), "SMITH JOHN") << "the owner's name";
    payList->lvParcels->setCurrentItem(payList->lvParcels->topLevelItem(0));
    payList->btnAddToList->click();
    ProcessEvents();
    QTreeWidget* list = payList->framePayList->lvTaxBillBatchListView;
    ASSERT_EQ(list->topLevelItemCount(), 1) << Errors();
    EXPECT_EQ(list->topLevelItem(0)->text(1).toStdString(), "12-345-001");
    SaveScreenshot(Main.get(), "first_steps_pay_list");
  }

  // The parcel search by property address finds the loaded parcels on the
  // street, and with a number the one parcel at it; the parcel listing of
  // the street gives each row its address.
  void FindParcelsByPropertyAddress() {
    Main->TaskClick(IndexOfCaption(Main->Tasks(), "Parcels"));
    ProcessEvents();
    auto* parcels = dynamic_cast<TQVMasterFileForm*>(Main->HostedForm());
    ASSERT_NE(parcels, nullptr) << Errors();
    TQVMasterFileQuickSearchForm* find = parcels->ParcelQuickSearch();
    const auto found = [&](const char* number, const char* street) {
      find->ClearControls();
      find->frameAddress->edtStreetNbr->setText(number);
      find->frameAddress->edtStreetName->setText(street);
      QTest::mouseClick(find->btnSearch, Qt::LeftButton);
      ProcessEvents();
      std::vector<std::string> listed;
      for (int i = 0; i < parcels->GetListViewCount(); ++i) {
        parcels->SetListViewIndex(i);
        listed.push_back(parcels->GetSelectedParcel());
      }
      std::sort(listed.begin(), listed.end());
      return listed;
    };
    EXPECT_EQ(found("", "main"),
              (std::vector<std::string>{"12-345-001", "12-345-013", "12-345-016", "14-345-002", "14-345-008"}))
        << Errors();
    EXPECT_EQ(found("414", "MAIN"), std::vector<std::string>{"12-345-013"});
    SaveScreenshot(Main.get(), "first_steps_parcels_by_address");

    std::string listing = "'N'";  // GetNames_In, then the listing's other 44 inputs
    for (int input = 1; input < 45; ++input)
      listing += input == 7 || input == 10 ? ", 'MAIN'" : input == 24 ? ", 2024" : ", null";
    EXPECT_EQ(Column("select list(PARCELNBR || '=' || trim(substring(PROPSORTADDR from 1 for 59)) || '/' || "
                     "trim(substring(PROPSORTADDR from 60 for 8)), ',') from (select * from JX_RPT_PARCEL_EXEC(" +
                     listing + ") order by PARCELNBR)")
                  .front(),
              "12-345-001=MAIN ST/123,12-345-013=MAIN ST/414,12-345-016=MAIN ST/39,14-345-002=MAIN ST/784,"
              "14-345-008=MAIN ST/884");
  }

  // 6. Edit > Adjust System Preferences for the counter: the sample's
  // parcel-number format, the change a counter may give, the e-payment
  // method.
  void SetUpTheCounter() {
    OnNextModal([this](QWidget* opened) {
      auto& dialog = dynamic_cast<TQorCategoryDetailForm&>(*opened);
      auto* software = dynamic_cast<TQVSoftwareConfigPanelForm*>(ShowCategoryPage(dialog, "Software Configuration"));
      ASSERT_NE(software, nullptr);
      software->edtParcelNbrFormat->SetText(">99-999-999");
      SaveScreenshot(&dialog, "first_steps_parcel_format");
      auto* collections = dynamic_cast<TQVSysPrefTBCForm*>(ShowCategoryPage(dialog, "Tax Bills and Collections"));
      ASSERT_NE(collections, nullptr);
      collections->edtMaxChangeReturned->SetCurrencyValue(Currency::Parse("5.00"));
      SaveScreenshot(&dialog, "first_steps_collections");
      auto* ledger = dynamic_cast<TQVGLExportConfigPanelform*>(ShowCategoryPage(dialog, "General Ledger Export"));
      ASSERT_NE(ledger, nullptr);
      SetComboKeyValue(ledger->cbExportType, "2");
      ledger->edtZipFileDir->Edit->setText(QString::fromStdString(Work.Path() + "/"));
      SaveScreenshot(&dialog, "first_steps_gl_export");
      auto* methods = dynamic_cast<TQVPaymentMethodPanelForm*>(ShowCategoryPage(dialog, "Payment Methods"));
      ASSERT_NE(methods, nullptr);
      methods->btnNew->click();
      qobject_cast<QLineEdit*>(methods->Form->Control("PAYMENTMETHODCODE"))->setText("EPAY");
      qobject_cast<QLineEdit*>(methods->Form->Control("PAYMENTMETHODDESC"))->setText("E-Payment");
      SetComboKeyValue(static_cast<QComboBox*>(methods->Form->Control("PAYMENTCATEGORYID")), "3");
      methods->btnSave->click();
      EXPECT_EQ(methods->lbCodes->count(), 2);
      dialog.OkButton->click();
      if (dialog.isVisible()) {
        ADD_FAILURE() << "the preferences stay open";
        dialog.CancelButton->click();
      }
    });
    Trigger("QVEditSystemPreferencesAction");
    ProcessEvents();
    ASSERT_EQ(Column("select list(PAYMENTMETHODCODE || ' ' || PAYMENTCATEGORYID || ' ' || CASHDRAWERYN, ', ') from "
                     "(select * from PAYMENTMETHODS order by PAYMENTMETHODCODE)")
                  .front(),
              "CASH 0 Y, EPAY 3 N")
        << Errors() << ::testing::PrintToString(NewMessages())
        << Column("select list(OPTIONNAME || '=' || OPTIONVALUE, '; ') from QV_SYSOPTIONS").front();
  }

  // 7. The general-ledger accounts on Tax Roll Setup (Season W, Year 24):
  // unit 010's "GL Accounts" page, Save, "Copy To All" for unit 020; then
  // each levy's "GL Acco&unts" page.
  void SetTheGLAccounts() {
    Main->TaskClick(IndexOfCaption(Main->Tasks(), "Tax Roll Setup"));
    ProcessEvents();
    auto* screen = dynamic_cast<TQVTaxRollSetUpForm*>(Main->HostedForm());
    ASSERT_NE(screen, nullptr) << Main->HostedClassName();
    SearchTaxRollSetup(screen, "W", "24");
    ASSERT_EQ(screen->List().GetItemCount(), 2);
    screen->ListDblClick();
    ProcessEvents();
    ASSERT_NE(screen->CurrentRow(), nullptr);
    screen->pages->setCurrentIndex(TQVTaxRollSetUpPages::PageGLAccounts);
    screen->btnEdit->click();
    const char* const unitAccounts[] = {"101-400-100", "101-400-200", "101-400-300", "101-250-000",
                                        "101-260-000", "101-001-000", "101-002-000"};
    for (std::size_t i = 0; i < std::size(unitAccounts); ++i) screen->pages->AccountEdits[i]->setText(unitAccounts[i]);
    SaveScreenshot(Main.get(), "first_steps_unit_gl_accounts");
    screen->btnSave->click();
    ProcessEvents();
    ASSERT_EQ(Main->GetMode(), 0) << Errors();
    Dialogs.QueueMessageAnswer(mrYes);  // copy the accounts to every row of W24
    Dialogs.QueueMessageAnswer(mrOk);   // the rows copied
    screen->pages->btnCopyGLAccounts->click();
    ProcessEvents();
    EXPECT_EQ(Column("select count(*) from TAXUNITCONTROL where TAXPERIOD = 'W24' and CASHDEBITACCOUNTNBR = "
                     "'101-001-000' and OTHERPAYACCOUNTNBR = '101-002-000' and ADMINTAXACCOUNTNBR = '101-400-100'")
                  .front(),
              "2")
        << Errors();

    Main->ViewClick(IndexOfCaption(Main->RelatedItems().Steps, "Tax Levy Definitions"));
    ProcessEvents();
    ASSERT_EQ(screen->CurrentView(), TQVTaxRollSetUpForm::ViewLevies);
    TQVTaxLevyDefinitionsView& levies = *screen->levies;
    int accountsPage = -1;
    for (int i = 0; i < levies.pgcLevies->count(); ++i)
      if (levies.pgcLevies->tabText(i) == QStringLiteral("GL Acco&unts")) accountsPage = i;
    ASSERT_GE(accountsPage, 0);
    for (const char* levy : {"CNTY", "DRAIN", "SCHOP", "TWP"}) {
      levies.SelectLevy(levy);
      levies.pgcLevies->setCurrentIndex(accountsPage);
      screen->btnEdit->click();
      const std::string account = std::string("201-") + levy;
      levies.edtTaxAccount->setText(QString::fromStdString(account + "-1"));
      levies.edtPenaltyAccount->setText(QString::fromStdString(account + "-2"));
      levies.edtInterestAccount->setText(QString::fromStdString(account + "-3"));
      screen->btnSave->click();
      ProcessEvents();
      ASSERT_EQ(Main->GetMode(), 0) << levy << ": " << Errors();
    }
    SaveScreenshot(Main.get(), "first_steps_levy_gl_accounts");
    EXPECT_EQ(Column("select count(*) from TAXES where TAXPERIOD = 'W24' and TAXACCOUNTNBR starting with '201-' and "
                     "PENALTYACCOUNTNBR starting with '201-' and INTERESTACCOUNTNBR starting with '201-'")
                  .front(),
              "4")
        << Errors();
  }

  // F9 on that day: the pay list, its accounting date the day.
  TQVTaxReceiptBatchForm& OpenThePayListOn(TDateTime day) {
    Storage()->SetTestDate(day);
    ProgramPayList()->SetPayoffDate(day);
    ProgramPayList()->SetAccountingDate(day);
    gCachedSysOptionsTable.SysOptionsTableChanged();
    Main->lbTasks->setFocus();
    QTest::keyClick(Main->lbTasks, Qt::Key_F9);
    ProcessEvents();
    auto* payList = dynamic_cast<TQVTaxReceiptBatchForm*>(Main->HostedForm());
    if (!payList) throw std::runtime_error("the pay list is not hosted");
    return *payList;
  }

  // The clerk types the parcel's digits, Enter, OK on the period prompt; then
  // "&Prepare Receipts" with the amount received (cash unless a check
  // number is given) and "P&ost Payment". The receipt number made.
  std::string PayAtTheCounter(TQVTaxReceiptBatchForm& payList, const char* digits, const char* received = "",
                              const char* checkNumber = "") {
    payList.edtParcelNumber->setFocus();
    payList.edtParcelNumber->selectAll();
    QTest::keyClicks(payList.edtParcelNumber, digits);
    OnNextModal([](QWidget* prompt) { prompt->findChild<QPushButton*>("OkButton")->click(); });
    QTest::keyClick(payList.edtParcelNumber, Qt::Key_Return);
    ProcessEvents();
    QTreeWidget* rows = payList.framePayList->lvTaxBillBatchListView;
    EXPECT_EQ(rows->topLevelItemCount(), 1) << digits << ": " << Errors();
    if (rows->topLevelItemCount() != 1) return {};
    std::string receipt;
    const std::string name = std::string("day_receipt_") + digits;
    OnNextModal([&](QWidget* dialog) {
      auto* details = static_cast<TQVTaxBillPaymentDistributionForm*>(dialog);
      ShowActive(details);  // Tab leaves the amount only in the active window
      if (*received) TypeAmount(details->edtAmountRcvd, received);
      if (*checkNumber) {
        const std::string amount = ToLatin1(details->edtAmountRcvd->text());
        details->frameTaxPaymentHeader->edtCheckNumber->setText(checkNumber);
        TypeAmount(details->frameTaxPaymentHeader->edtCheckAmount, amount.c_str());
        TypeAmount(details->frameTaxPaymentHeader->edtTotalCash, "0");
      }
      SaveScreenshot(details, name);
      OnNextModal([&](QWidget* confirmation) {
        auto* frame = static_cast<TQVTaxReceiptConfirmationForm*>(confirmation)->frameConfirmations;
        if (frame->lvTaxDetail->topLevelItemCount() > 0)
          receipt = frame->lvTaxDetail->topLevelItem(0)->text(2).toStdString();
        frame->btnClose->click();
      });
      details->btnPrintReceipt->click();
      if (details->isVisible()) {
        ADD_FAILURE() << digits << ": the details stay open: " << Errors();
        details->btnCancel->click();
      }
    });
    payList.btnContinueTaxBillPay->click();
    ProcessEvents();
    return receipt;
  }

  // Reports > menu > report through its filter dialog of class Dialog, which
  // answer fills and confirms, printed to a PDF; the PDF's pages.
  template <class Dialog>
  std::vector<std::string> PrintFromReportsMenu(const char* menu, const char* report,
                                                const std::function<void(Dialog*)>& answer) {
    const std::string pdf = Work.Path() + "/report.pdf";
    std::filesystem::remove(pdf);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    const TQvReportPrintingForTest printing(&printer);
    QAction* entry = ReportsEntry(menu);
    if (!entry) {
      ADD_FAILURE() << "no " << menu << " reports";
      return {};
    }
    bool asked = false;
    OnNextModal([&](QWidget* widget) {
      auto* selection = dynamic_cast<TQVReportSelectionForm*>(widget);
      ASSERT_NE(selection, nullptr);
      const auto found = selection->tvReports->findItems(report, Qt::MatchExactly | Qt::MatchRecursive);
      ASSERT_FALSE(found.isEmpty()) << report;
      selection->tvReports->setCurrentItem(found.front());
      OnNextModal([&](QWidget* filter) {
        auto* dialog = dynamic_cast<Dialog*>(filter);
        ASSERT_NE(dialog, nullptr) << filter->metaObject()->className();
        asked = true;
        answer(dialog);
      });
      selection->btnOK->click();
    });
    entry->trigger();
    ProcessEvents();
    EXPECT_TRUE(asked) << report;
    EXPECT_TRUE(HandledErrors.empty()) << report << ": " << Errors();
    HandledErrors.clear();
    return std::filesystem::exists(pdf) ? PdfPages(pdf) : std::vector<std::string>{};
  }

  // Tax Receipts (F4) on that day: the receipt found by its number, voided
  // from its detail with the day as its accounting date.
  void VoidOn(TDateTime day, TDateTime taken, const std::string& receipt) {
    Storage()->SetTestDate(day);
    Main->lbTasks->setFocus();
    QTest::keyClick(Main->lbTasks, Qt::Key_F4);
    ProcessEvents();
    auto* screen = dynamic_cast<TQVTaxReceiptForm*>(Main->HostedForm());
    ASSERT_NE(screen, nullptr) << Main->HostedClassName();
    auto* search = dynamic_cast<TQVTaxReceiptsQuickSearchForm*>(screen->QuickSearchForm());
    ASSERT_NE(search, nullptr);
    search->edtBeginAcntDate->SetDate(taken);
    search->edtEndAcntDate->SetDate(taken);
    search->btnSearch->click();
    ProcessEvents();
    SaveScreenshot(Main.get(), "day_tax_receipts");
    QTreeWidget* list = screen->ListView();
    QTreeWidgetItem* found = nullptr;
    for (int i = 0; i < list->topLevelItemCount() && !found; ++i)
      if (list->topLevelItem(i)->text(0).toStdString().find(receipt) != std::string::npos)
        found = list->topLevelItem(i);
    ASSERT_NE(found, nullptr) << receipt << " " << list->topLevelItemCount() << " " << Errors();
    list->setCurrentItem(found);
    Main->ViewClick(IndexOfCaption(Main->RelatedItems().Steps, "Receipt Detail"));
    ProcessEvents();
    ASSERT_TRUE(screen->btnVoid->isEnabled());
    OnNextModal([day](QWidget* dialog) {
      auto* voiding = static_cast<TQVTaxReceiptVoidForm*>(dialog);
      EXPECT_EQ(voiding->frameVoid->edtAccountingDate->GetDate(), day);
      SaveScreenshot(dialog, "day_void_receipt");
      voiding->VoidClick();
    });
    Dialogs.QueueMessageAnswer(mrOk);  // the reversing receipt's number told
    screen->btnVoid->click();
    ProcessEvents();
    EXPECT_EQ(Column("select count(*) from QV_JXTAXRECEIPTS where HASBEENVOIDEDYN = 'Y'").front(), "2") << Errors();
  }

  // Tax Receipts' tool Post E-Payments on that day: a new agent of the CSV
  // layout paying by the e-payment method, a new import of sample parcels,
  // the batch summary confirmed.
  void PostAnEPaymentBatch(TDateTime day) {
    Storage()->SetTestDate(day);
    ProgramPayList()->SetPayoffDate(day);
    ProgramPayList()->SetAccountingDate(day);
    const std::string csv = Work.Path() + "/bank.csv";
    std::ofstream(csv, std::ios::binary) << "Parcel,Date,Amount\r\n"
                                         << "12-345-004,02/12/2025,500.00\r\n"
                                         << "12-345-005,02/12/2025,250.00\r\n"
                                         << "14-345-003,02/12/2025,300.00\r\n";
    // F4, Tools "Post E-Payments".
    Main->lbTasks->setFocus();
    QTest::keyClick(Main->lbTasks, Qt::Key_F4);
    ProcessEvents();
    const int tool = IndexOfCaption(Main->RelatedItems().Tools, "Post E-Payments");
    ASSERT_GE(tool, 0);
    OnNextModalOf<TQVPostEscrowToolForm>([&](TQVPostEscrowToolForm* post) {
      TQORTestCustomComboBox* periods = post->frameAgent->cbTaxPeriod;
      periods->setCurrentIndex(periods->findText(QStringLiteral("W24"), Qt::MatchStartsWith));
      OnNextModalOf<TQVNewEscrowAgentForm>([](TQVNewEscrowAgentForm* agent) {
        agent->memName->setPlainText(QStringLiteral("FIRST BANK\nPO BOX 9\nALDEN MI 49612"));
        SetComboKeyValue(agent->cbFileType, "3");
        agent->cbPaymentMethod->setCurrentIndex(
            agent->cbPaymentMethod->findText(QStringLiteral("EPAY"), Qt::MatchStartsWith));
        agent->rbAgainstEachBill->setChecked(true);
        SaveScreenshot(agent, "day_new_agent");
        agent->OkButton->click();
      });
      post->frameAgent->btnNewAgent->click();
      OnNextModalOf<TQVEPaymentImportToolForm>([&](TQVEPaymentImportToolForm* import) {
        import->edtFileName->setText(QString::fromStdString(csv));
        SaveScreenshot(import, "day_epayment_import");
        Dialogs.QueueMessageAnswer(mrOk);  // "Line 1 taken as column titles."
        import->OkButton->click();
      });
      post->frameBatch->btnNewImport->click();
      ProcessEvents();
      SaveScreenshot(post, "day_epayment_pay_list");
      ASSERT_EQ(post->pcWizard->currentIndex(), 1) << Errors();
      EXPECT_EQ(post->framePayList->lvTaxBillBatchListView->topLevelItemCount(), 3) << Errors();
      OnNextModal([this](QWidget* dialog) {
        auto* details = dynamic_cast<TQVTaxBillPaymentDistributionForm*>(dialog);
        ASSERT_NE(details, nullptr) << dialog->metaObject()->className() << " " << Errors();
        SaveScreenshot(details, "day_epayment_summary");
        // Posted, the wizard shows the batch's receipts on its last page.
        details->btnPrintReceipt->click();
      });
      post->btnSummary->click();
      ProcessEvents();
      ProcessEvents();
      SaveScreenshot(post, "day_epayment_posted");
      if (post->pcWizard->currentIndex() == 2) PrintTheBatchReports(*post);
      post->close();
    });
    Main->ToolClick(tool);
    ProcessEvents();
    EXPECT_EQ(Column("select count(*) from QV_EPAYMENTBATCH where BATCHSTATUS = 'P'").front(), "1") << Errors();
    EXPECT_EQ(Column("select count(*) from QV_JXTAXRECEIPTS where ACCOUNTINGDATE = '2025-02-12' and "
                     "HASBEENVOIDEDYN = 'N'")
                  .front(),
              "3")
        << Errors();
  }

  // "P&rint" on the posted batch's receipts page: each of the four Post
  // E-Payment Reports through its filter dialog, preset with the batch, to PDF.
  void PrintTheBatchReports(TQVPostEscrowToolForm& post) {
    const std::string pdf = Work.Path() + "/batch.pdf";
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    const TQvReportPrintingForTest printing(&printer);
    OnNextModalOf<TQVPostEscrowReportToolForm>([&](TQVPostEscrowReportToolForm* reports) {
      SaveScreenshot(reports, "day_epayment_reports");
      for (std::size_t row = 0; row < reports->Reports.size(); ++row) {
        std::filesystem::remove(pdf);
        OnNextModal([](QWidget* filter) {
          if (auto* receipts = dynamic_cast<TQVReceiptFilterForm*>(filter)) {
            receipts->ckbToPrinter->setChecked(true);
            receipts->OKButton->click();
          } else if (auto* batch = dynamic_cast<TQVEPaymentsReportFilterForm*>(filter)) {
            batch->ckbToPrinter->setChecked(true);
            batch->btnOK->click();
          } else {
            ADD_FAILURE() << filter->metaObject()->className();
            filter->close();
          }
        });
        reports->RunReport(static_cast<int>(row));
        ProcessEvents();
        EXPECT_TRUE(HandledErrors.empty()) << reports->Reports[row].Caption << ": " << Errors();
        HandledErrors.clear();
        BatchReports.push_back(std::filesystem::exists(pdf) ? PdfPages(pdf).front() : std::string());
      }
      reports->close();
    });
    post.frameConfirmations->btnPrint->click();
    ProcessEvents();
  }

  // File > Export > "GL Transactions Export" over both days, with the type
  // and folder of the preferences: the trial, Next when in balance, Finish.
  // The totals shown: debits, credits, message.
  std::vector<std::string> ExportTheGL() {
    std::vector<std::string> shown;
    OnNextModal([&](QWidget* window) {
      auto* wizard = dynamic_cast<TVNSGLExportWizForm*>(window);
      ASSERT_NE(wizard, nullptr) << window->metaObject()->className();
      EXPECT_EQ(ToLatin1(wizard->edtFolder->text()), Work.Path() + "/") << "the folder of the preferences";
      EXPECT_EQ(wizard->cbExportType->GetKeyValue(), "2") << "the type of the preferences";
      wizard->edtBeginDate->SetDate(EncodeDate(2025, 2, 10));
      wizard->edtEndDate->SetDate(EncodeDate(2025, 2, 12));
      SaveScreenshot(wizard, "day_gl_export");
      wizard->NextButton->click();
      ProcessEvents();
      SaveScreenshot(wizard, "day_gl_trial");
      shown = {ToLatin1(wizard->lblTotalDebits->text()), ToLatin1(wizard->lblTotalCredits->text()),
               ToLatin1(wizard->lblBalance->text())};
      if (wizard->NextButton->isEnabled()) {
        wizard->NextButton->click();
        ProcessEvents();
        SaveScreenshot(wizard, "day_gl_results");
        wizard->SaveButton->click();
        ProcessEvents();
      }
      if (wizard->isVisible()) {
        ADD_FAILURE() << "the export did not finish: " << shown[2] << " " << Errors();
        wizard->CancelButton->click();
        if (wizard->isVisible()) wizard->reject();
      }
    });
    // From the Overview: the list screens' saved position over a changed
    // list is being mended elsewhere.
    Main->lbTasks->setFocus();
    QTest::keyClick(Main->lbTasks, Qt::Key_F2);
    ProcessEvents();
    Trigger("QVFileGLTransactionsExportAction");
    ProcessEvents();
    return shown;
  }

  // GLTrans.CSV's debits and credits summed as the reports print money.
  std::pair<std::string, std::string> GLFileTotals() const {
    std::ifstream file(Work.Path() + "/GLTrans.CSV");
    std::string line;
    std::string debits = "0", credits = "0";
    int lines = 0;
    while (std::getline(file, line)) {
      std::vector<std::string> fields;
      std::stringstream row(line);
      for (std::string field; std::getline(row, field, ',');) fields.push_back(field);
      if (fields.size() < 13) continue;
      debits += " + " + (fields[11].empty() ? std::string("0") : fields[11]);
      credits += " + " + (fields[12].empty() ? std::string("0") : fields[12]);
      ++lines;
    }
    EXPECT_GT(lines, 0) << "GLTrans.CSV holds no line";
    return {Dollars("select " + debits + " from RDB$DATABASE"), Dollars("select " + credits + " from RDB$DATABASE")};
  }

  // A sum over the database as the reports print money: "$1,234.56", "($5.00)".
  std::string Dollars(const std::string& sql) const {
    std::string digits = Column("select cast((" + sql + ") as numeric(18,2)) from RDB$DATABASE").front();
    const bool negative = !digits.empty() && digits[0] == '-';
    if (negative) digits.erase(0, 1);
    if (digits.find('.') == std::string::npos) digits += ".";
    while (digits.size() - digits.find('.') < 3) digits += "0";
    for (int at = static_cast<int>(digits.find('.')) - 3; at > 0; at -= 3) digits.insert(at, ",");
    return negative ? "($" + digits + ")" : "$" + digits;
  }

  // The end of the days: each report's totals are sums over the database.
  void PrintTheDaysReports(const std::vector<std::string>& receipts) {
    const auto receiptDialog = [](TQVReceiptFilterForm* dialog) {
      dialog->cbTaxPeriod->setCurrentIndex(dialog->cbTaxPeriod->findText(QStringLiteral("W24")));
      dialog->ckbToPrinter->setChecked(true);
      dialog->OKButton->click();
    };
    const std::string kept = "select sum(AMOUNTRECEIVED - CHANGERETURNED) from QV_JXTAXRECEIPTS";
    const auto listing = PrintFromReportsMenu<TQVReceiptFilterForm>("Tax Receipts", "Receipt Listing", receiptDialog);
    ExpectHolds(listing,
                {"Totals", Dollars(kept).c_str(), Dollars("select sum(CHANGERETURNED) from QV_JXTAXRECEIPTS").c_str()});
    const auto statistics =
        PrintFromReportsMenu<TQVReceiptFilterForm>("Tax Receipts", "Receipt Statistics", receiptDialog);
    ExpectHolds(statistics, {"Total Collected",
                             Dollars("select sum(PAYMENT + PENALTY + INTEREST) from QV_TAXRECEIPTDETAILS").c_str()});
    // The days' counter receipts and the batch: the e-payments alone.
    const auto ePayments =
        PrintFromReportsMenu<TQVReceiptFilterForm>("Tax Receipts", "E-Payment Collections by Levy", receiptDialog);
    ExpectHolds(ePayments, {"Total Collected", Dollars("select sum(D.PAYMENT + D.PENALTY + D.INTEREST) from "
                                                       "QV_TAXRECEIPTDETAILS D join TAXRECEIPTINFO I on "
                                                       "I.TAXRECEIPTID = D.TAXRECEIPTID where I.EPAYMENTRECORDID > 0")
                                                   .c_str()});
    EXPECT_EQ(ePayments.front().find(Dollars("select sum(PAYMENT + PENALTY + INTEREST) from QV_TAXRECEIPTDETAILS")),
              std::string::npos)
        << "the counter's receipts are no e-payments";

    // Each day's slip: the money kept that day, the voided receipt on its own day.
    for (const auto& [day, iso] :
         {std::pair{EncodeDate(2025, 2, 10), "2025-02-10"}, {EncodeDate(2025, 2, 12), "2025-02-12"}}) {
      const auto slip = PrintFromReportsMenu<TJXDeliquentBillsFilterForm>(
          "Tax Receipts", "Deposit Slip", [day](TJXDeliquentBillsFilterForm* dialog) {
            dialog->edtEndTaxYear->clear();
            dialog->framePrintBy->edtBeginAcntDate->SetDate(day);
            dialog->framePrintBy->edtEndAcntDate->SetDate(day);
            dialog->ckbToPrinter->setChecked(true);
            dialog->OKButton->click();
          });
      const std::string where = std::string(" where ACCOUNTINGDATE = '") + iso + "'";
      ExpectHolds(slip, {"Deposit Slip", Dollars(kept + where).c_str(),
                         Dollars("select sum(TOTALCASH - CHANGERETURNED) from QV_JXTAXRECEIPTS" + where).c_str()});
      if (std::string(iso) == "2025-02-10") ExpectHolds(slip, {receipts[2].c_str()});
    }
  }

  std::string Errors() const { return HandledErrors.empty() ? std::string() : HandledErrors.back(); }

  // The first page of each Post E-Payment Report printed.
  std::vector<std::string> BatchReports;
};

TEST_F(QVSampleRollFirstStepsTest, ANewOfficeLoadsTheSampleRollAndWorksTwoDaysToTheDeposit) {
  ASSERT_NO_FATAL_FAILURE(LoadTheSampleRoll());
  ASSERT_NO_FATAL_FAILURE(ReachThePayList());
  EXPECT_TRUE(HandledErrors.empty()) << Errors();
  // The list given up: Cancel closes the pay list.
  dynamic_cast<TQVTaxReceiptBatchForm&>(*Main->HostedForm()).btnCancelTaxBillPay->click();
  ProcessEvents();
  ASSERT_NO_FATAL_FAILURE(FindParcelsByPropertyAddress());
  ASSERT_NO_FATAL_FAILURE(SetUpTheCounter());
  ASSERT_NO_FATAL_FAILURE(SetTheGLAccounts());

  // The first day at the counter: five payments, the first with change
  // given in cash, the second by check.
  const TDateTime day1 = EncodeDate(2025, 2, 10);
  const TDateTime day2 = EncodeDate(2025, 2, 12);
  TQVTaxReceiptBatchForm& payList = OpenThePayListOn(day1);
  std::vector<std::string> receipts;
  receipts.push_back(PayAtTheCounter(payList, "12345001", "1413.25"));
  receipts.push_back(PayAtTheCounter(payList, "12345002", "", "1001"));
  for (const char* parcel : {"12345003", "14345001", "14345002"}) receipts.push_back(PayAtTheCounter(payList, parcel));
  payList.btnCancelTaxBillPay->click();
  ProcessEvents();
  ASSERT_EQ(Column("select count(*) from QV_JXTAXRECEIPTS where ACCOUNTINGDATE = '2025-02-10'").front(), "5")
      << Errors();
  EXPECT_EQ(Column("select cast(AMOUNTRECEIVED as numeric(18,2)) || ' ' || cast(CHANGERETURNED as numeric(18,2)) || "
                   "' ' || cast(TOTALCASH as numeric(18,2)) from QV_JXTAXRECEIPTS where UIRECEIPTNBR = '" +
                   receipts[0] + "'")
                .front(),
            "1413.25 1.30 1413.25")
      << "the change given back in cash";

  // The second day: the third receipt voided, and an e-payment batch.
  ASSERT_NO_FATAL_FAILURE(VoidOn(day2, day1, receipts[2]));
  ASSERT_NO_FATAL_FAILURE(PostAnEPaymentBatch(day2));

  ASSERT_NO_FATAL_FAILURE(PrintTheDaysReports(receipts));
  // The batch's reports: its receipts, its payments posted and as imported,
  // and the collections of the batch's receipts by levy.
  ASSERT_EQ(BatchReports.size(), 4u);
  const std::string tendered = Dollars("select sum(TENDERED) from EPAYMENTS where BATCHNBR = 1");
  const std::string taxPaid = Dollars("select sum(TAXPAID) from EPAYMENTS where BATCHNBR = 1");
  ExpectHolds({BatchReports[0]}, {"Tax Receipt"});
  ExpectHolds({BatchReports[1]}, {"Posted E-Payments", "Batch Totals", tendered.c_str(), taxPaid.c_str()});
  ExpectHolds({BatchReports[2]}, {"E-Payment Batch", "Batch Totals", tendered.c_str()});
  ExpectHolds({BatchReports[3]},
              {"Total Collected", Dollars("select sum(D.PAYMENT + D.PENALTY + D.INTEREST) from QV_TAXRECEIPTDETAILS D "
                                          "join TAXRECEIPTINFO I on I.TAXRECEIPTID = D.TAXRECEIPTID join EPAYMENTS E "
                                          "on E.RECORDID = I.EPAYMENTRECORDID where E.BATCHNBR = 1")
                                      .c_str()});
  EXPECT_TRUE(HandledErrors.empty()) << Errors();

  // The export posts each receipt's money kept both ways, a void's reversed,
  // and marks the receipts exported; the file's sides are the same sums.
  const std::vector<std::string> shown = ExportTheGL();
  ASSERT_EQ(shown.size(), 3u);
  const std::string money = Dollars("select sum(abs(AMOUNTRECEIVED - CHANGERETURNED)) from QV_JXTAXRECEIPTS");
  EXPECT_EQ(shown[0], money);
  EXPECT_EQ(shown[1], money);
  EXPECT_EQ(shown[2], "Debits and Credits are in balance");
  EXPECT_EQ(GLFileTotals(), std::make_pair(money, money));
  EXPECT_EQ(Column("select count(*) from QV_JXTAXRECEIPTS where GLEXPORTSTATUS <> 9").front(), "0")
      << "every receipt of the days exported";
}

}  // namespace sample_roll_first_steps
