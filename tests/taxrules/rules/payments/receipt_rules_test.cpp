/*
 * Posts a real payment and then voids its receipt, checking the stored rows, the refusals and the
 * date rules on the way. The database tests start from PostBillOne, wrap the stored receipt in the
 * business rules and read the outcome back with Lookup. Voiding is guarded twice, by the rules and
 * by the database procedure, and the tests reach both. The last tests need no database: they
 * convert receipt types between letters and enumeration values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/models/prefixed_tables/qv_taxreceiptdetails.h"
#include "data/procedures/procedure_results.h"
#include "data/storage/storage.h"
#include "data/storage/work_guards.h"
#include "framework/rules/business_rule_errors.h"
#include "ground/values/qor_typinfo.h"
#include "ground/values/qor_variant.h"
#include "support/taxrules/rules/pay_list_fixture.h"
#include "taxrules/rules/payments/qv_tax_receipt_payment.h"
#include "taxrules/rules/payments/qv_tax_receipt_payments.h"
#include "taxrules/rules/receipts/tax_receipt.h"
#include "taxrules/rules/receipts/tax_receipt_business_rules.h"

namespace {

class ReceiptRulesTest : public PayListTest {
 protected:
  // Posts bill 1 in full on 2025-02-10 with check 101 for 12.50.
  int32_t PostBillOne() {
    NewList(EncodeDate(2025, 2, 10));
    TQVTaxReceiptPayment& entry = Add(1);
    entry.SetCheckNumber("101");
    entry.SetCheckAmount(Money("12.50"));
    List->CommitPayments();
    // One entry gives one receipt id. With several ids in the text, stoi would stop at the first
    // character that is not a digit and return the first id.
    return std::stoi(List->GetReceiptIDs());
  }
  // Throws both when no receipt is found and when the object is of another class, so callers can
  // use the reference without a check.
  TTaxReceipt& Receipt(int32_t id) {
    auto* receipt = dynamic_cast<TTaxReceipt*>(Store().TQvJxtaxreceipts_ByPK(id));
    if (!receipt) throw std::runtime_error("receipt not read as TTaxReceipt");
    return *receipt;
  }
  // Matching on OPTIONNAME keeps one row for the option, so a test can call this repeatedly and
  // the last value holds.
  void SetVoidDateOption(const std::string& value) {
    Commit("update or insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE) values ('JX.RECEIPT.VOID_ACCOUNTINGDATE', '" +
           value + "') matching (OPTIONNAME)");
  }
};

TEST_F(ReceiptRulesTest, VoidingAPaymentReversesItOnce) {
  const int32_t id = PostBillOne();
  TTaxReceipt& receipt = Receipt(id);
  EXPECT_EQ(receipt.GetUireceiptnbr(), "E0001041");
  EXPECT_EQ(receipt.GetReceiptTypeEnum(), TTaxReceiptType::rtRegular);
  EXPECT_EQ(receipt.GetChecknbr(), "101");
  EXPECT_EQ(receipt.GetDetails()->Count(), 5);
  EXPECT_EQ(receipt.GetBillDetails()->Count(), 5);

  TTaxReceiptBusinessRules rules(&receipt);
  ASSERT_TRUE(rules.CanVoidReceipt());
  EXPECT_EQ(rules.GetDefaultComment(), "Reversing receipt: E0001041");
  // The result is the id of the new, reversing receipt, not of the voided one. Of the reason text
  // just the leading code A is stored.
  const int32_t voiding = rules.VoidReceipt(rules.GetDefaultComment(), "A   Clerk error", EncodeDate(2025, 2, 12));
  const std::string where = " where TAXRECEIPTID = " + std::to_string(voiding);
  EXPECT_EQ(Lookup("select UIRECEIPTNBR || '/' || COMMENTS || '/' || TAXPAID || '/' || ACCOUNTINGDATE from "
                   "QV_JXTAXRECEIPTS" +
                   where),
            "E0001042/Reversing receipt: E0001041/-1398.4200/2025-02-12");
  EXPECT_EQ(Lookup("select VOIDREASON from TAXRECEIPTINFO" + where), "A");

  NewList(EncodeDate(2025, 2, 10));
  EXPECT_EQ(Add(1).Totalpayment, Money("1411.95")) << "the bill is due again";

  // This receipt object was read before the void, so the rules still let the call through and the
  // refusal comes from the database. After ClearModels the receipt is read anew with its voided
  // flag set, and the rules themselves refuse, in other words.
  try {
    rules.VoidReceipt("", "", EncodeDate(2025, 2, 12));
    ADD_FAILURE() << "the database refuses";
  } catch (const EVNSBRException& e) {
    EXPECT_STREQ(e.what(), "Receipt E0001041 has already been voided.") << "the procedure's own sentence";
  }
  Store().ClearModels();
  TTaxReceipt& voided = Receipt(id);
  EXPECT_TRUE(voided.GetVoidedReceipt());
  TTaxReceiptBusinessRules again(&voided);
  EXPECT_FALSE(again.CanVoidReceipt());
  try {
    again.VoidReceipt("", "", EncodeDate(2025, 2, 12));
    ADD_FAILURE();
  } catch (const EVNSBRException& e) {
    EXPECT_STREQ(e.what(), "Receipt E0001041 cannot be voided.");
  }
  // The original and its reversal: the two refused voids added no receipt.
  EXPECT_EQ(Lookup("select count(*) from QV_JXTAXRECEIPTS"), "2");
}

// A void gives the money back on its own day: dated before the receipt it
// reverses it would take money off a deposit the money never reached. The
// rules refuse it naming the receipt and its date, and so does the procedure
// for a caller that goes round them; the same day or later voids, and the
// clerk is told the reversing receipt's number.
TEST_F(ReceiptRulesTest, AVoidIsNeverDatedBeforeTheReceiptItReverses) {
  const int32_t id = PostBillOne();
  const std::string refusal = "Receipt E0001041 is dated 02/10/2025: its void cannot be dated 02/09/2025, before it.";
  {
    // The guard lives in this block, so the direct procedure call is finished before the rules are
    // tried.
    TProcedureWork work(Store());
    try {
      Store().JxReceiptVoidExec(id, "N", EncodeDate(2025, 2, 9), "", "");
      ADD_FAILURE() << "the procedure refuses it whoever calls it";
    } catch (const std::exception& e) {
      // The database error may carry more text around the sentence, so it is searched for here,
      // while the rules' own exception is compared whole.
      EXPECT_NE(std::string(e.what()).find(refusal), std::string::npos) << e.what();
    }
  }
  TTaxReceiptBusinessRules rules(&Receipt(id));
  for (const bool ownTransaction : {true, false}) {
    try {
      if (ownTransaction)
        rules.VoidReceipt("", "", EncodeDate(2025, 2, 9));
      else
        rules.VoidReceiptWithoutTrx("", "", EncodeDate(2025, 2, 9));
      ADD_FAILURE() << "a day before the receipt";
    } catch (const EVNSBRException& e) {
      EXPECT_EQ(e.what(), refusal);
    }
  }
  // Y sorts after N, so a maximum of N proves that no receipt is marked as voided.
  EXPECT_EQ(Lookup("select count(*) || '/' || max(HASBEENVOIDEDYN) from QV_JXTAXRECEIPTS"), "1/N") << "nothing voided";
  EXPECT_TRUE(rules.Reversals().empty());

  // The receipt's own day is the earliest date accepted. Reversals gets its sentence from a void
  // that succeeds; the refused ones left it empty.
  rules.VoidReceipt("", "", EncodeDate(2025, 2, 10));
  EXPECT_EQ(rules.Reversals(), std::vector<std::string>{"Receipt E0001041 is voided by reversing receipt E0001042."});
  EXPECT_EQ(Lookup("select ACCOUNTINGDATE from QV_JXTAXRECEIPTS where UIRECEIPTNBR = 'E0001042'"), "2025-02-10");
}

TEST_F(ReceiptRulesTest, WithoutTheVoidRightNothingIsVoided) {
  const int32_t id = PostBillOne();
  // The right is taken away after the posting, so there is a receipt to void and the refusal comes
  // from the missing right.
  GrantRights(false);
  TTaxReceiptBusinessRules rules(&Receipt(id));
  EXPECT_FALSE(rules.CanVoidReceipt());
  EXPECT_THROW(rules.VoidReceipt("", "", EncodeDate(2025, 2, 12)), EVNSBRException);
  EXPECT_EQ(Lookup("select HASBEENVOIDEDYN from QV_JXTAXRECEIPTS where TAXRECEIPTID = " + std::to_string(id)), "N");
}

TEST_F(ReceiptRulesTest, TheProposedVoidDate) {
  const int32_t id = PostBillOne();
  // Today is moved away from the receipt's date so that the two proposals differ: C gives
  // 2025-04-01 and R gives 2025-02-10. The letter is case-sensitive, so "c" falls back to the
  // receipt's date. The option is read at each call, since one rules object serves the three
  // cases.
  Store().SetTestDate(EncodeDate(2025, 4, 1));
  TTaxReceiptBusinessRules rules(&Receipt(id));
  struct Case {
    const char* option;
    TDateTime date;
  } cases[] = {{"C", EncodeDate(2025, 4, 1)}, {"R", EncodeDate(2025, 2, 10)}, {"c", EncodeDate(2025, 2, 10)}};
  for (const Case& c : cases) {
    SetVoidDateOption(c.option);
    EXPECT_EQ(rules.GetDefaultVoidAccountingDate(), c.date) << c.option;
  }
}

// The first letter decides, in either case: "Split" reads as S and "b" as B. An unknown letter or
// ordinal raises the rules' exception, but an empty text has no first letter and ends in
// std::out_of_range.
TEST(ReceiptTypeTest, LettersAndOrdinals) {
  EXPECT_EQ(TVNSTaxReceiptBusinessRules::ReceiptTypeToEnum("r"), TTaxReceiptType::rtRegular);
  EXPECT_EQ(TVNSTaxReceiptBusinessRules::ReceiptTypeToEnum("Split"), TTaxReceiptType::rtSplit);
  EXPECT_EQ(TVNSTaxReceiptBusinessRules::ReceiptTypeToEnum("b"), TTaxReceiptType::rtBoardOfReviewChange);
  EXPECT_EQ(TVNSTaxReceiptBusinessRules::ReceiptEnumToType(3), "M");
  for (auto [call, message] : std::initializer_list<std::pair<std::function<void()>, const char*>>{
           {[] { TVNSTaxReceiptBusinessRules::ReceiptTypeToEnum("X"); }, "unknown receipt type X"},
           {[] { TVNSTaxReceiptBusinessRules::ReceiptEnumToType(7); }, "unknown receipt enum 7"}}) {
    try {
      call();
      ADD_FAILURE() << message;
    } catch (const EVNSBRException& e) {
      EXPECT_STREQ(e.what(), message);
    }
  }
  EXPECT_THROW(TVNSTaxReceiptBusinessRules::ReceiptTypeToEnum(""), std::out_of_range);
}

TEST(ReceiptTypeTest, AReceiptStoresTheLetterOfItsType) {
  TTaxReceipt receipt;
  for (auto [type, letter] :
       std::initializer_list<std::pair<TTaxReceiptType, const char*>>{{TTaxReceiptType::rtRegular, "R"},
                                                                      {TTaxReceiptType::rtBoardOfReviewChange, "B"},
                                                                      {TTaxReceiptType::rtSplit, "S"},
                                                                      {TTaxReceiptType::rtMisc, "M"}}) {
    receipt.SetReceiptTypeEnum(type);
    EXPECT_EQ(receipt.GetReceipttype(), letter);
    EXPECT_EQ(receipt.GetReceiptTypeEnum(), type);
  }
}

TEST(ReceiptTypeTest, TheScreensBindTheTypeByName) {
  TTaxReceipt receipt;
  SetPropValue(receipt, "ReceiptTypeEnum", Variant(static_cast<int32_t>(TTaxReceiptType::rtSplit)));
  EXPECT_EQ(receipt.GetReceipttype(), "S");
  // A lower-case letter set directly is still understood when the type is read by name.
  receipt.SetReceipttype("b");
  EXPECT_EQ(GetPropValue(receipt, "ReceiptTypeEnum").AsInteger(),
            static_cast<int32_t>(TTaxReceiptType::rtBoardOfReviewChange));
}

}  // namespace
