/*
 * Adds a denial paid in full to the receipt fixture's data, then a denial for a second parcel,
 * 55-000-2, which gets no payment here.
 */
#include "reports/denial_report_fixture.h"

#include "storage/storage.h"
#include "storage/work_guards.h"
#include "foundation/values/tdatetime.h"

void DenialReportTest::SetUp() {
  ReceiptReportTest::SetUp();
  PaidReceipt = PostDenialInFull();
  Commit("insert into TAXBILLS (TAXBILLID, PARCELNBR, TAXPERIOD, TAXUNIT, PROPERTYCLASS, TAXABLE_CURRENT, "
         "HOMESTEADPERCENT_CURRENT, HOMESTEAD_CURRENT) values (21, '55-000-2', 'W20', '010', '401', 100000, 100, 100000)");
  Commit("insert into TAXBILLDETAILS (TAXBILLID, PARCELNBR, TAXPERIOD, TAXID) values (21, '55-000-2', 'W20', 201)");
  TProcedureWork work(Store());
  TwinBill = Store().WgTbilldenialNewExec("55-000-2", EncodeDate(2022, 6, 10), "D22", "D", "C", "N", "Y", "N", "", "N",
                                          0, "", 0, "", "N", "/W20=0/", Money("18.00"), "N");
  // Applied before the update below, which has no condition and so must find the new denial row
  // too.
  work.Apply();
  // The fixture has no parcel rows to take the unit from.
  Commit("update TAXBILLS_DENIALS set TAXUNIT = '010'");
  // Matching on the unit avoids a duplicate if 010 already exists.
  Commit("update or insert into TAXUNITS (TAXUNIT, UNITNAME) values ('010', 'Sample Township') matching (TAXUNIT)");
}
