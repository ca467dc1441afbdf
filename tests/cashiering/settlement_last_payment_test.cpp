#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/values/text_basics.h"
#include "importexport/settlement/settlement_export.h"
#include "platform/zip/zip_archive.h"
#include "storage/storage.h"
#include "taxrules/payments/pay_list_fixture.h"
#include "taxrules/payments/qv_tax_receipt_payment.h"
#include "taxrules/payments/qv_tax_receipt_payments.h"
#include "taxrules/receipts/tax_receipt.h"
#include "taxrules/receipts/tax_receipt_business_rules.h"

namespace {

// The counter's day of the three worked-example bills, then the standard
// settlement file of their unit: each levy line's last payment (positions
// 96-110 of the levy line record) is its last payment still standing.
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
};

TEST_F(SettlementLastPaymentTest, AVoidedPaymentIsNeverALastPaymentAndTheColumnNetsTheUnitsReceipts) {
  Void(Pay(1, "200.00"));  // paid and voided: nothing stands
  Pay(2);                  // paid in full
  Pay(3, "100.00");
  Void(Pay(3, "50.00"));   // the 100.00 before it stands
  const std::string unit = Lookup("select TAXUNIT from TAXBILLS where PARCELNBR = '" + Parcel(1) + "'").value_or("");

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

}  // namespace
