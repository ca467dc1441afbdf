// The tax bill reports of a county with two units, a village bill, a levy
// not on every bill and a levy exemption that is no renaissance zone: the
// sample roll loaded as the README's first steps do, a few payments at the
// pay list, denial bills raised at the Denials task, and each report printed
// from the Reports menu through its dialog. Every total checked is a sum over
// the database, every label line a stored name or address.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <sstream>

#include "admin/screens/software_config_panel.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "qv_sample_roll_fixture.h"
#include "reportframework/screens/mailing_label_frame.h"
#include "reportframework/screens/report_print_by_frames.h"
#include "reportframework/screens/report_progress_form.h"
#include "reports/rules/names/duplicate_addresses.h"
#include "reports/screens/qv_report_values_frame.h"
#include "reports/screens/qv_tax_reports_setup_form.h"
#include "reports/screens/vns_manage_pa_filter_form.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/reportframework/rules/pdf_print_capture.h"
#include "support/taxperiods/screens/denial_wizard_steps.h"
#include "taxperiods/screens/denial_bills_form.h"
#include "taxperiods/screens/denial_wizard_form.h"
#include "taxrules/rules/payments/qv_tax_receipt_payments.h"
#include "ui/controls/read_only_buttons.h"

namespace {

// Parcel 12-345-002 of unit 010 lies in village V01; 12-345-001 carries a
// nonprofit-housing levy exemption until 2030.
class QVUnitsVillagesReportsWalkTest : public QVSampleRollTest {
 protected:
  void GivenAVillageBillAndANonZoneExemption() {
    Execute(
        {"update or insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE, OPTIONDESCRIPTION) values "
         "('SYS.DEFAULT_COUNTY_NAME', 'Sample County', 'County') matching (OPTIONNAME)",
         "insert into VILLAGES (VILLAGECODE, VILLAGENAME) values ('V01', 'Alden Village')",
         "insert into TAXUNITCONTROL select gen_id(jx_taxunitcontrol_id, 1), null, TAXPERIOD, 'V01',"
         " ADMINFEERATE, MINADMINFEE, BEGININTERESTDATE, BEGINPENALTYDATE, DEFERMENTEXPIRESDATE, SETTLEMENTDATE,"
         " INTERESTRATE, PENALTYRATE, ADMINFEEDISBURSETO, ADMINFEETAXID, SENDPAYMENTTO_1, SENDPAYMENTTO_2,"
         " SENDPAYMENTTO_3, SENDPAYMENTTO_4, INTERESTONADMINFEEYN, TAXROLLDATE, CALCBILLSDATE,"
         " SETTLEMENTIMPORTDATE, SETTLEMENTFINALIZEDDATE, ADMINTAXACCOUNTNBR, ADMINPENACCOUNTNBR,"
         " ADMININTACCOUNTNBR, OTHERPAYACCOUNTNBR, OVERPAYACCOUNTNBR, ADJUSTPAYACCOUNTNBR, CASHDEBITACCOUNTNBR,"
         " PENALTYONADMINFEEYN, COLLECTAUTHDATE, XFERPENALTYOWNRATEYN, XFERPENALTYRATE, XFERINTERESTOWNRATEYN"
         " from TAXUNITCONTROL where TAXPERIOD = 'W24' and TAXUNIT = '010' and coalesce(VILLAGECODE, '') = ''",
         "update PARCELS set VILLAGECODE = 'V01' where PARCELNBR = '12-345-002'",
         "update TAXBILLS set VILLAGECODE = 'V01' where PARCELNBR = '12-345-002' and TAXPERIOD = 'W24'",
         "insert into LEVYXCODEMETHODS (LEVYXCODEMETHOD, LEVYXMETHODNAME, LEVYXMETHODDESCP, ENDYEARISREQUIREDYN,"
         " REPORTLABEL) values ('XNPHP', 'Nonprofit housing', '', 'Y', 'NPHP')",
         "insert into LEVYXCODES (LEVYXCODE, LEVYXNAME, LEVYXVARDEFAULT, LEVYXVARTYPE, COMMENTS,"
         " DEFAULTSTARTTAXYEAR, LEVYXMETHOD) values ('NPH1', 'Nonprofit housing', 2030, 'I', '', 2020, 'XNPHP')",
         "insert into PARCELLEVYXS (PARCELNBR, LEVYXCODE, LEVYXVAR, LEVYXVARTYPE, STARTTAXYEAR, LASTEDITDATE,"
         " LASTEDITUSER) values ('12-345-001', 'NPH1', 2030, 'I', 2020, '2024-03-01', 'CLERK')"});
  }

