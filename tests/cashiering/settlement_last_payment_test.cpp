#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/database/firebird_statement_executor.h"
#include "foundation/values/text_basics.h"
#include "importexport/rollexport/unit_tax_roll_export.h"
#include "importexport/settlement/settlement_export.h"
#include "platform/zip/zip_archive.h"
#include "storage/storage.h"
#include "taxrules/payments/pay_list_fixture.h"
#include "taxrules/payments/qv_tax_receipt_payment.h"
#include "taxrules/payments/qv_tax_receipt_payments.h"
#include "taxrules/receipts/tax_receipt.h"
#include "taxrules/receipts/tax_receipt_business_rules.h"

namespace {

// The counter's day of the three worked-example bills, then the files that
// carry each levy line's last payment: it is the line's last payment still
// standing.
class SettlementLastPaymentTest : public PayListTest {
 protected:
  // Posts a payment of the bill, the whole payoff when amount is empty;
  // answers the receipt's ID.
  int32_t Pay(int bill, const char* amount = nullptr) {
    NewList(EncodeDate(2025, 2, 10));
    TQVTaxReceiptPayment& entry = Add(bill);
    if (amount) entry.SetTotalpayment(Money(amount));
    List->CommitPayments();
    return std::stoi(List->GetReceiptIDs());
  }
  void Void(int32_t receiptID) {
    auto* receipt = dynamic_cast<TTaxReceipt*>(Store().TQvJxtaxreceipts_ByPK(receiptID));
    ASSERT_NE(receipt, nullptr);
    TTaxReceiptBusinessRules rules(receipt);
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
    for (std::string line; std::getline(text, line);)
      lines.emplace_back(Trim(line.substr(0, 25)), Currency::FromRaw(std::stoll(line.substr(96, 9)) * 100));
    return lines;
  }
  std::string UnitOfTheBills() {
    return Lookup("select TAXUNIT from TAXBILLS where PARCELNBR = '" + Parcel(1) + "'").value_or("");
  }
};

TEST_F(SettlementLastPaymentTest, AVoidedPaymentIsNeverALastPaymentAndTheColumnNetsTheUnitsReceipts) {
  Void(Pay(1, "200.00"));  // paid and voided: nothing stands
  Pay(2);                  // paid in full
  Pay(3, "100.00");
  Void(Pay(3, "50.00"));   // the 100.00 before it stands
  const std::string unit = UnitOfTheBills();

  Currency column;
  std::map<std::string, Currency> byParcel;
  for (const auto& [parcel, lastPaid] : LastPayments(unit)) {
    column += lastPaid;
    byParcel[parcel.substr(0, parcel.find(' '))] += lastPaid;
  }
  EXPECT_EQ(byParcel[Parcel(1)], Currency()) << "the voided payment is no last payment";
  EXPECT_EQ(byParcel[Parcel(2)], Money(Lookup("select sum(PAYMENT + PENALTY + INTEREST) from QV_TAXRECEIPTDETAILS "
                                              "where PARCELNBR = '" + Parcel(2) + "'")
                                           .value_or("0")
                                           .c_str()));
  EXPECT_EQ(byParcel[Parcel(3)], Money("100.00")) << "the payment before the voided one";
  const std::string net = Lookup("select sum(D.PAYMENT + D.PENALTY + D.INTEREST) from QV_TAXRECEIPTDETAILS D "
                                 "join TAXBILLS B on B.TAXBILLID = D.TAXBILLID where B.TAXPERIOD = 'W24' and "
                                 "B.TAXUNIT = '" + unit + "'")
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
  const auto expectStanding = [&] {
    std::map<std::string, Currency> byParcel;
    for (const auto& [parcel, lastPaid] : FlatFileLastPayments(UnitOfTheBills())) byParcel[parcel] += lastPaid;
    ASSERT_EQ(byParcel.count("123451"), 1u);
    EXPECT_EQ(byParcel["123451"], Currency()) << "its only payment voided";
    EXPECT_EQ(byParcel["123453"], Money("100.00")) << "the payment before the voided one";
    EXPECT_EQ(Lookup("select count(*) from TAXBILLDETAILS D where D.TAXBILLID = (select TAXBILLID from "
                     "QV_JXTAXRECEIPTS where TAXRECEIPTID = " + std::to_string(earlier) + ") and D.LASTPAID <> 0 and "
                     "D.LASTPAIDDATE is distinct from date '2025-02-10'"),
              "0")
        << "each paid line keeps the earlier payment's date";
  };
  {
    SCOPED_TRACE("voided at the counter");
    expectStanding();
  }

  // Lines a void left stale before the upgrade: the shipped script mends them.
  for (const int32_t receipt : {voidedAlone, later})
    Commit("update TAXBILLDETAILS D set LASTPAID = (select PAYMENT + PENALTY + INTEREST from QV_TAXRECEIPTDETAILS RD "
           "where RD.TAXRECEIPTID = " + std::to_string(receipt) + " and RD.TAXBILLDETAILID = D.TAXBILLDETAILID) "
           "where exists (select 1 from QV_TAXRECEIPTDETAILS RD where RD.TAXRECEIPTID = " + std::to_string(receipt) +
           " and RD.TAXBILLDETAILID = D.TAXBILLDETAILID)");
  db::Transaction& upgrade = Db().DefaultTransaction();
  if (upgrade.Active()) upgrade.Commit();
  upgrade.Start();
  ExecuteSqlScript(Db(), std::string(TAX_SOURCE_DIR) + "/schema/tax/245-void-restores-line-last-payment.sql");
  upgrade.Commit();
  SCOPED_TRACE("stale lines mended by the upgrade");
  expectStanding();
}

}  // namespace
