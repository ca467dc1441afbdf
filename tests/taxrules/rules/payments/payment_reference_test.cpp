/*
 * Checks payment methods, the bill row view and the saving of payment agents against the database
 * of the PayListTest fixture. The suite names are aliases of that one fixture, so the tests share
 * its setup. They change tables through Commit and read the effect back through the rule objects
 * or Lookup, so the order of commit and read matters. Refusals are caught and their whole text
 * compared, because the message tells which rule answered.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/storage/storage.h"
#include "framework/rules/business_rule_errors.h"
#include "support/taxrules/rules/pay_list_fixture.h"
#include "taxrules/rules/agents/epayment_agent_rules.h"
#include "taxrules/rules/billviews/tax_bill_parcel_owner_view.h"
#include "taxrules/rules/payments/payment_method.h"

namespace {

using PaymentMethodsTest = PayListTest;

TEST_F(PaymentMethodsTest, DefaultsFlagsAndTexts) {
  TTblPaymentMethods* methods = gPaymentMethods();
  std::string codes;
  // A space follows each code, hence the trailing one expected below. List order is not id order:
  // EPAY stands third but has id 4.
  for (int i = 0; i < methods->Count(); ++i) codes += methods->GetItem(i)->GetPaymentmethodcode() + " ";
  EXPECT_EQ(codes, "CASH CHK EPAY ZPLT ZSET ");
  EXPECT_EQ(methods->GetDefaultCashDrawerMethodID(), 1);
  EXPECT_EQ(methods->GetDefaultPILTMethodID(), 3);
  EXPECT_EQ(methods->GetDefaultEscrowMethodID(), 4);

  struct Case {
    int32_t id;
    const char* flags;  // PayAsPIF, SettlementAdj, PILTPIF, NPHPPIF, WGCleanUpMethod
  } cases[] = {{1, "NNNNN"}, {3, "YNYNN"}, {5, "NYNNY"}};
  // The letters follow the order of the getters below: "YNYNN" for id 3 means GetPayAsPIF and
  // GetPILTPIF are true. The ids must exist, since the result of FindMethodID is dereferenced at
  // once.
  for (const Case& c : cases) {
    const TTblPaymentMethod& m = *methods->FindMethodID(c.id);
    std::string flags;
    for (bool flag : {m.GetPayAsPIF(), m.GetSettlementAdj(), m.GetPILTPIF(), m.GetNPHPPIF(), m.GetWGCleanUpMethod()})
      flags += flag ? "Y" : "N";
    EXPECT_EQ(flags, c.flags) << c.id;
  }
  EXPECT_EQ(methods->FindMethodID(4)->GetPaymentMethodCodeAndDesc(), "EPAY - E-payment");

  // Code and description in full would take 31 characters; the expected text is cut to 22, with no
  // trailing space.
  TTblPaymentMethod long_;
  long_.SetPaymentmethodcode("ZPIF");
  long_.SetPaymentmethoddesc("Paid in full by clean-up");
  EXPECT_EQ(long_.GetPaymentMethodCodeAndDesc(), "ZPIF - Paid in full by");

  // The update has no where clause, so no method is left to be the default, which is answered with
  // -1.
  Commit("update PAYMENTMETHODS set CASHDRAWERYN = 'N'");
  EXPECT_EQ(gPaymentMethods()->GetDefaultCashDrawerMethodID(), -1);
}

TEST_F(PaymentMethodsTest, ValidationOfANewOrEditedMethod) {
  TTblPaymentMethods* methods = gPaymentMethods();
  TTblPaymentMethod method;
  method.SetPaymentmethodcode("CHK");
  method.SetPaymentmethoddesc("Second check");
  TTblPaymentMethodBusinessRules rules(&method);
  EXPECT_TRUE(method.GetModelReadOnly());
  // The duplicate check compares with this collection, so it is set before Validate. The code CHK
  // is refused under esNew but accepted under esEdit, and the second run drops the first run's
  // error.
  rules.SetParentCollection(methods);
  rules.EditState = TTblPaymentMethodBusinessRules::esNew;
  rules.Validate();
  EXPECT_EQ(rules.ErrorText(), "paymentmethodcode=Method Code 'CHK' already exists");
  rules.EditState = TTblPaymentMethodBusinessRules::esEdit;
  rules.Validate();
  EXPECT_EQ(rules.ErrorText(), "");
  // A single space counts as missing, like the empty text: two errors.
  method.SetPaymentmethodcode(" ");
  method.SetPaymentmethoddesc("");
  rules.Validate();
  EXPECT_EQ(rules.GetValidateErrors().Count(), 2);
}

using TaxBillListRowTest = PayListTest;

TEST_F(TaxBillListRowTest, TextsAndStatesOfARow) {
  TQVTaxBillParcelOwnerView row;
  row.SetTaxbillid(1);
  row.SetTaxperiod("W24");
  row.SetTaxunit("010");
  row.SetDelinquentid(0);
  // The text has six digits: 42 is padded on the left and 1234567 loses its leading 1.
  for (auto [number, text] : std::initializer_list<std::pair<int, const char*>>{{42, "000042"}, {1234567, "234567"}}) {
    row.SetTaxbillnbr(number);
    EXPECT_EQ(row.GetTaxBillNbrStr(), text);
  }
  row.SetStreetnumber("123");
  row.SetStreetdirection("N");
  row.SetStreetname("MAIN");
  row.SetStreettype("ST");
  row.SetAddrsecureyn("N");
  EXPECT_EQ(row.GetPropertyAddress(), "123 N MAIN ST");
  // Masking puts an asterisk for each character but keeps the spaces between the parts.
  row.SetAddrsecureyn("Y");
  EXPECT_EQ(row.GetPropertyAddress(), "*** * **** **") << "the staff may not see secured names";
  EXPECT_EQ(row.GetUITaxCodeAndDesc(), "010") << "no unit row: the code";

  EXPECT_TRUE(row.GetIsWGTBCPayable()) << "the collecting authority took over on 2024-12-01";
  // The takeover must lie before the current day; a takeover on the day itself does not count yet.
  Commit("update TAXUNITCONTROL set COLLECTAUTHDATE = '2025-02-10'");
  EXPECT_FALSE(row.GetIsWGTBCPayable()) << "taken over today";
  row.SetDelinquentid(9);
  EXPECT_TRUE(row.GetIsOnWGBill());
  EXPECT_FALSE(row.GetIsTBCEditable());
  row.SetDelinquentid(0);
  row.SetTaxperiod("D24");
  EXPECT_FALSE(row.GetIsTBCEditable());
  // Without a bill id the number text is empty, although the number 1234567 is still set.
  row.SetTaxbillid(0);
  EXPECT_EQ(row.GetTaxBillNbrStr(), "");

  TQVTaxBillParcelOwnerBusinessRules rules(&row);
  EXPECT_NO_THROW(rules.Validate());
  for (auto [call, message] : std::initializer_list<std::pair<std::function<void()>, const char*>>{
           {[&] { rules.Save(); }, "cannot save a view row"},
           {[&] { rules.Delete(); }, "cannot delete view row"},
           {[] { TQVTaxBillParcelOwnerBusinessRules::CreateEmpty(); }, "cannot create an empty view row"}}) {
    try {
      call();
      ADD_FAILURE() << message;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), message);
    }
  }
}

using CollectionAgentTest = PayListTest;

TEST_F(CollectionAgentTest, SavingAnAgent) {
  TEPaymentAgentBusinessRules rules;
  struct Refusal {
    const char* line1;
    int32_t method;
    int32_t fileType;
    const char* message;
  } refusals[] = {
      {"   ", 1, 1, "You must enter at least one name line before you may save this record."},
      {"Escrow Co", 0, 1, "You must enter a payment method before you may save this record."},
      {"Escrow Co", 4, 0, "You must enter a file type before you may save this record."},
  };
  // Each row leaves out one required value. A name of three spaces counts as none, even with
  // "Suite 2" beside it.
  for (const Refusal& r : refusals) {
    try {
      rules.ValidateAndSave("", r.line1, "Suite 2", "Lansing", "MI", "", r.method, r.fileType, false, false);
      ADD_FAILURE() << r.message;
    } catch (const EVNSBRException& e) {
      EXPECT_STREQ(e.what(), r.message);
    }
  }
  EXPECT_EQ(Lookup("select count(*) from EPAYMENTAGENTS"), "0");

  // An empty code makes the save assign one, here 1, while BANK is kept. The ninth argument is
  // stored in REFUNDPERBILL as Y or N.
  rules.ValidateAndSave("", "Escrow Co", "", "", "", "555-0100", 4, 1, false, false);
  rules.ValidateAndSave("BANK", "Bank of Lansing", "", "", "", "", 2, 3, true, false);
  EXPECT_EQ(Lookup("select list(AGENTCODE || ':' || NAME_LINE1 || ':' || REFUNDPERBILL, ',') from (select * from "
                   "EPAYMENTAGENTS order by NAME_LINE1)"),
            "BANK:Bank of Lansing:Y,1:Escrow Co:N");

  // The trigger names the exception, so the exception is committed first. The trigger fires on
  // updates, and saving BANK again is an update because its row exists.
  Commit("create exception E_TEST_AGENT 'agent refused'");
  Commit("create trigger TEST_REFUSE_AGENT for EPAYMENTAGENTS before update as begin exception E_TEST_AGENT; end");
  Store().Close();
  Store().Open();
  EXPECT_THROW(rules.ValidateAndSave("BANK", "Bank of Detroit", "", "", "", "", 2, 3, true, false), std::exception);
  EXPECT_FALSE(Store().Transaction().Active()) << "the failed save was cancelled";

  TViewEpaymentAgent agent;
  struct FileType {
    int32_t type;
    int code;
    const char* text;
  } types[] = {
      {1, 0, "Mortgage Escrow"}, {2, 1, "Lock Box - 3 column"}, {3, 2, "CSV 3 Column"}, {4, 0, ""}, {0, 0, ""}};
  // Types 1 to 3 give codes 0 to 2. Types 0 and 4 also give 0, so the empty text is what tells
  // them from type 1.
  for (const FileType& t : types) {
    agent.SetFileType(t.type);
    EXPECT_EQ(agent.GetEPayFileType(), t.code) << t.type;
    EXPECT_EQ(agent.GetFileTypeDesc(), t.text) << t.type;
  }
  agent.SetPaymentmethodid(2);
  EXPECT_EQ(agent.GetPaymentmethoddesc(), "CHK - Check");
  agent.SetPaymentmethodid(99);
  EXPECT_EQ(agent.GetPaymentmethoddesc(), "");
}

}  // namespace
