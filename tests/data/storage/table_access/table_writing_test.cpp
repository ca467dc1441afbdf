/*
 * Runs the writers against the database: rows are filled in the working caches, ApplyUpdates
 * stores them, and the tests count what the tables then hold or compare the statements still
 * pending. They cover keys drawn from generators and carried into child rows, rows deleted and
 * added again under one key, columns and tables that refuse changes, and records changed by
 * another user. ApplyUpdates is one unit: when it throws, nothing is stored and the edits stay in
 * the caches.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/models/rows/imp_batch.h"
#include "data/models/rows/parcelnotes.h"
#include "data/models/rows/parcelrecordings.h"
#include "data/models/rows/parcelvaluestentwarnings.h"
#include "data/models/rows/pvtchangereasons.h"
#include "data/models/rows/recordingnames.h"
#include "data/models/rows/recordings.h"
#include "data/models/rows/sy_rpt_params.h"
#include "data/models/rows/taxesexemptions.h"
#include "data/models/rows/taxrolltypes.h"
#include "data/models/rows/wgfeeitems.h"
#include "data/models/rows/wgfeepayments.h"
#include "data/models/rows/wgtaxbillfees.h"
#include "data/models/rows/wgtaxbills.h"
#include "data/models/rows/wgtaxsalereceipts.h"
#include "data/models/rows/wgtaxsales.h"
#include "data/models/table_model_registry.h"
#include "ground/values/null_values.h"
#include "table_access_fixture.h"

namespace {

using Lines = std::vector<std::string>;

class TableWritingTest : public TableAccessTest {
 protected:
  // Takes a row the caller has just added to its cache, fills it with samples and hands it back
  // with its own type. The name must be that of a table in the registry, since the result of the
  // lookup is dereferenced.
  template <class Row>
  Row* NewRow(Row* row, const char* table) {
    FillWithSamples(*row, *FindTableModelInfo(table));
    return row;
  }
  int64_t Count(const std::string& sqlFrom) {
    // Counts in the default transaction of the test's connection. A transaction left open from an
    // earlier read can hide later commits, which is why the conflict test ends it before each
    // case.
    db::Statement query(Db(), "select count(*) from " + sqlFrom);
    query.Execute();
    return query.Fields(0).AsInt64();
  }
};

TEST_F(TableWritingTest, ARowRemovedAndAddedAgainWithItsKeyIsUpdatedAndKeepsItsChildren) {
  NewRow(storage->ImpBatchWorking->Add(), "IMP_BATCH");
  // The detail's sample reference is 1, which is also the batch's key, so it is a child that
  // deleting the batch would take with it.
  NewRow(storage->ImpTdetWorking->Add(), "IMP_TDET");
  storage->ApplyUpdates();

  auto reader = TImpBatchEnumerator::CreatePK(*storage, 1);
  ASSERT_TRUE(reader->MoveNext());
  // The deleted row and the new one both have key 1. The writer joins them into one update by
  // comparing the new row with the snapshot of the deleted one, so columns that are the same in
  // both are not set.
  storage->ImpBatchWorking->Delete(0);
  TCustomImpBatch* again = NewRow(storage->ImpBatchWorking->Add(), "IMP_BATCH");
  again->SetParcelprefix("NEW");
  // The new row's creation time differs from the stored one's.
  EXPECT_EQ(Pending(storage->ImpBatchWriter),
            Lines{"update IMP_BATCH    set PARCELPREFIX = 'NEW',CREATEDATE = current_timestamp  where  BATCHID = 1 "
                  "and PARCELPREFIX = 'Ab''c 1234567890'"});
  storage->ApplyUpdates();
  EXPECT_EQ(Count("IMP_BATCH where PARCELPREFIX = 'NEW'"), 1);
  EXPECT_EQ(Count("IMP_TDET"), 1) << "the cascading delete must not run";
}

TEST_F(TableWritingTest, ChildrenTakeTheirNewParentsKey) {
  TCustomRecording* recording = NewRow(storage->RecordingsWorking->Add(), "RECORDINGS");
  // A negative key is temporary and holds only until ApplyUpdates draws the real one.
  ASSERT_LT(recording->GetRecordingid(), 0);
  TCustomParcelrecording* link = NewRow(storage->ParcelrecordingsWorking->Add(), "PARCELRECORDINGS");
  // The child refers to its parent by the temporary key. When the parent gets its drawn key, the
  // writers must put that number here and in the name below.
  link->SetRecordingid(recording->GetRecordingid());
  TCustomRecordingname* name = NewRow(storage->RecordingnamesWorking->Add(), "RECORDINGNAMES");
  name->SetRecordingid(recording->GetRecordingid());
  // The next number drawn is 41, unlike the sample value 1, so a child that kept its sample or its
  // temporary reference would not be counted.
  Execute("set generator jx_recordings_id to 40");
  storage->ApplyUpdates();
  EXPECT_EQ(Count("PARCELRECORDINGS where RECORDINGID = 41"), 1);
  EXPECT_EQ(Count("RECORDINGNAMES where RECORDINGID = 41"), 1);
}

TEST_F(TableWritingTest, NewBillsFeesPaymentsAndSalesCarryTheirParentsDrawnKeys) {
  NewRow(storage->WgfeeitemsWorking->Add(), "WGFEEITEMS");
  TCustomWgtaxbill* bill = NewRow(storage->WgtaxbillsWorking->Add(), "WGTAXBILLS");
  TCustomWgtaxbillfee* fees[2];
  // The loop variable refers to the array slot itself, so each new fee stays at hand for the
  // payment below.
  for (TCustomWgtaxbillfee*& fee : fees) {
    fee = NewRow(storage->WgtaxbillfeesWorking->Add(), "WGTAXBILLFEES");
    fee->SetDelinquentid(bill->GetDelinquentid());
  }
  TCustomWgfeepayment* payment = NewRow(storage->WgfeepaymentsWorking->Add(), "WGFEEPAYMENTS");
  // This key is a Currency and not an integer, yet it is temporary below zero in the same way.
  ASSERT_LT(payment->GetRecordID(), Currency());
  // Linking to the second fee shows that the right key is carried over: the fees draw 71 and 72 in
  // the order they were added, so the payment must end up with 72.
  payment->SetWgfeesrecordid(fees[1]->GetRecordID());
  TCustomWgtaxsale* sale = NewRow(storage->WgtaxsalesWorking->Add(), "WGTAXSALES");
  TCustomWgtaxsalereceipt* receipt = NewRow(storage->WgtaxsalereceiptsWorking->Add(), "WGTAXSALERECEIPTS");
  receipt->SetWgtaxsaleid(sale->GetWgtaxsaleid());
  // Each generator starts from a different number, so a key drawn from the wrong one would miss
  // its count: 41 for the bill, 71 and 72 for the fees, 1234 for the payment, 10 for the sale and
  // 20 for the receipt.
  Execute("set generator wg_taxbills_id to 40");
  Execute("set generator wg_wgtaxbillfees_id to 70");
  Execute("set generator wg_wgfeepayments_id to 1233");
  Execute("set generator wg_taxsales_id to 9");
  Execute("set generator wg_taxsalereceipt_id to 19");
  storage->ApplyUpdates();
  EXPECT_EQ(Count("WGTAXBILLS where DELINQUENTID = 41"), 1);
  EXPECT_EQ(Count("WGTAXBILLFEES where DELINQUENTID = 41 and RECORDID in (71, 72)"), 2);
  EXPECT_EQ(Count("WGFEEPAYMENTS where RECORDID = 1234 and WGFEESRECORDID = 72"), 1);
  EXPECT_EQ(Count("WGTAXSALERECEIPTS where WGTAXSALEID = 10 and WGTAXSALERECEIPTID = 20"), 1);
}

TEST_F(TableWritingTest, ATemporaryKeyLeftInAReferenceIsRefusedAndNothingIsWritten) {
  NewRow(storage->PaymentmethodsWorking->Add(), "PAYMENTMETHODS");
  TCustomParcelvaluestentwarning* warning =
      NewRow(storage->ParcelvaluestentwarningsWorking->Add(), "PARCELVALUESTENTWARNINGS");
  // No new row has -7 as its temporary key, so there is no drawn key to put in its place. The
  // payment method added first is complete in itself, yet must not be stored either.
  warning->SetParcelvaluestentid(-7);
  EXPECT_THROW(storage->ApplyUpdates(), ETableWriteRefused);
  EXPECT_EQ(Count("PAYMENTMETHODS"), 0);
  EXPECT_EQ(storage->ParcelvaluestentwarningsWorking->Count(), 1) << "the edits stay for another try";
}

TEST_F(TableWritingTest, ColumnsAndTablesTheWritersNeverWriteRefuseChanges) {
  TCustomTaxrolltype* rollType = Loaded(*storage->TaxrolltypesWorking, *storage->TaxrolltypesSnapshot);
  rollType->SetTaxrollcode("R");
  TakeSnapshot(*rollType, *storage->TaxrolltypesSnapshot);
  // The description was never set before the snapshot, so the where clause below matches an empty
  // text and not null.
  rollType->SetDescription("Real");
  EXPECT_EQ(Pending(storage->TaxrolltypesWriter),
            Lines{"update TAXROLLTYPES    set DESCRIPTION = 'Real'  where  TAXROLLCODE = 'R' and DESCRIPTION = ''"});
  // The writer leaves this column out of its statements. Pending throws rather than lose the
  // change, although the new description alone was accepted just above.
  rollType->SetInherentyn("Y");
  EXPECT_THROW(Pending(storage->TaxrolltypesWriter), ETableWriteRefused);
  storage->ClearModels();

  // The insert names four columns and INHERENTYN is not among them. The new row is accepted while
  // that column is untouched and refused once it is set.
  TCustomTaxrolltype* newType = storage->TaxrolltypesWorking->Add();
  newType->SetTaxrollcode("P");
  EXPECT_EQ(Pending(storage->TaxrolltypesWriter),
            Lines{"insert into TAXROLLTYPES     (TAXROLLCODE,DESCRIPTION,ALLOWLEASE,CERTIFICATEREQUIRED)values "
                  "('P','','N','')"});
  newType->SetInherentyn("Y");
  EXPECT_THROW(Pending(storage->TaxrolltypesWriter), ETableWriteRefused);
  storage->ClearModels();

  // A table that is never written refuses only when there is something to write, so a unit of work
  // that leaves it alone still goes through.
  EXPECT_NO_THROW(storage->LevyxcodesWriter->ApplyUpdates()) << "nothing pending";
  storage->LevyxcodesWorking->Add()->SetLevyxcode("L1");
  EXPECT_THROW(storage->LevyxcodesWriter->ApplyUpdates(), ETableWriteRefused);
  // This time the pending change is a deletion, so the refusal has to come from ApplyDeletes.
  Loaded(*storage->ParceltaxablexsWorking, *storage->ParceltaxablexsSnapshot);
  storage->ParceltaxablexsWorking->Delete(0);
  EXPECT_THROW(storage->ParceltaxablexsWriter->ApplyDeletes(), ETableWriteRefused);
}

TEST_F(TableWritingTest, AUnitOfWorkWithAChangeToATableNeverWrittenIsRefusedWhole) {
  // This row could be stored by itself. It shows that the refused row in the other table holds
  // back the whole unit.
  NewRow(storage->PaymentmethodsWorking->Add(), "PAYMENTMETHODS");
  storage->LevyxcodesWorking->Add()->SetLevyxcode("L1");
  EXPECT_THROW(storage->ApplyUpdates(), ETableWriteRefused);
  EXPECT_EQ(Count("PAYMENTMETHODS"), 0);
  EXPECT_EQ(storage->LevyxcodesWorking->Count(), 1) << "the edits stay";
  EXPECT_EQ(storage->PaymentmethodsWorking->Count(), 1);
}

TEST_F(TableWritingTest, AnUpdateOfARecordChangedElsewhereSinceItWasReadRollsBackTheWholeUnit) {
  struct Case {
    const char* elsewhere;  // what another user did after our read
    bool conflict;
    const char* stored;  // the note's TAXYEAR and NOTECATEGORY afterwards
  };
  // Our update changes TAXYEAR and TEXT, so it looks for RECORDID 1 with the year 2020 and the
  // text 'n'. A change elsewhere to either column, or a delete, leaves no such record and raises
  // the conflict. NOTECATEGORY is not matched, so in that case both edits end up stored, as "2022
  // TAX".
  const Case cases[] = {
      {"update PARCELNOTES set TAXYEAR = 2021", true, "2021 GEN"},
      {"update PARCELNOTES set NOTECATEGORY = 'TAX'", false, "2022 TAX"},
      {"delete from PARCELNOTES", true, ""},
      {"update PARCELNOTES set TAXYEAR = null", true, "null GEN"},
      {"update PARCELNOTES set TEXT = 'their note'", true, "2020 GEN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.elsewhere);
    // The test's reads see every case afresh.
    if (Db().DefaultTransaction().Active()) Db().DefaultTransaction().Commit();
    Execute("delete from PARCELNOTES");
    Execute("delete from PAYMENTMETHODS");
    Execute(
        "insert into PARCELNOTES (RECORDID, PARCELNBR, NOTECATEGORY, CREATEDATE, CREATEUSER, LASTEDITDATE, "
        "LASTEDITUSER, TEXT, TAXYEAR, AUTOEXPIREDATE) values (1, '01-001', 'GEN', current_timestamp, 'U', "
        "current_timestamp, 'U', 'n', 2020, current_date)");
    storage->ClearModels();
    auto reader = TParcelnotesEnumerator::CreateFirstPage(*storage, 1, "", "");
    ASSERT_TRUE(reader->MoveNext());
    auto* note = static_cast<TCustomParcelnote*>(reader->Current());
    // Must run after our read, so that the snapshot holds the old values, and before ApplyUpdates,
    // which then meets the changed record.
    Execute(c.elsewhere);
    note->SetTaxyear(2022);
    note->SetText("our note");
    // An unrelated row in the same unit: it is stored when the update succeeds and must be missing
    // after a conflict.
    NewRow(storage->PaymentmethodsWorking->Add(), "PAYMENTMETHODS");
    if (c.conflict) {
      // The exception is caught by hand because its message is checked too. It has to name the
      // table and the key of the record.
      try {
        storage->ApplyUpdates();
        ADD_FAILURE() << "the conflict must be raised";
      } catch (const ETableWriteConflict& conflict) {
        EXPECT_NE(std::string(conflict.what()).find("PARCELNOTES row where RECORDID = 1 was changed by another user"),
                  std::string::npos)
            << conflict.what();
      }
      EXPECT_EQ(Count("PAYMENTMETHODS"), 0) << "the whole unit rolls back";
      EXPECT_EQ(storage->ParcelnotesWorking->Count(), 1) << "the edits stay for another try";
      EXPECT_EQ(note->GetTaxyear(), 2022);
    } else {
      storage->ApplyUpdates();
      EXPECT_EQ(Count("PAYMENTMETHODS"), 1);
    }
    // Joins both columns into one text to compare. A null year reads as "null", and a deleted
    // record gives no row and so the empty text.
    db::Statement query(Db(), "select coalesce(TAXYEAR, 'null') || ' ' || NOTECATEGORY from PARCELNOTES");
    query.Execute();
    EXPECT_EQ(query.Eof() ? std::string() : query.Fields(0).AsString(), c.stored);
  }
}

TEST_F(TableWritingTest, ARowDeletedAndAddedAgainWithItsKeyLeavesTheDatabasesColumnAlone) {
  // The three records go in by plain SQL because the writers leave INHERENTYN out. Its values Y, N
  // and N must still be there after the update.
  Execute(
      "insert into TAXROLLTYPES (TAXROLLCODE, DESCRIPTION, ALLOWLEASE, INHERENTYN, CERTIFICATEREQUIRED) "
      "values ('R', 'Real', 'N', 'Y', 'N')");
  Execute(
      "insert into TAXESEXEMPTIONS (TAXEXEMPTIONID, TAXEXEMPTIONCODE, DESCRIPTION, ACTIVEYN, INHERENTYN) "
      "values (1, 'E1', 'Exempt', 'Y', 'N')");
  Execute(
      "insert into PVTCHANGEREASONS (CHANGEREASONID, CHGREASONCODE, CHGTYPE, NAME, INHERENTYN) "
      "values (1, 'C', 'NW', 'Reason', 'N')");
  ASSERT_TRUE(TTaxrolltypesEnumerator::CreatePK(*storage, "R")->MoveNext());
  storage->TaxrolltypesWorking->DeletePK("R");
  // INHERENTYN is not set on the new row. When the row is joined with the deleted one, a column
  // left unset does not count as a change, so the stored Y stays.
  TCustomTaxrolltype* rollType = storage->TaxrolltypesWorking->Add();
  rollType->SetTaxrollcode("R");
  rollType->SetDescription("Real again");
  rollType->SetCertificaterequired("N");

  auto exemptions = TTaxesexemptionsEnumerator::CreateFirstPage(*storage, 10, "", "");
  ASSERT_TRUE(exemptions->MoveNext());
  storage->TaxesexemptionsWorking->Delete(0);
  TCustomTaxesexemption* exemption = storage->TaxesexemptionsWorking->Add();
  // The given key replaces the temporary one. It is what pairs this row with the deleted record 1
  // and makes it an update.
  exemption->SetTaxexemptionid(1);
  exemption->SetTaxexemptioncode("E2");

  // The table has no reader: its row is put in the caches as read.
  TCustomPvtchangereason* asRead = Loaded(*storage->PvtchangereasonsWorking, *storage->PvtchangereasonsSnapshot);
  // These repeat the record inserted above. An update matches each changed column by its old
  // value, such as the name 'Reason', so another value here would end in a conflict.
  asRead->SetChangereasonid(1);
  asRead->SetChgreasoncode("C");
  asRead->SetChgtype("NW");
  asRead->SetName("Reason");
  asRead->SetInherentyn("N");
  TakeSnapshot(*asRead, *storage->PvtchangereasonsSnapshot);
  storage->PvtchangereasonsWorking->Delete(0);
  TCustomPvtchangereason* reason = storage->PvtchangereasonsWorking->Add();
  reason->SetChangereasonid(1);
  reason->SetName("Reason again");

  storage->ApplyUpdates();
  EXPECT_EQ(Count("TAXROLLTYPES where DESCRIPTION = 'Real again' and INHERENTYN = 'Y'"), 1);
  EXPECT_EQ(Count("TAXESEXEMPTIONS where TAXEXEMPTIONCODE = 'E2' and INHERENTYN = 'N'"), 1);
  EXPECT_EQ(Count("PVTCHANGEREASONS where NAME = 'Reason again' and INHERENTYN = 'N'"), 1);

  // ApplyUpdates has let go of the rows, so the record has to be read again before it can be
  // deleted from the cache.
  ASSERT_TRUE(TTaxrolltypesEnumerator::CreatePK(*storage, "R")->MoveNext());
  storage->TaxrolltypesWorking->DeletePK("R");
  TCustomTaxrolltype* claimed = storage->TaxrolltypesWorking->Add();
  claimed->SetTaxrollcode("R");
  // The stored value is Y, so this asks for a change the writer cannot make, unlike the rows above
  // that left the column alone.
  claimed->SetInherentyn("N");
  EXPECT_THROW(storage->ApplyUpdates(), ETableWriteRefused) << "a value set on the column is still a change";
}

// A nullable column the server stamps is null while the row holds the
// sentinel, and the server's time whatever else the row holds.
TEST_F(TableWritingTest, ANullableServerTimeIsNullForTheSentinelAndTheServersTimeOtherwise) {
  TCustomSyRptParam* blank = NewRow(storage->SyRptParamsWorking->Add(), "SY_RPT_PARAMS");
  blank->SetParamValueTimestamp(NullDate);
  TCustomSyRptParam* stamped = NewRow(storage->SyRptParamsWorking->Add(), "SY_RPT_PARAMS");
  // Both rows start from the same samples, key 1 included, so the second takes its own key and
  // name.
  stamped->SetParamId(2);
  stamped->SetParamName("second");
  // Day 2 is 1 January 1900. A stored time later than 2020 can therefore only be the server's and
  // not the row's.
  stamped->SetParamValueTimestamp(2.0);
  storage->ApplyUpdates();
  EXPECT_EQ(Count("SY_RPT_PARAMS where PARAM_ID = 1 and PARAM_VALUE_TIMESTAMP is null"), 1);
  EXPECT_EQ(Count("SY_RPT_PARAMS where PARAM_ID = 2 and PARAM_VALUE_TIMESTAMP > '2020-01-01'"), 1);
}

}  // namespace
