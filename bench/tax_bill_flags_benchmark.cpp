// The flag batch's preview ("C") and update ("F") over 100,000 bills of one
// unit, 10,000 of them on a delinquent record whose parcel owes on last
// year's bill, through the batch rules against the procedure called bare
// with the same arguments; then 1,000 part-paid PILT bills written off
// through the PILT batch against the same edits sent bare through
// JX_TBILL_EDIT_EXEC_UI on 1,000 further bills, one of each in turn. Prints the times and ratios
// (flags at most 1.5, PILT at most 2 expected).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "bench_tax_storage.h"
#include "bench_verdict.h"
#include "data/procedures/procedure_results.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "data/storage/work_guards.h"
#include "foundation/services/options/mavrel_ini_file.h"
#include "foundation/services/options/option_files.h"
#include "foundation/services/security/qor_ibx_auth_data_module.h"
#include "ground/db/database.h"
#include "ground/db/transaction.h"
#include "ground/dbtesting/temp_folder.h"
#include "ground/dbtesting/test_database.h"
#include "ground/values/tdatetime.h"
#include "support/data/procedures/worked_example.h"
#include "support/schema/tax_bill_builder.h"
#include "support/schema/tax_schema.h"
#include "taxperiods/rules/pilt_adjustments.h"
#include "taxperiods/rules/tax_bill_flags.h"
#include "taxrules/rules/rowclasses/row_class_registration.h"
#include "taxrules/rules/taxperiods/billing_cycle.h"

namespace {

using bench::Clock;
using bench::Seconds;
using bench::RunSql;

constexpr int FlagBills = 100000;
constexpr int DelinquentBills = 10000;
constexpr int PILTBills = 1000;
constexpr int Rounds = 3;

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Every flag set so far undone, so each update finds the same work.
void ClearFlags(db::Database& database) {
  RunSql(database, "execute block as begin delete from TAXBILLFLAGS; "
                   "update TAXBILLS set PRIORYRDTDUE = 0 where PRIORYRDTDUE <> 0; end");
}

// The offsetting edit of one bill as the tax-bill rules send it: every levy
// becomes its paid amount, a miscellaneous edit in the regular cycle.
void BareOffset(TStorage& storage, int bill) {
  auto query = storage.GetNewQuery();
  query->SetSql("select TAXPERIOD, PARCELNBR, TAXABLE_CURRENT, ASSESSED_CURRENT, EQUALIZED_CURRENT, "
                "HOMESTEADPERCENT_CURRENT, TAXEXEMPTIONID_CURRENT, TAXUNIT, VILLAGECODE, ADMINFEEYN, PROPERTYCLASS, "
                "SCHOOLDISTRICT, DEBTSCHOOLDISTRICT, DEFERREDYN, LASTEDITDATE, JXBILLINGTYPE from TAXBILLS "
                "where TAXBILLID = :ID");
  query->ParamByName("ID").SetInt32(bill);
  query->Execute();
  auto text = [&query](const char* name) { return query->FieldByName(name).AsString(); };
  const std::string period = text("TAXPERIOD"), parcel = text("PARCELNBR"), unit = text("TAXUNIT"),
                    village = text("VILLAGECODE"), adminFee = text("ADMINFEEYN"), propertyClass = text("PROPERTYCLASS"),
                    school = text("SCHOOLDISTRICT"), debtSchool = text("DEBTSCHOOLDISTRICT"),
                    deferred = text("DEFERREDYN");
  const int32_t taxable = query->FieldByName("TAXABLE_CURRENT").AsInteger();
  const int32_t assessed = query->FieldByName("ASSESSED_CURRENT").AsInteger();
  const int32_t equalized = query->FieldByName("EQUALIZED_CURRENT").AsInteger();
  const Currency homestead = query->FieldByName("HOMESTEADPERCENT_CURRENT").AsCurrency();
  const auto exemption = static_cast<int16_t>(query->FieldByName("TAXEXEMPTIONID_CURRENT").AsInteger());
  const TDateTime stamp = query->FieldByName("LASTEDITDATE").AsDateTime();
  const int32_t billingType = query->FieldByName("JXBILLINGTYPE").AsInteger();
  query->Close();
  // Sorted, not walked along the whole line key in its order.
  query->SetSql("select TAXID, PAID_CURRENT, PENALTY_CURRENT, INTEREST_CURRENT from TAXBILLDETAILS "
                "where TAXBILLID = :ID order by TAXBILLDETAILID + 0");
  query->ParamByName("ID").SetInt32(bill);
  std::string levies = "/";
  for (query->Execute(); !query->Eof(); query->Next())
    levies += query->FieldByName("TAXID").AsString() + "=" + query->FieldByName("PAID_CURRENT").AsCurrency().ToString() +
              "=" + query->FieldByName("PENALTY_CURRENT").AsCurrency().ToString() + "=" +
              query->FieldByName("INTEREST_CURRENT").AsCurrency().ToString() + "/";
  query->Close();
  TProcedureWork work(storage, true);
  storage.JxTbillEditExecUi(period, parcel, taxable, assessed, equalized, homestead, exemption, "",
                            "PILT Tax Bill adjustment", "M", SPBillingCycleCode(TBillingCycle::bcRegular), levies,
                            unit, village, adminFee, propertyClass, school, debtSchool, deferred, stamp, "N", 0, "O",
                            "N", billingType);
  work.Apply();
}

}  // namespace

