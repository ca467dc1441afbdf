/*
 * Adds to the bill-edit fixture the parcels that bills can move to, readers that give stored lines
 * and levies as one text, and a ready partial payment. SetUp runs the base first, because the
 * inserts need its open database. The readers go over the second connection and see only committed
 * rows, so a payment shows up in them after PostPartialPayment has applied its work.
 */
#include "tax_bill_commit_fixture.h"

#include "data/procedures/procedure_results.h"
#include "data/storage/storage.h"
#include "data/storage/work_guards.h"
#include "ground/values/tdatetime.h"

namespace {

// The two arguments are pasted into the SQL as they are, so neither may contain a quote. The other
// columns hold the same filler for each parcel.
std::string CommitFixtureParcelSql(const std::string& parcel, const std::string& unit) {
  return "insert into PARCELS (PARCELNBR, SECTION, TOWNSHIP, RANGE, PARENTPARCEL, PROPERTYCLASS, PREVIOUSCLASS, "
         "TAXUNIT, VILLAGECODE, SCHOOLDISTRICT, DEBTSCHOOLDISTRICT, BANKCODE, SPLITDATE, SWAMPCODE, PURCHASEDATE, "
         "OWNERSORTNAME, PROPSORTADDR, DESCRIBEDACRES, HOMESTEADDATE, SWAMPEXEMPTION, TRANSFERDATEFORCAPPED, UNIQUEID, "
         "ZONE, APPRAISALDATE, TBILLSORTNAME, MAPCODE, CREATEDATE) values ('" +
         parcel + "', '', '', '', '', '201', '', '" + unit +
         "', '', '', '', '', date '2000-01-01', '', date '2000-01-01', 'OWNER', '', 0, date '2000-01-01', 0, "
         "date '2000-01-01', 1, '', date '2000-01-01', 'OWNER', '', date '2000-01-01')";
}

}  // namespace

void TaxBillCommitTest::SetUp() {
  TaxBillEditTest::SetUp();
  Commit(CommitFixtureParcelSql("12-345-1", "010"));
  Commit(CommitFixtureParcelSql("12-345-2", "010"));
  Commit(CommitFixtureParcelSql("12-999-1", "020"));
  // Numbers drawn from this generator now start above 100, which keeps them apart from the
  // example's bill 1.
  Commit("set generator jx_taxbills_id to 100");
}

// The cast fixes two decimals and the inner select fixes the order, so payments of 300 and 200
// read "300.00 200.00".
std::string TaxBillCommitTest::CommitReceiptLines(int32_t receiptId) {
  return Lookup(
             "select list(cast(PAYMENT as numeric(18,2)), ' ') from (select PAYMENT from QV_TAXRECEIPTDETAILS "
             "where TAXRECEIPTID = " +
             std::to_string(receiptId) + " order by RECORDID)")
      .value_or("");
}

std::string TaxBillCommitTest::StoredLevies(int32_t bill) {
  return Lookup(
             "select list(cast(LEVY_ORIGINAL as numeric(18,2)) || '/' || cast(LEVY_CURRENT as numeric(18,2)), "
             "' ') from (select * from TAXBILLDETAILS where TAXBILLID = " +
             std::to_string(bill) + " order by TAXID)")
      .value_or("");
}

std::string TaxBillCommitTest::ReceiptCount() {
  return Lookup("select count(*) from QV_JXTAXRECEIPTS").value_or("");
}

void TaxBillCommitTest::PostPartialPayment() {
  const TDateTime feb20 = EncodeDate(2025, 2, 20);
  // The calculation for 500.00 supplies the totals and the detail list for the posting below, so
  // the posted amounts agree with the calculated split.
  const TJxTaxpayPartialpayExecResult& p =
      *Store().JxTaxpayPartialpayExec(1, feb20, Money("500.00"), "N", "")->GetItem(0);
  // The bill's edit date is read just before the posting that receives it, so it matches the
  // stored row at that moment.
  const TDateTime stamp = Store().JxTaxpayIdentityExec("W24", "12-345-1")->GetItem(0)->LASTEDITDATE;
  TProcedureWork work(Store());
  Store().JxTaxpayPostpaymentExecUi(1, "R", "12-345-1", "W24", "S", feb20, feb20, "OWNER", "", "", "", "",
                                    p.TOTALPAYMENT, p.TOTALTAXPAYMENT, p.TOTALADMINFEE, p.TOTALPENALTY, Currency(),
                                    p.TOTALPAYMENT, Currency(), p.TOTALPAYMENT, p.TAXYETDUE, p.TOTALPAYMENT, Currency(),
                                    Currency(), Currency(), p.TOTALPAYMENT, Currency(), p.TAXDETAIL_LIST, "=0/", stamp,
                                    1, 0, Currency());
  // Apply has to follow the posting while the work guard is still in scope.
  work.Apply();
}