  // Each bill paid in full at the counter on 2025-02-10.
  void PayInFull(std::initializer_list<const char*> parcels) {
    Storage()->SetTestDate(EncodeDate(2025, 2, 10));
    auto& payList = static_cast<TQVTaxReceiptPayments&>(*ProgramPayList());
    payList.SetPayoffDate(EncodeDate(2025, 2, 10));
    payList.SetAccountingDate(EncodeDate(2025, 2, 10));
    for (const char* parcel : parcels) {
      bool already = false;
      EXPECT_TRUE(payList.AddPayment(parcel, "W24", already)) << parcel << ": " << Errors();
    }
    payList.CommitPayments();
    EXPECT_FALSE(payList.GetReceiptIDs().empty()) << Errors();
  }

  // The denial period of 2025 by the Tax Roll Setup's tool, then at the
  // Denials task on 2025-06-20 one bill per parcel through the New Denial
  // wizard, each for the parcel's owner.
  void DenyTheExemptionsOf(std::initializer_list<const char*> parcels) {
    // The sample's parcel-number format, as the office sets it at the counter's first step.
    OnNextModal([](QWidget* opened) {
      auto& dialog = dynamic_cast<TQorCategoryDetailForm&>(*opened);
      auto* software = dynamic_cast<TQVSoftwareConfigPanelForm*>(ShowCategoryPage(dialog, "Software Configuration"));
      ASSERT_NE(software, nullptr);
      software->edtParcelNbrFormat->SetText(">99-999-999");
      dialog.OkButton->click();
    });
    Trigger("QVEditSystemPreferencesAction");
    ProcessEvents();
    CreateTaxPeriod("2025", &TJXCreateCloneTaxPeriodToolForm::rbDenials);
    ASSERT_EQ(Column("select count(*) from TAXPERIODS where TAXPERIOD = 'D25'").front(), "1") << Errors();
    Storage()->SetTestDate(EncodeDate(2025, 6, 20));
    Main->TaskClick(IndexOfCaption(Main->Tasks(), "Denials"));
    ProcessEvents();
    auto* denials = dynamic_cast<TVNSManagePAForm*>(Main->HostedForm());
    ASSERT_NE(denials, nullptr);
    for (const char* parcel : parcels) {
      bool raised = false;
      OnNextModal([&](QWidget* dialog) {
        auto* wizard = dynamic_cast<TVNSManagePANewDenialForm*>(dialog);
        ASSERT_NE(wizard, nullptr) << dialog->metaObject()->className();
        std::string digits(parcel);
        std::erase(digits, '-');
        FillGeneralPage(*wizard, digits.c_str(), "06/10/2025", "T");
        QTest::mouseClick(wizard->NextButton, Qt::LeftButton);
        QTest::mouseClick(wizard->NextButton, Qt::LeftButton);
        wizard->FormFinishActionExecute();
        raised = !wizard->isVisible();
        if (!raised) wizard->FormCancelActionExecute();
      });
      QTest::mouseClick(denials->btnNew, Qt::LeftButton);
      ProcessEvents();
      ASSERT_TRUE(raised) << parcel << ": " << Errors();
    }
    EXPECT_EQ(denials->List().GetItemCount(), static_cast<int>(parcels.size()));
    EXPECT_EQ(Column("select count(*) from TAXBILLS_DENIALS b join PARCELCONTACTS n on n.PARCELNBR = b.PARCELNBR"
                     " and n.CATEGORYCODE = 'OWNER' and n.CONTACTID = b.OWNERCONTACTID where b.TAXPERIOD = 'D25'")
                  .front(),
              std::to_string(parcels.size()))
        << "each bill the parcel's owner's";
  }

