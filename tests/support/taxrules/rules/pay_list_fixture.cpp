/*
 * Builds the database rows, user options and rights that a pay list works with, then hands tests a
 * list to which they add bills of the worked example. SetUp adds its rows to the database that the
 * base fixture has opened, and TearDown releases list, rights and options before the base closes
 * the storage. NewList must run before Add, which works on the list kept in List. CommittedState
 * reads over the second connection, so two equal results show that nothing it covers was committed
 * in between.
 */
#include "pay_list_fixture.h"

#include "data/storage/storage.h"
#include "foundation/services/options/mavrel_ini_file.h"
#include "foundation/services/options/option_files.h"
#include "foundation/services/security/qor_ibx_auth_data_module.h"
#include "support/data/procedures/worked_example.h"
#include "taxrules/rules/payments/qv_tax_receipt_payment.h"
#include "taxrules/rules/payments/qv_tax_receipt_payments.h"

// Constructor and destructor are defined here because unique_ptr needs complete types to delete
// its objects, and the header only forward-declares them.
PayListTest::PayListTest() = default;
PayListTest::~PayListTest() = default;

void PayListTest::SetUp() {
  TaxRulesDatabaseTest::SetUp();
  AddWorkedExample(Db(), 3);
  for (const char* values : {"1, 'CASH', 'Cash', 'Y'", "2, 'CHK', 'Check', 'N'", "3, 'ZPLT', 'PILT', 'N'",
                             "4, 'EPAY', 'E-payment', 'N'", "5, 'ZSET', 'Settlement', 'N'"})
    Commit(std::string("insert into PAYMENTMETHODS (PAYMENTMETHODID, PAYMENTMETHODCODE, PAYMENTMETHODDESC, "
                       "CASHDRAWERYN, INHERENTYN, PAYMENTCATEGORYID) values (") +
           values + ", 'N', 1)");
  UserOptionsFile = std::make_unique<TMavrelIniFile>(DatabasePath() + ".user.ini", "Usr");
  Commit("insert into sy_ath_groups_users values ('QV_STAFF', 'SYSDBA')");
  GrantRights(true);
  Store().SetTestDate(EncodeDate(2025, 2, 10));
}

void PayListTest::TearDown() {
  List.reset();
  GrantRights(false);
  UserOptionsFile.reset();
  TaxRulesDatabaseTest::TearDown();
}

void PayListTest::GrantRights(bool granted) {
  // The global pointer is cleared before its owner is reset, so it does not point at a destroyed
  // module. Granting twice replaces the module in the same way.
  QorIbxAuthDataModule = nullptr;
  FRights.reset();
  if (!granted) return;
  FRights = std::make_unique<TQorIbxAuthDataModule>(Db(), "qv");
  QorIbxAuthDataModule = FRights.get();
}

TQVTaxReceiptPayments& PayListTest::NewList(TDateTime date, int mode) {
  Store().SetTestDate(date);
  // The old list is destroyed before the new one is built; assigning alone would build the new one
  // while the old still lives.
  List.reset();
  List = std::make_unique<TQVTaxReceiptPayments>();
  List->SetMode(static_cast<uint8_t>(mode));
  return *List;
}

TQVTaxReceiptPayment& PayListTest::Add(int bill) {
  bool already = false;
  TQVTaxReceiptPayment* entry = List->AddPayment(Parcel(bill), "W24", already);
  // A bill that was not added stops the test here with its number instead of a null dereference.
  if (!entry) throw std::runtime_error("bill " + std::to_string(bill) + " was not added");
  return *entry;
}

std::string PayListTest::CommittedState() {
  std::string state;
  // Each query adds one text closed by "|", so the parts keep their places. The ordered inner
  // selects keep the row order the same from call to call.
  for (const char* sql :
       {"select count(*) from QV_JXTAXRECEIPTS", "select count(*) from QV_TAXRECEIPTDETAILS",
        "select count(*) from TAXRECEIPTCHECKS",
        "select list(TAXBILLID || ':' || coalesce(LASTRECEIPTNBR, '') || ':' || LASTEDITDATE, ',') from (select * "
        "from TAXBILLS order by TAXBILLID)",
        "select list(TAXBILLID || '/' || TAXID || '=' || PAID_CURRENT || '/' || PENALTY_CURRENT, ',') from (select * "
        "from TAXBILLDETAILS order by TAXBILLID, TAXID)"})
    state += Lookup(sql).value_or("-") + "|";
  return state;
}