int main() {
  bench::Verdict verdict("tax_bill_flags_benchmark");
  db::testing::TempFolder folder;
  const std::string path = folder.File("flags.fdb");
  db::Database database;
  db::testing::CreateTestDatabase(database, path);
  RunTaxSchemaScripts(database);
  // The PILT bills: the worked bill 2,000 times, DNR land, each part-paid.
  AddWorkedExample(database, 0);
  RunSql(database, WorkedExampleBillsSql(1, 2 * PILTBills));
  RunSql(database, "update CLASSES set TAXROLLCODE = 'DNR' where PROPERTYCLASS = '201'");
  RunSql(database, "update TAXBILLDETAILS set PAID_CURRENT = 100 where TAXID = 102");
  // The flag bills: summer 2024 of unit 01, the first 10,000 delinquent and
  // owing 100.00 on a winter 2023 bill.
  RunSql(database, "execute block as begin "
                   "insert into TAXPERIODS (TAXPERIOD, DESCRIPTION, TAXYEAR) values ('S24', 'Summer 2024', 2024); "
                   "insert into TAXPERIODS (TAXPERIOD, DESCRIPTION, TAXYEAR) values ('W23', 'Winter 2023', 2023); "
                   "execute statement 'set generator jx_taxbills_id to 10000'; end");
  BuildTaxBills(database, FlagBills, "S24");
  RunSql(database,
         "execute block as declare i integer = 0; declare bill integer; declare parcel varchar(25); begin "
         "for select first " + std::to_string(DelinquentBills) +
             " TAXBILLID, PARCELNBR from TAXBILLS where TAXPERIOD = 'S24' order by TAXBILLID into :bill, :parcel do "
             "begin i = i + 1; "
             "insert into WGTAXBILLS (DELINQUENTID, PARCELNBR, TAXYEAR, DELINQDATE, LASTPAID, LASTRECEIPTNBR, "
             "PROPERTYCLASS) values (:i, :parcel, 2023, '2024-03-01', 0, '', '401'); "
             "insert into WGTAXBILLBASE (WGTAXBILLBASEID, DELINQUENTID, TAXBILLID, TAXPERIOD) "
             "values (:i, :i, :bill, 'S24'); "
             "insert into TAXBILLS (TAXBILLID, PARCELNBR, TAXPERIOD, DEFERREDYN, OWNERSORTNAME, TAXUNIT, ADMINFEEYN, "
             "PROPERTYCLASS) values (500000 + :i, :parcel, 'W23', 'N', 'OWNER', '01', 'Y', '401'); "
             "insert into TAXBILLDETAILS (TAXBILLID, PARCELNBR, TAXPERIOD, TAXID, LEVY_CURRENT, LEVY_ORIGINAL, "
             "LEVY_SETTLEMENT) values (500000 + :i, :parcel, 'W23', 101, 100, 100, 100); end end");
  RunSql(database, "insert into sy_ath_groups_users values ('QV_ADMINS', 'SYSDBA')");
  UserOptionsFile = std::make_unique<TMavrelIniFile>(path + ".user.ini", "Usr");
  auto auth = std::make_unique<TQorIbxAuthDataModule>(database, "qv");
  QorIbxAuthDataModule = auth.get();

  TStorage& storage = bench::OpenTaxStorage(path);

  // Preview of the bills requiring an update.
  std::vector<double> previewRules, previewBare;
  std::size_t listed = 0;
  for (int round = 0; round < Rounds; ++round) {
    Clock::time_point start = Clock::now();
    TJXTaxBillEDitFlags batch;
    batch.CreateBatch("PRIOR", "C", "01", "S24", "", "D", 0);
    listed = batch.Records->size();
    previewRules.push_back(Seconds(start));
    storage.ClearModels();
    start = Clock::now();
    storage.JxTbillFlags("01", "0", "S24", "PRIOR", "C", "D", "", "", "", "", "V");
    previewBare.push_back(Seconds(start));
    storage.ClearModels();
  }
  // The update and its listing of the bills flagged "Y".
  std::vector<double> updateRules, updateBare;
  std::size_t flagged = 0;
  for (int round = 0; round < Rounds; ++round) {
    ClearFlags(database);
    Clock::time_point start = Clock::now();
    TJXTaxBillEDitFlags batch;
    batch.FlagType = "PRIOR";
    batch.TaxUnit = "01";
    batch.TaxYear = "0";
    batch.TaxPeriod = "S24";
    batch.SourceState = "D";
    batch.UpdateTaxBillFlags();
    flagged = batch.Results.size();
    updateRules.push_back(Seconds(start));
    storage.ClearModels();
    ClearFlags(database);
    start = Clock::now();
    {
      TProcedureWork work(storage);
      storage.JxTbillFlags("01", "0", "S24", "PRIOR", "C", "D", "", "", "", "", "F");
      work.Apply();
    }
    storage.JxTbillFlags("01", "0", "S24", "PRIOR", "Y", "D", "", "", "", "", "V");
    updateBare.push_back(Seconds(start));
    storage.ClearModels();
  }

  // PILT: bill n through the batch, then bill 1,000 + n bare, in turn, so
  // that both halves see the same load of the machine.
  double piltRules = 0, piltBare = 0;
  for (int bill = 1; bill <= PILTBills; ++bill) {
    TVNSTBCPILTAdj pilt;
    pilt.Description = "PILT Tax Bill adjustment";
    pilt.BillIDs = {bill};
    Clock::time_point start = Clock::now();
    pilt.Execute();
    piltRules += Seconds(start);
    start = Clock::now();
    BareOffset(storage, PILTBills + bill);
    piltBare += Seconds(start);
    if (bill % 100 == 0) storage.ClearModels();
  }
  auto count = storage.GetNewQuery();
  count->SetSql("select count(*) from TAXBILLEDITS");
  count->Execute();
  const std::string edits = count->Fields(0).AsString();  // both halves written
  count->Close();

  storage.Close();
  EndStorageUnit();
  QorIbxAuthDataModule = nullptr;
  auth.reset();
  UserOptionsFile.reset();

  const double pr = Median(previewRules), pb = Median(previewBare);
  const double ur = Median(updateRules), ub = Median(updateBare);
  std::printf("flag preview (C) of %d bills, %zu listed: rules %.3f s, bare %.3f s\n", FlagBills, listed, pr, pb);
  std::printf("flag update (F) and listing, %zu flagged:  rules %.3f s, bare %.3f s\n", flagged, ur, ub);
  std::printf("%d PILT offsets (%s edits stored): batch %.3f s, bare %.3f s\n", PILTBills, edits.c_str(), piltRules,
              piltBare);
  verdict.AtMost("flag preview: rules / bare", pr / pb, 1.5);
  verdict.AtMost("flag update: rules / bare", ur / ub, 1.5);
  verdict.AtMost("PILT write-off batch / bare edits", piltRules / piltBare, 2);
  return verdict.ExitCode();
}