  // Reports > menu, the report chosen in the selection tree, its tax reports
  // dialog answered with the period or the value year; the PDF's pages.
  std::vector<std::string> Print(const char* menu, const char* report, const char* period, const char* year) {
    return PrintFromReportsMenu<TQVTaxReportsSetupForm>(menu, report, [&](TQVTaxReportsSetupForm* dialog) {
      if (*period) dialog->cbTaxPeriod->SetText(period);
      if (*year) dialog->cbTaxYear->SetText(year);
      dialog->ckbToPrinter->setChecked(true);
      dialog->OKButton->click();
    });
  }
  // Reports > Parcels: the report's dialog answered with the period and the
  // certified values of the value year.
  std::vector<std::string> PrintParcels(const char* report) {
    return PrintFromReportsMenu<TQVTaxReportsSetupForm>("Parcels", report, [](TQVTaxReportsSetupForm* dialog) {
      dialog->cbTaxPeriod->SetText("W24");
      dialog->cbTaxYear->SetText("2024");
      dialog->frameValues->rbMarchBOR->setChecked(true);
      dialog->ckbToPrinter->setChecked(true);
      dialog->OKButton->click();
    });
  }

  // An amount of the database (an SQL expression) as the reports print it: $1,234.56.
  std::string Money(const std::string& expression) {
    const std::string cents =
        Column("select cast(round((" + expression + ") * 100, 0) as bigint) from RDB$DATABASE").front();
    long long value = std::stoll(cents);
    const bool negative = value < 0;
    if (negative) value = -value;
    std::string whole = std::to_string(value / 100);
    for (int at = static_cast<int>(whole.size()) - 3; at > 0; at -= 3) whole.insert(static_cast<size_t>(at), ",");
    const std::string text = "$" + whole + "." + (value % 100 < 10 ? "0" : "") + std::to_string(value % 100);
    return negative ? "(" + text + ")" : text;
  }
  // A whole number of the database (an SQL expression) as the reports print it: 1,234.
  std::string Count(const std::string& expression) {
    std::string whole = Column("select " + expression + " from RDB$DATABASE").front();
    for (int at = static_cast<int>(whole.size()) - 3; at > 0; at -= 3) whole.insert(static_cast<size_t>(at), ",");
    return whole;
  }
  // The word before a line's first amount (a count), and that amount.
  static std::pair<std::string, std::string> CountAndFirstAmount(const std::vector<std::string>& line) {
    for (size_t at = 1; at < line.size(); ++at)
      if (line[at][0] == '$') return {line[at - 1], line[at]};
    return {};
  }
  // The page's first line whose first word is `first` (and holds `also`).
  static std::string LineStarting(const std::vector<std::string>& pages, const std::string& first,
                                  const std::string& also = "") {
    for (const std::string& page : pages) {
      std::istringstream lines(page);
      for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string word;
        if (words >> word && word == first && line.find(also) != std::string::npos) return line;
      }
    }
    return {};
  }
  // The labels of sheets printed three across, each its lines: a row of
  // labels is a block of text lines, the labels of a line apart by two
  // blanks or more; blanks within a label's line count once.
  static std::vector<std::vector<std::string>> LabelsOf(const std::vector<std::string>& pages) {
    std::vector<std::vector<std::string>> labels;
    for (const std::string& page : pages) {
      std::istringstream lines(page);
      size_t rowStart = labels.size();
      bool inRow = false;
      for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> cells;
        std::string cell;
        int blanks = 0;
        for (char c : line + "  ") {
          if (c != ' ') {
            if (blanks == 1 && !cell.empty()) cell += ' ';
            cell += c;
            blanks = 0;
          } else if (++blanks == 2 && !cell.empty()) {
            cells.push_back(cell);
            cell.clear();
          }
        }
        if (cells.empty()) {
          inRow = false;
          continue;
        }
        if (!inRow) rowStart = labels.size();
        inRow = true;
        for (size_t at = 0; at < cells.size(); ++at) {
          if (rowStart + at >= labels.size()) labels.emplace_back();
          labels[rowStart + at].push_back(cells[at]);
        }
      }
    }
    return labels;
  }
  // The words of that line.
  static std::vector<std::string> LineOf(const std::vector<std::string>& pages, const std::string& first,
                                         const std::string& also = "") {
    std::istringstream words(LineStarting(pages, first, also));
    std::vector<std::string> parts;
    for (std::string word; words >> word;) parts.push_back(word);
    return parts;
  }
};

