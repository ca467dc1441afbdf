/*
 * Checks which payment counts as the last one on a levy line or bill after payments are posted and
 * voided. The fixture's helpers pay and void through the business rules, then run the settlement
 * export or the tax roll's flat file export and cut parcel and amount out of the fixed-width
 * lines. The tests compare those amounts with the receipt details in the database, before and
 * after an upgrade script has mended stale lines. The last test imports a small roll that brings
 * its own last payments and checks that voiding restores them, both in TAXBILLS and on the tax
 * bill frame.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <QLabel>
#include <QLineEdit>

#include "cashiering/screens/tax_bill_view_frame.h"
#include "data/storage/storage.h"
#include "foundation/services/database/firebird_statement_executor.h"
#include "ground/values/text_basics.h"
#include "importexport/rules/bills/custom_import_bills.h"
#include "importexport/rules/importer/importer_registry.h"
#include "importexport/rules/rollexport/unit_tax_roll_export.h"
#include "importexport/rules/settlement/settlement_export.h"
#include "importexport/rules/standard/fixed_record.h"
#include "importexport/rules/standard/standard_records.h"
#include "platform/zip/zip_archive.h"
#include "support/taxrules/rules/pay_list_fixture.h"
#include "taxrules/rules/lookups/program_files.h"
#include "taxrules/rules/names/parser_ini_cache.h"
#include "taxrules/rules/payments/qv_tax_receipt_payment.h"
#include "taxrules/rules/payments/qv_tax_receipt_payments.h"
#include "taxrules/rules/receipts/tax_receipt.h"
#include "taxrules/rules/receipts/tax_receipt_business_rules.h"
#include "taxrules/rules/taxbills/qv_tax_bill.h"

namespace {

// The counter's day of the three worked-example bills, then the files that
// carry each levy line's last payment: it is the line's last payment still
// standing.
class SettlementLastPaymentTest : public PayListTest {
 protected:
  // Posts a payment of the bill, the whole payoff when amount is empty;
  // answers the receipt's ID.
  int32_t Pay(int bill, const char* amount = nullptr) {
    // A fresh list for each payment keeps the receipts apart. The ID text then describes this one
    // payment, and stoi, which stops at the first character that is not a digit, reads its ID.
    NewList(EncodeDate(2025, 2, 10));
    TQVTaxReceiptPayment& entry = Add(bill);
    // The amount has to be set before the commit. Without it the entry keeps the full payoff that
    // Add gave it.
    if (amount) entry.SetTotalpayment(Money(amount));
    List->CommitPayments();
    return std::stoi(List->GetReceiptIDs());
  }
  void Void(int32_t receiptID) {
    auto* receipt = dynamic_cast<TTaxReceipt*>(Store().TQvJxtaxreceipts_ByPK(receiptID));
    // A fatal assertion leaves only this helper; the calling test carries on and fails at its own
    // checks.
    ASSERT_NE(receipt, nullptr);
    TTaxReceiptBusinessRules rules(receipt);
    // The void is dated two days after the payments, so a line that took over the void's date
    // would differ from 2025-02-10.
    rules.VoidReceipt(rules.GetDefaultComment(), "A   Clerk error", EncodeDate(2025, 2, 12));
  }
  // Each levy line's parcel and last payment, as the settlement file writes them.
  std::vector<std::pair<std::string, Currency>> LastPayments(const std::string& unit) {
    const std::string folder = Folder().File("settle/");
    std::filesystem::create_directory(folder);
    TSettlementExport run;
    run.Database = &Db();
    run.Key = "QOR-DOS";
    run.Period = "W24";
    run.TaxUnit = unit;
    run.Files = ExpandSettlementFiles(SettlementFileTemplate("QOR-DOS", false), folder, "W24", unit, false);
    EXPECT_TRUE(run.Run());
    std::istringstream text(TZipArchive(folder + "W24-U" + unit + ".zip").ReadEntry(1));
    std::vector<std::pair<std::string, Currency>> lines;
    // The parcel fills the first 24 characters and the amount the 15 from offset 95. The parcel
    // keeps its padding here, and substr throws if a line is shorter than 95 characters.
    for (std::string line; std::getline(text, line);)
      lines.emplace_back(line.substr(0, 24), Currency::Parse(Trim(line.substr(95, 15))));
    return lines;
  }
  // Each levy record's parcel and last amount paid, as the tax roll's flat
  // file of levies (TXPMT.FLT) writes them.
  std::vector<std::pair<std::string, Currency>> FlatFileLastPayments(const std::string& unit) {
    const std::string folder = Folder().File("roll/");
    std::filesystem::create_directory(folder);
    TUnitTaxRollExport run;
    run.Database = &Db();
    run.Key = "MAN";
    run.Period = "W24";
    run.Codes = {unit};
    run.Folder = folder;
    run.Zip = false;
    EXPECT_TRUE(run.Run());
    std::ifstream text(folder + "W24/" + unit + "/TXPMT.FLT", std::ios::binary);
    std::vector<std::pair<std::string, Currency>> lines;
    // The amount field has nine digits and no decimal point. Multiplying by 100 takes cents to
    // Currency's ten-thousandths: 10000 becomes raw 1000000, which is 100.00. The parcel is
    // trimmed here, unlike in LastPayments.
    for (std::string line; std::getline(text, line);)
      lines.emplace_back(Trim(line.substr(0, 25)), Currency::FromRaw(std::stoll(line.substr(96, 9)) * 100));
    return lines;
  }
  std::string UnitOfTheBills() {
    // Bill 1 stands for the three bills, which the tests look for in this one unit's files.
    return Lookup("select TAXUNIT from TAXBILLS where PARCELNBR = '" + Parcel(1) + "'").value_or("");
  }
};

TEST_F(SettlementLastPaymentTest, AVoidedPaymentIsNeverALastPaymentAndTheColumnNetsTheUnitsReceipts) {
  Void(Pay(1, "200.00"));  // paid and voided: nothing stands
  Pay(2);                  // paid in full
  Pay(3, "100.00");
  Void(Pay(3, "50.00"));  // the 100.00 before it stands
  const std::string unit = UnitOfTheBills();

  Currency column;
  std::map<std::string, Currency> byParcel;
  for (const auto& [parcel, lastPaid] : LastPayments(unit)) {
    column += lastPaid;
    // A bill has several levy lines, so the amounts are added up per parcel. Cutting at the first
    // blank removes the field's padding and leaves a key that matches Parcel(n).
    byParcel[parcel.substr(0, parcel.find(' '))] += lastPaid;
  }
  EXPECT_EQ(byParcel[Parcel(1)], Currency()) << "the voided payment is no last payment";
  // Bill 2 had a single payment, so the sum over its receipt details is also its last payment.
  // Penalty and interest count as part of it.
  EXPECT_EQ(byParcel[Parcel(2)], Money(Lookup("select sum(PAYMENT + PENALTY + INTEREST) from QV_TAXRECEIPTDETAILS "
                                              "where PARCELNBR = '" +
                                              Parcel(2) + "'")
                                           .value_or("0")
                                           .c_str()));
  EXPECT_EQ(byParcel[Parcel(3)], Money("100.00")) << "the payment before the voided one";
  // Voided payments have to cancel out in this sum: bill 1 gives 200.00 less 200.00, bill 3 gives
  // 100.00 plus 50.00 less 50.00. What remains is bill 2's payment plus 100.00, the same as the
  // column.
  const std::string net = Lookup(
                              "select sum(D.PAYMENT + D.PENALTY + D.INTEREST) from QV_TAXRECEIPTDETAILS D "
                              "join TAXBILLS B on B.TAXBILLID = D.TAXBILLID where B.TAXPERIOD = 'W24' and "
                              "B.TAXUNIT = '" +
                              unit + "'")
                              .value_or("0");
  EXPECT_EQ(column, Money(net.c_str())) << "the column is the unit's net receipts";
}

// Two payments of a bill and the later voided: its levy records show the
// earlier one; every payment of a bill voided: they show none.
TEST_F(SettlementLastPaymentTest, TheFlatFileOfLeviesShowsTheLastPaymentStillStanding) {
  const int32_t voidedAlone = Pay(1, "200.00");
  Void(voidedAlone);
  const int32_t earlier = Pay(3, "100.00");
  const int32_t later = Pay(3, "50.00");
  Void(later);
  // Runs twice, after the voids and again after the upgrade script, and exports the roll afresh
  // each time. The assertion inside leaves only the lambda.
  const auto expectStanding = [&] {
    std::map<std::string, Currency> byParcel;
    for (const auto& [parcel, lastPaid] : FlatFileLastPayments(UnitOfTheBills())) byParcel[parcel] += lastPaid;
    // Indexing the map creates a zero for a parcel that is missing, which would pass the next
    // check, so the parcel's presence is asserted first. This file writes 12-345-1 without its
    // dashes.
    ASSERT_EQ(byParcel.count("123451"), 1u);
    EXPECT_EQ(byParcel["123451"], Currency()) << "its only payment voided";
    EXPECT_EQ(byParcel["123453"], Money("100.00")) << "the payment before the voided one";
    // Counts paid lines of the bill whose date is not the earlier payment's. "Is distinct from"
    // also counts a line with no date, which a plain <> would pass over.
    EXPECT_EQ(Lookup("select count(*) from TAXBILLDETAILS D where D.TAXBILLID = (select TAXBILLID from "
                     "QV_JXTAXRECEIPTS where TAXRECEIPTID = " +
                     std::to_string(earlier) +
                     ") and D.LASTPAID <> 0 and "
                     "D.LASTPAIDDATE is distinct from date '2025-02-10'"),
              "0")
        << "each paid line keeps the earlier payment's date";
  };
  {
    // The braces end this trace before the second run, which has its own.
    SCOPED_TRACE("voided at the counter");
    expectStanding();
  }

  // Lines a void left stale before the upgrade: the shipped script mends them.
  for (const int32_t receipt : {voidedAlone, later})
    Commit(
        "update TAXBILLDETAILS D set LASTPAID = (select PAYMENT + PENALTY + INTEREST from QV_TAXRECEIPTDETAILS RD "
        "where RD.TAXRECEIPTID = " +
        std::to_string(receipt) +
        " and RD.TAXBILLDETAILID = D.TAXBILLDETAILID) "
        "where exists (select 1 from QV_TAXRECEIPTDETAILS RD where RD.TAXRECEIPTID = " +
        std::to_string(receipt) + " and RD.TAXBILLDETAILID = D.TAXBILLDETAILID)");
  // The updates above set the lines back to the voided amounts, 200.00 in all for bill 1 and 50.00
  // for bill 3. Any transaction still open is ended here, so the script gets one of its own that
  // can be committed as a whole.
  db::Transaction& upgrade = Db().DefaultTransaction();
  if (upgrade.Active()) upgrade.Commit();
  upgrade.Start();
  ExecuteSqlScript(Db(), std::string(TAX_SOURCE_DIR) + "/schema/tax/245-void-restores-line-last-payment.sql");
  upgrade.Commit();
  SCOPED_TRACE("stale lines mended by the upgrade");
  expectStanding();
}

// Bills that came with a last payment on the county's roll (standard
// format), paid here and voided: once no receipt of the bill stands, the
// bill's last payment is the roll's again, on the tax bill screen too.
TEST_F(SettlementLastPaymentTest, AVoidGivesBackTheLastPaymentTheRollBrought) {
  struct Case {
    const char* parcel;
    const char* rollPaid;  // with the roll's date and receipt; empty: none
    std::vector<const char*> payments;
    std::vector<size_t> voided;  // positions in payments, in the order voided
    const char* lastPayment;     // LASTPAID/LASTDATEPAID/LASTRECEIPTNBR afterwards
  };
  // The second row pays 100.00 and 50.00 and voids the latter, so the 100.00 stands with its own
  // date and number. The third voids both, newest first, and falls back to the roll's 250.00. The
  // last had nothing on the roll, so its three fields end up null, shown as dashes. The rows draw
  // on one sequence of receipt numbers, so E0001043 depends on the row before it; moving or adding
  // rows changes it.
  const Case cases[] = {
      {"12-345-7", "250.00", {"100.00"}, {0}, "250.0000/2024-11-15/R0012345"},
      {"12-345-8", "250.00", {"100.00", "50.00"}, {1}, "100.0000/2025-02-10/E0001043"},
      {"12-345-9", "250.00", {"100.00", "50.00"}, {1, 0}, "250.0000/2024-11-15/R0012345"},
      {"12-345-6", "", {"100.00"}, {0}, "-/-/-"},
  };

  InitializeINIFilename(ParserINIFilename());
  // The unit has to agree with the 010 in the two file names and with SetTaxunit below.
  Commit(
      "insert into TAXUNITS (TAXUNIT, UNITNAME, SUMMERSETTLEMENTYN, COMBINESPECSYN) values "
      "('010', 'ALDEN TOWNSHIP', 'N', 'Y')");
  const std::string delivery = Folder().File("roll/");
  std::filesystem::create_directory(delivery);
  {
    // The enclosing braces close both streams, which writes out their buffers before the importer
    // opens the files.
    std::ofstream tsum(delivery + "TSUMW24.010", std::ios::binary);
    std::ofstream tdet(delivery + "TDETW24.010", std::ios::binary);
    for (const Case& c : cases) {
      // Tests the first character, which is the terminating zero when the text is empty.
      const bool paid = *c.rollPaid != 0;
      std::vector<std::pair<std::string_view, std::string>> values = {{"PARCEL", c.parcel},
                                                                      {"OWNERNAME1", "SMITH JOHN"},
                                                                      {"CURRENTCLASS", "201"},
                                                                      {"ASSESSED", "83217"},
                                                                      {"EQUALIZEDVALUE", "83217"},
                                                                      {"TAXABLEVALUE", "83217"},
                                                                      {"TOTALTAXLEVIED", "375.50"},
                                                                      {"TOTALTAXBILL", "375.50"},
                                                                      {"LASTTAXBILLPAID", paid ? c.rollPaid : "0.00"},
                                                                      {"LASTDATEPAID", paid ? "15 NOV 2024" : ""},
                                                                      {"RECEIPTNUMBER", paid ? "R0012345" : ""}};
      // The remaining numeric fields are filled with zeros, whole numbers in this group and two
      // decimals in the next.
      for (const std::string_view amount : {"PREVIOUSASMT", "HOMESTEADPCT", "HOMESTEAD", "ORIGHOMESTEADPCT",
                                            "ORIGASSESSED", "ORIGEQUALIZED", "ORIGTAXABLE", "ORIGHOMESTEAD"})
        values.emplace_back(amount, "0");
      for (const std::string_view amount :
           {"ADMINFEELEVIED", "TOTALMILLAGE", "TOTALTAXPAID", "ADMINFEEPAID", "TOTALTAXBILLPAID", "AMOUNTYETDUE",
            "TOTALPENALTYPAID", "TOTALINTERESTPAID", "ORIGTAXLEVIED", "ORIGADMINFEE", "ORIGTOTALBILL"})
        values.emplace_back(amount, "0.00");
      tsum << FormatFixedRecord(TsumRecord(), values) << "\r\n";
      // One levy line of 375.50 carries the whole bill, so the detail record agrees with the
      // summary's total.
      tdet << FormatFixedRecord(TdetRecord(), {{"PARCEL", c.parcel},
                                               {"TAXNUMBER", "CNTY"},
                                               {"TAXDESCRIPTION", "COUNTY"},
                                               {"MILLAGERATE", "0"},
                                               {"TAXLEVIED", "375.50"},
                                               {"TAXPAID", "0.00"},
                                               {"NOTIMPORTED", "0.00"},
                                               {"TAXYETDUE", "375.50"},
                                               {"ORIGINALLEVY", "375.50"}})
           << "\r\n";
    }
  }
  std::unique_ptr<TVNSCustomImporter> created = CreateImporter(10, Store());
  // The pointer is borrowed; created keeps ownership, so importer must not be used after the reset
  // below.
  auto* importer = dynamic_cast<TVNSCustomImportBills*>(created.get());
  ASSERT_NE(importer, nullptr);
  importer->SetTaxperiod("W24");
  importer->SetTaxunit("010");
  importer->AddParcels = importer->UpdateParcelMasterFile = importer->UpdateParcelNamesFiles = true;
  importer->UpdateTaxBills = true;
  importer->Asofdate = importer->Taxrolldate = EncodeDate(2024, 12, 1);
  importer->SetSourcePath(delivery);
  // The three steps run in this order, once the period, unit, dates, flags and path are set: the
  // batch, then reading the files, then storing what was read.
  importer->AddUpdateBatch();
  importer->ParseFiles();
  importer->ImportData();
  // Without the imported bills the cases below would have nothing to pay, so an import error ends
  // the test here.
  ASSERT_EQ(importer->Errors, 0);
  created.reset();

  TQVTaxBillViewFrame frame;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parcel);
    // Starts with a blank and the from clause, so that it can be appended to any select list
    // below.
    const std::string bill = " from TAXBILLS where PARCELNBR = '" + std::string(c.parcel) + "'";
    std::vector<int32_t> receipts;
    // Each payment goes into a list of its own and its ID is appended in turn, so receipts[i]
    // belongs to payments[i]. The positions in voided rely on that.
    for (const char* amount : c.payments) {
      NewList(EncodeDate(2025, 2, 10));
      bool already = false;
      TQVTaxReceiptPayment* entry = List->AddPayment(c.parcel, "W24", already);
      ASSERT_NE(entry, nullptr);
      entry->SetTotalpayment(Money(amount));
      List->CommitPayments();
      receipts.push_back(std::stoi(List->GetReceiptIDs()));
    }
    for (const size_t voided : c.voided) Void(receipts[voided]);
    // Joining a null in SQL makes the whole text null, so each field gets a dash of its own when
    // it is empty.
    const std::string lastPayment =
        Lookup(
            "select coalesce(LASTPAID, '-') || '/' || coalesce(LASTDATEPAID, '-') || '/' || "
            "coalesce(LASTRECEIPTNBR, '-')" +
            bill)
            .value_or("");
    EXPECT_EQ(lastPayment, c.lastPayment);

    // Drops the models already loaded, so that the frame shows the bill as it stands after the
    // voids.
    Store().ClearModels();
    auto* shown = dynamic_cast<TQVTaxBill*>(
        Store().TViewTaxbillsDenials_ByPK(std::stoi(Lookup("select TAXBILLID" + bill).value_or("0"))));
    ASSERT_NE(shown, nullptr);
    frame.DisplayData(*shown);
    const std::string receiptNbr = Lookup("select coalesce(LASTRECEIPTNBR, '')" + bill).value_or("");
    EXPECT_EQ(frame.edtLastReceiptNbr->text().toStdString(), receiptNbr);
    // The frame itself is not shown, so isVisible would be false in every case; isHidden tells
    // whether the label was hidden explicitly. That is expected for 12-345-6 alone.
    EXPECT_EQ(frame.lblLastPayment->isHidden(), receiptNbr.empty());
    // Holds for 12-345-7 and 12-345-9, which had a payment on the roll and have no standing
    // receipt. The roll's 15 NOV 2024 then appears in the screen's date format.
    if (*c.rollPaid && c.voided.size() == c.payments.size()) {
      EXPECT_EQ(frame.edtLastDatePaid->text().toStdString(), "11/15/2024");
    }
  }
}

}  // namespace