TEST_F(QVUnitsVillagesReportsWalkTest, EveryTotalOfTheReportsIsASumOverTheDatabase) {
  LoadTheSampleRoll();
  if (HasFatalFailure()) return;
  GivenAVillageBillAndANonZoneExemption();
  PayInFull({"12-345-001", "12-345-002", "14-345-001"});
  const std::string levy = "(select sum(LEVY_CURRENT) from TAXBILLDETAILS where TAXPERIOD = 'W24')";
  const std::string paid = "(select sum(PAID_CURRENT) from TAXBILLDETAILS where TAXPERIOD = 'W24')";

  // Tax Summary and Taxes by Authority: the period's levy, paid and due.
  for (const char* report : {"Tax Summary", "Taxes by Authority"}) {
    SCOPED_TRACE(report);
    std::string text;
    for (const std::string& page : Print("Tax Bills", report, "W24", "")) text += page;
    const bool summary = std::string(report) == "Tax Summary";
    for (const std::string& total :
         {Money(levy), summary ? Money(paid) : "", summary ? Money(levy + " - " + paid) : ""})
      EXPECT_NE(text.find(total), std::string::npos) << total << "\n" << text;
  }

  // Tax Bill Statistics: a line per unit and levy; a levy's bills in the grand totals.
  const auto statistics = Print("Tax Bills", "Tax Bill Statistics", "W24", "");
  ASSERT_FALSE(statistics.empty());
  EXPECT_EQ(CompareWithReference("program/screens/references/units_villages_tax_bill_statistics", statistics[0]), "");
  for (const char* unit : {"010", "020"}) {
    const auto line = LineOf(statistics, unit, "CNTY");
    const std::string bills = std::string(
                                  " from TAXBILLDETAILS d join TAXBILLS b on b.TAXBILLID = d.TAXBILLID join TAXES"
                                  " t on t.TAXID = d.TAXID where d.TAXPERIOD = 'W24' and t.UITAXCODE = 'CNTY'"
                                  " and b.TAXUNIT = '") +
                              unit + "'";
    EXPECT_EQ(CountAndFirstAmount(line), std::make_pair(Count("(select count(distinct d.TAXBILLID)" + bills + ")"),
                                                        Money("(select sum(d.LEVY_CURRENT)" + bills + ")")))
        << unit << "\n"
        << statistics[0];
  }
  const size_t grand = statistics[0].find("Grand Totals");
  ASSERT_NE(grand, std::string::npos);
  const auto drain = LineOf({statistics[0].substr(grand)}, "DRAIN");
  EXPECT_EQ(CountAndFirstAmount(drain).first,
            Count("(select count(distinct d.TAXBILLID) from TAXBILLDETAILS d join TAXES t on t.TAXID = d.TAXID"
                  " where d.TAXPERIOD = 'W24' and t.UITAXCODE = 'DRAIN')"))
      << "the drain's own bills\n"
      << statistics[0];

  // The combined bill of the village parcel: its receipt once.
  const auto combined = PrintFromReportsMenu<TQVTaxReportsSetupForm>(
      "Tax Bills", "Combined Tax Bill", [](TQVTaxReportsSetupForm* dialog) {
        dialog->cbTaxYear->SetText("2024");
        dialog->framePrintBy->rbParcels->click();
        dialog->framePrintBy->edtBeginParcelNbr->setText("12-345-002");
        dialog->framePrintBy->edtEndParcelNbr->setText("12-345-002");
        dialog->ckbToPrinter->setChecked(true);
        dialog->OKButton->click();
      });
  ASSERT_FALSE(combined.empty());
  const std::string receipt =
      Column(
          "select first 1 r.UIRECEIPTNBR from QV_JXTAXRECEIPTS r join TAXBILLS b on b.TAXBILLID = r.TAXBILLID"
          " where b.PARCELNBR = '12-345-002'")
          .front();
  std::string village;
  for (const std::string& page : combined)
    if (page.find("12-345-002") != std::string::npos) village = page;
  const size_t first = village.find(receipt);
  ASSERT_NE(first, std::string::npos) << receipt << "\n" << village;
  EXPECT_EQ(village.find(receipt, first + 1), std::string::npos) << "one line per receipt\n" << village;

  // District Totals: each unit's parcels and certified taxable; zone shares
  // only from renaissance zones, so the nonprofit-housing exemption leaves
  // unit 010's non-zone taxable whole and prints no zone line.
  const std::string values =
      " from PARCELVALUES v join PARCELS p on p.PARCELNBR = v.PARCELNBR where v.TAXYEAR = 2024"
      " and v.ASOFDATE = (select max(w.ASOFDATE) from PARCELVALUES w where"
      " w.PARCELNBR = v.PARCELNBR and w.TAXYEAR = 2024)";
  const auto district = PrintParcels("District Totals");
  ASSERT_FALSE(district.empty());
  for (const char* unit : {"010", "020"}) {
    const std::string ofUnit = values + " and p.TAXUNIT = '" + unit + "'";
    const auto line = LineOf(district, "Unit:", unit);
    ASSERT_EQ(line.size(), 10u) << unit << "\n" << district[0];
    EXPECT_EQ(line[2], Count("(select count(*)" + ofUnit + ")")) << unit << "\n" << district[0];
    const std::string taxable = Count("(select sum(v.TAXABLE)" + ofUnit + ")");
    EXPECT_EQ(line[3], taxable) << unit << "\n" << district[0];
    EXPECT_EQ(line.back(), taxable) << unit << " non-zone taxable\n" << district[0];
  }
  const auto villageLine = LineOf(district, "Village:", "V01");
  EXPECT_TRUE(villageLine.size() > 2 && villageLine[2] == "1") << "the village's one parcel\n" << district[0];
  EXPECT_TRUE(LineOf(district, "NPHP:").empty()) << "no zone line for a non-zone exemption\n" << district[0];
  EXPECT_EQ(district[0].find("NPH1"), std::string::npos) << district[0];

  // Parcels with Names: each parcel's owner, street and city line under
  // their headings, in the headings' order; the parcels and taxable totalled.
  const auto names = PrintParcels("Parcels with Names");
  ASSERT_FALSE(names.empty());
  const std::string heading = LineStarting(names, "Parcel", "Mailing Address");
  ASSERT_LT(heading.find("Owner"), heading.find("Mailing Address")) << heading;
  ASSERT_LT(heading.find("Mailing Address"), heading.find("City, State Zip")) << heading;
  const auto owners = Column(
      "select p.PARCELNBR || '|' || trim(q.SORTNAME) || '|' || trim(q.STREETNUMBER) || ' ' || trim(q.STREETNAME) ||"
      " ' ' || trim(q.STREETTYPE) || '|' || trim(q.CITY) || ' ' || trim(q.STATE) || ' ' || trim(q.ZIPCODE)"
      " from PARCELS p join PARCELCONTACTS n on n.PARCELNBR = p.PARCELNBR and n.CATEGORYCODE = 'OWNER'"
      " join QV_CONTACTS q on q.CONTACTID = n.CONTACTID order by p.PARCELNBR");
  ASSERT_EQ(owners.size(), 50u);
  for (const std::string& owner : owners) {
    std::vector<std::string> parts;
    std::istringstream fields(owner);
    for (std::string field; std::getline(fields, field, '|');) parts.push_back(field);
    ASSERT_EQ(parts.size(), 4u) << owner;
    const std::string line = LineStarting(names, parts[0]);
    const size_t name = line.find(parts[1]), street = line.find(parts[2]), city = line.find(parts[3]);
    const bool all = name != std::string::npos && street != std::string::npos && city != std::string::npos;
    EXPECT_TRUE(all) << owner << "\n" << line;
    EXPECT_LT(name, street) << line;
    EXPECT_LT(street, city) << line;
  }
  const auto totals = LineOf(names, "Totals");
  EXPECT_EQ(totals, (std::vector<std::string>{"Totals", Count("(select count(*)" + values + ")"), "parcels",
                                              Count("(select sum(v.TAXABLE)" + values + ")"),
                                              Count("(select sum(v.ASSESSED)" + values + ")"), "0.00"}))
      << names.back();

  SaveScreenshot(Main.get(), "qv_units_villages_reports");

  // Denial Mailing Labels from Reports > Denials for the owner and tax bill
  // names of each denied parcel, repeated addresses skipped: Cancel while
  // duplicates are removed prints nothing; printed again, one label per
  // address, the owner's, in parcel order.
  DenyTheExemptionsOf({"12-345-003", "12-345-005", "14-345-003"});
  if (HasFatalFailure()) return;
  const auto printLabels = [this] {
    return PrintFromReportsMenu<TVNSManagePAFilterForm>(
        "Denials", "Denial Mailing Labels", [](TVNSManagePAFilterForm* dialog) {
          dialog->cbTaxYear->SetText("2025");
          TQVReportMailingLabelFrame& names = *dialog->frameMailingLabel;
          for (int row = 0; row < names.shcategory.Count(); ++row)
            names.lbCategory->item(row)->setSelected(names.shcategory[row] == "OWNER" ||
                                                     names.shcategory[row] == "TBILL");
          names.ckbSkipDup->setChecked(true);
          dialog->ckbToPrinter->setChecked(true);
          SaveScreenshot(dialog, "qv_denial_labels_filter");
          dialog->OKButton->click();
        });
  };
  bool cancelled = false;
  QTimer cancel;
  QObject::connect(&cancel, &QTimer::timeout, [&cancelled] {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      auto* progress = dynamic_cast<TQorReportProgressForm*>(window);
      if (progress && progress->isVisible() && progress->GetLabelCaption() == RemovingDuplicatesHeading && !cancelled) {
        cancelled = true;
        progress->CancelButton->click();
      }
    }
  });
  cancel.start(0);
  EXPECT_TRUE(printLabels().empty()) << "cancelled while removing duplicates";
  cancel.stop();
  EXPECT_TRUE(cancelled);

  const auto labels = LabelsOf(printLabels());
  const std::string denied =
      " from TAXBILLS_DENIALS b join PARCELCONTACTS n on n.PARCELNBR = b.PARCELNBR join QV_CONTACTS q on"
      " q.CONTACTID = n.CONTACTID where b.TAXPERIOD = 'D25'";
  const auto deniedOwners = Column(
      "select trim(q.SORTNAME) || '|' || trim(trim(q.STREETNUMBER) || ' ' || trim(q.STREETNAME) || ' ' ||"
      " trim(q.STREETTYPE)) || '|' || trim(q.CITY) || ', ' || trim(q.STATE) || ' ' || trim(q.ZIPCODE)" +
      denied + " and n.CATEGORYCODE = 'OWNER' order by b.PARCELNBR");
  ASSERT_EQ(deniedOwners.size(), 3u);
  ASSERT_GT(std::stoi(Column("select count(*)" + denied + " and n.CATEGORYCODE in ('OWNER', 'TBILL')").front()), 3)
      << "a tax bill name at its owner's address";
  std::vector<std::string> printed;
  for (const auto& label : labels) {
    std::string lines;
    for (const std::string& line : label) lines += (lines.empty() ? "" : "|") + line;
    printed.push_back(lines);
  }
  EXPECT_EQ(printed, deniedOwners);
}

}  // namespace
