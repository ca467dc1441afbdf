/*
 * Runs the set-up, code-table and import procedures against a real database and checks what they
 * store, return and refuse. Rows are mostly prepared with Sql on the second connection, the
 * procedure is called through Store() within a TProcedureWork, and the outcome is read back with
 * Text or Count. Those reads see only committed rows, so Apply has to come before them. Refusal
 * wraps a call expected to fail, or to pass, and turns the outcome into text. Two further tests
 * read the procedures' declarations and sources from the system tables.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "data/procedures/procedure_results.h"
#include "data/procedures/procedure_shape.h"
#include "data/storage/work_guards.h"
#include "ground/values/currency.h"
#include "procedure_test_fixture.h"

namespace {

// The code-table, set-up, parcel, contact and import procedures: every
// catalogued procedure from IMP_CLEARBATCHDATA on (the work lists' key too).
std::vector<std::string> SetupAndImportProcedures() {
  // Depends on the order of the catalogue: once the first name is met, the flag stays set and
  // everything after it is taken.
  std::vector<std::string> names;
  bool from = false;
  for (const TProcedureShape& shape : ProcedureCatalogue()) {
    from = from || std::string(shape.Name) == "IMP_CLEARBATCHDATA";
    if (from) names.push_back(shape.Name);
  }
  return names;
}

class SetupProceduresTest : public ProcedureDatabaseTest {
 protected:
  // The control rows and levies of these tests belong to W24, so this comes before WriteControl.
  void AddControlPeriod() {
    Sql("insert into TAXPERIODS (TAXPERIOD, DESCRIPTION, TAXYEAR) values ('W24', 'Winter 2024', 2024)");
  }
  // Record id 0 adds a row under a new key, and the id of a stored row updates that row. A fee
  // levy of 0 or -1 means none is given, and the procedure then uses the period's own.
  void WriteControl(int32_t recordId, const std::string& unit, int32_t feeTaxId) {
    TProcedureWork work(Store());
    Store().TaxunitcontrolIu(recordId, unit, "W24", "", Currency::Parse("1"), Currency::Parse("0"), 0, 0, 0, 0,
                             Currency::Parse("1"), Currency::Parse("3"), "", feeTaxId, "Treasurer", "", "", "", "Y", 0,
                             0, 0, 0, "Y", 0, "N", Currency::Parse("0"), "N");
    work.Apply();
  }
  // Returns the message of the exception, or "accepted" once the work is applied. The work lives
  // inside the try block, so it is already destroyed when the handler runs; an accepted call is
  // committed and visible to the next read.
  std::string Refusal(const std::function<void()>& call) {
    try {
      TProcedureWork work(Store());
      call();
      work.Apply();
    } catch (const std::exception& e) {
      return e.what();
    }
    return "accepted";
  }
};

TEST_F(SetupProceduresTest, NoProcedureOfTheseScriptsIsStillAPlaceholder) {
  const std::vector<std::string> names = SetupAndImportProcedures();
  // Guards the loop: if the starting name were missing from the catalogue, the list would be empty
  // and the loop would pass without checking anything.
  EXPECT_EQ(names.size(), 96u);
  for (const std::string& name : names) {
    // The position is 0 when the marker does not occur in the source. A procedure absent from the
    // database yields no row, thus "" instead of "0", and fails as well.
    EXPECT_EQ(Text("select position('E_NOT_IMPLEMENTED' in RDB$PROCEDURE_SOURCE) from RDB$PROCEDURES "
                   "where RDB$PACKAGE_NAME is null and RDB$PROCEDURE_NAME = '" +
                   name + "'"),
              "0")
        << name;
  }
}

TEST_F(SetupProceduresTest, TextInputsFitTheColumnsTheyAreWrittenTo) {
  // A text input named like a column of a table that its procedure uses is
  // no wider than that column (I_ and _IN around the name are left out).
  db::Statement q(
      Db(),
      "select trim(pp.RDB$PROCEDURE_NAME), trim(pp.RDB$PARAMETER_NAME), pf.RDB$CHARACTER_LENGTH, "
      "trim(d.RDB$DEPENDED_ON_NAME), trim(rf.RDB$FIELD_NAME), cf.RDB$CHARACTER_LENGTH "
      "from RDB$PROCEDURE_PARAMETERS pp "
      "join RDB$FIELDS pf on pf.RDB$FIELD_NAME = pp.RDB$FIELD_SOURCE "
      "join RDB$DEPENDENCIES d on d.RDB$DEPENDENT_NAME = pp.RDB$PROCEDURE_NAME "
      "  and d.RDB$DEPENDENT_TYPE = 5 and d.RDB$DEPENDED_ON_TYPE = 0 "
      "join RDB$RELATION_FIELDS rf on rf.RDB$RELATION_NAME = d.RDB$DEPENDED_ON_NAME "
      "  and rf.RDB$FIELD_NAME = d.RDB$FIELD_NAME "
      "join RDB$FIELDS cf on cf.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
      "where pp.RDB$PACKAGE_NAME is null and pp.RDB$PARAMETER_TYPE = 0 and pf.RDB$FIELD_TYPE = 37 "
      "  and cf.RDB$FIELD_TYPE = 37 and cf.RDB$CHARACTER_LENGTH < pf.RDB$CHARACTER_LENGTH "
      "  and trim(rf.RDB$FIELD_NAME) in (trim(pp.RDB$PARAMETER_NAME), "
      "    replace(trim(pp.RDB$PARAMETER_NAME), '_IN', ''), substring(trim(pp.RDB$PARAMETER_NAME) from 3))");
  // The query covers every stand-alone procedure, so its rows are narrowed here to those under
  // test.
  const std::vector<std::string> names = SetupAndImportProcedures();
  const std::set<std::string> ours(names.begin(), names.end());
  std::vector<std::string> tooWide;
  for (q.Execute(); !q.Eof(); q.Next()) {
    if (ours.count(q.Fields(0).AsString()) == 0) continue;
    // Reads as PROCEDURE.PARAMETER (width) into TABLE.COLUMN (width). The query returns only
    // inputs wider than their column, so each row kept here is a failure.
    tooWide.push_back(q.Fields(0).AsString() + "." + q.Fields(1).AsString() + " (" + q.Fields(2).AsString() +
                      ") into " + q.Fields(3).AsString() + "." + q.Fields(4).AsString() + " (" +
                      q.Fields(5).AsString() + ")");
  }
  q.Close();
  Db().DefaultTransaction().Commit();
  EXPECT_EQ(tooWide, std::vector<std::string>{});
}

TEST_F(SetupProceduresTest, CodeTablesKeepWhatTheyWereGiven) {
  {
    // The calls build on each other: D1 is added and then changed, D2 is added by the call that
    // also updates, and key 17 is first added and then moved from 010 to 020. The block ends this
    // work before the next one begins.
    TProcedureWork work(Store());
    Store().DistrictcodesI("D1", "Drain one", "N", "", "S");
    Store().DistrictcodesIu("D2", "T", "Drain two", "Y", "");
    Store().DistrictcodesIu("D1", "P", "Drain one renamed", "N", "");
    Store().UnitschoolsIu(0, "010", "12345");
    Store().UnitschoolsIu(17, "010", "54321");
    Store().UnitschoolsIu(17, "020", "54321");
    Store().SysoptionsIu("JX.LONG", std::string(10000, 'x') + "end", "Long value", "");
    Store().NotecategoriesIu("GEN", "General", "", "");
    work.Apply();
  }
  EXPECT_EQ(Text("select list(DISTRICTCODE || '=' || TRACKINGTYPE || '/' || DESCRIPTION, ',') from "
                 "(select * from DISTRICTCODES order by DISTRICTCODE)"),
            "D1=P/Drain one renamed,D2=T/Drain two");
  EXPECT_EQ(Text("select list(RECORDID || '=' || TAXUNIT, ',') from (select * from QV_UNITSCHOOLS order by 1)"),
            "1=010,17=020")
      << "0 draws a key, 17 keeps 17";
  // The length and the last three characters are joined: 10000 times x plus "end" gives 10003 and
  // "end". A value cut short anywhere would change both parts.
  EXPECT_EQ(Text("select char_length(OPTIONVALUE) || right(OPTIONVALUE, 3) from QV_SYSOPTIONS "
                 "where OPTIONNAME = 'JX.LONG'"),
            "10003end");
  // The empty text passed for this flag is stored as N.
  EXPECT_EQ(Text("select YEARREQUIREDYN from QV_NOTECATEGORIES"), "N");

  // Makes three rows, K1 to K3, under the one id 2.
  Sql("insert into SY_TEMP_DATA (TEMPDATAID, KEYVALUE) select 2, 'K' || r from (select 1 r from rdb$database "
      "union all select 2 from rdb$database union all select 3 from rdb$database)");
  TProcedureWork erase(Store());
  // The result is the number of rows removed: three for id 2, and 0, not an error, for an id
  // without rows.
  EXPECT_EQ(Store().Erasesytempdata(2), 3);
  EXPECT_EQ(Store().Erasesytempdata(5), 0);
  erase.Apply();
  EXPECT_EQ(Count("SY_TEMP_DATA"), 0);
}

// The parcel's row has to follow the new code, or it would name a district that no longer exists.
// Renaming a code that is not there is refused, not taken as an insert.
TEST_F(SetupProceduresTest, RenamingADistrictMovesTheRowsThatNameIt) {
  Sql("insert into DISTRICTCODES (DISTRICTCODE, DESCRIPTION) values ('OLD', 'Old')");
  Sql("insert into PARCELDISTRICTS (PARCELNBR, DISTRICTCODE, FLATRATEMULTIPLIER) values ('P1', 'OLD', 1)");
  EXPECT_EQ(Refusal([&] { Store().DistrictcodesUWithcode("OLD", "NEW", "New", "N", ""); }), "accepted");
  EXPECT_EQ(Text("select DISTRICTCODE from PARCELDISTRICTS"), "NEW");
  EXPECT_NE(Refusal([&] { Store().DistrictcodesUWithcode("GONE", "X", "X", "N", ""); }).find("E_CODE_NOT_FOUND"),
            std::string::npos);
}

TEST_F(SetupProceduresTest, AControlRowWithoutAFeeLevyGetsThePeriodsOneMadeOnce) {
  AddControlPeriod();
  // The first call finds no fee levy in W24 and makes one; the second has to find that one and not
  // add another. Together they cover both ways of giving none, -1 and 0.
  WriteControl(0, "010", -1);
  WriteControl(0, "020", 0);
  EXPECT_EQ(Text("select count(*) || ':' || min(UITAXCODE) || '/' || min(CALCULATIONMETHOD) from TAXES"), "1:FEE/A");
  // The inner select stands for a single value, so it works only while TAXES holds exactly one
  // row, as the check above establishes.
  EXPECT_EQ(Text("select count(distinct ADMINFEETAXID) from TAXUNITCONTROL where ADMINFEETAXID = "
                 "(select TAXID from TAXES)"),
            "1");
  EXPECT_EQ(Text("select count(*) from TAXUNITCONTROL where COLLECTAUTHDATE = date '1899-12-30' "
                 "and BEGINPENALTYDATE is null"),
            "2")
      << "a date given as none stays none, in a column that must hold a date the stored 'no date'";
  // Passing the stored key, not 0, is what turns the same call into an update, so the count stays
  // at two.
  const int32_t id = std::stoi(Text("select RECORDID from TAXUNITCONTROL where TAXUNIT = '010'"));
  WriteControl(id, "010", -1);
  EXPECT_EQ(Count("TAXUNITCONTROL"), 2) << "an existing key is updated";
}

TEST_F(SetupProceduresTest, DeletesThatWouldLeaveRowsPointingAtNothingAreRefused) {
  // Each row prepared here blocks one delete: the two control rows hold the fee levy, the bill
  // holds control row 010, its line holds levy 101, and the receipt holds control row 020. Levy
  // 102 has only a district restriction, which does not block.
  AddControlPeriod();
  WriteControl(0, "010", -1);
  WriteControl(0, "020", -1);
  Sql("insert into TAXES (TAXID, UITAXCODE, TAXPERIOD, CALCULATIONMETHOD, LASTEDITDATE, LASTEDITUSER) "
      "values (101, 'CNTY', 'W24', 'M', current_timestamp, 'T')");
  Sql("insert into TAXES (TAXID, UITAXCODE, TAXPERIOD, CALCULATIONMETHOD, LASTEDITDATE, LASTEDITUSER) "
      "values (102, 'UNUSED', 'W24', 'M', current_timestamp, 'T')");
  Sql("insert into QV_TAXESDISTRICTS (RECORDID, TAXID, DISTRICTCODE, INCLUDEOREXCLUDE, CATEGORY) "
      "values (1, 102, 'D1', 'I', 'SPECIAL')");
  Sql("insert into TAXBILLS (TAXBILLID, PARCELNBR, TAXPERIOD, TAXUNIT) values (1, 'P1', 'W24', '010')");
  Sql("insert into TAXBILLDETAILS (TAXBILLID, PARCELNBR, TAXPERIOD, TAXID) values (1, 'P1', 'W24', 101)");
  Sql("insert into QV_JXTAXRECEIPTS (TAXRECEIPTID, RECEIPTTYPE, TAXPERIOD, TAXUNIT, LASTEDITDATE, LASTEDITUSER) "
      "values (1, 'R', 'W24', '020', current_timestamp, 'T')");
  // Called inside the refused calls. Should the row be missing, stoi throws on the empty text, and
  // Refusal returns that message, which does not contain the expected code.
  const auto controlOf = [&](const char* unit) {
    return std::stoi(Text(std::string("select RECORDID from TAXUNITCONTROL where TAXUNIT = '") + unit + "'"));
  };
  // Levies 101 and 102 are stored with method M, so method A picks out the one made by
  // WriteControl.
  const int32_t feeId = std::stoi(Text("select TAXID from TAXES where CALCULATIONMETHOD = 'A'"));
  struct Case {
    const char* what;
    std::function<void()> call;
    const char* refusal;
  };
  const std::vector<Case> cases{
      {"levy with bill lines", [&] { Store().TaxesD(101); }, "E_LEVY_IN_USE"},
      {"fee levy of control rows", [&] { Store().TaxesD(feeId); }, "E_LEVY_IN_USE"},
      {"control row with bills", [&] { Store().TaxunitcontrolD(controlOf("010")); }, "E_CONTROL_IN_USE"},
      {"control row with receipts", [&] { Store().TaxunitcontrolD(controlOf("020")); }, "E_CONTROL_IN_USE"},
  };
  for (const Case& c : cases) EXPECT_NE(Refusal(c.call).find(c.refusal), std::string::npos) << c.what;
  // Besides the code, the sentence shown to the user is checked.
  EXPECT_NE(Refusal([&] {
              Store().TaxunitcontrolD(controlOf("010"));
            }).find("Tax Unit Control records with receipts or bills may not be deleted."),
            std::string::npos);
  // Counted before the accepted delete below: the fee levy, 101 and 102 are still there, as are
  // both control rows.
  EXPECT_EQ(Count("TAXES"), 3);
  EXPECT_EQ(Count("TAXUNITCONTROL"), 2);
  EXPECT_EQ(Refusal([&] { Store().TaxesD(102); }), "accepted");
  EXPECT_EQ(Count("QV_TAXESDISTRICTS"), 0) << "the levy's restrictions go with it";
}

// Whichever statement writes them, values no county has are refused in
// words naming the value and its row, and nothing of the statement stays; a
// row stored before with such a value still takes changes of its other columns.
TEST_F(SetupProceduresTest, ValuesBelowZeroAreRefusedWhereTheyAreStored) {
  // Each table the cases update needs a row first. An update that meets no row would change
  // nothing and be accepted, and its refusal would never be seen.
  AddControlPeriod();
  WriteControl(0, "010", -1);
  Sql("insert into TAXUNITS (TAXUNIT, UNITNAME) values ('010', 'Township')");
  Sql("insert into VILLAGES (VILLAGECODE, VILLAGENAME) values ('011', 'Village')");
  Sql("insert into TAXES (TAXID, UITAXCODE, TAXPERIOD, CALCULATIONMETHOD, LASTEDITDATE, LASTEDITUSER) "
      "values (101, 'CNTY', 'W24', 'M', current_timestamp, 'T')");
  Sql("insert into TAXBILLS (TAXBILLID, PARCELNBR, TAXPERIOD, TAXUNIT) values (1, 'P1', 'W24', '010')");
  Sql("insert into TAXBILLDETAILS (TAXBILLID, PARCELNBR, TAXPERIOD, TAXID, LEVY_CURRENT) "
      "values (1, 'P1', 'W24', 101, 10)");
  Sql("insert into TRIBUNALINTERESTRATES (INTERESTRATEID, EFFECTIVEDATE, AVERAGEINTRATE) "
      "values (1, '2004-07-01', 6)");
  // The guarded values of every table, as the second connection reads them.
  const auto stored = [&] {
    // The eleven guarded columns in one string, with the tables separated by a bar, so a single
    // comparison covers them.
    return Text(
        "select (select list(ASSESSED_CURRENT || '/' || TAXABLE_CURRENT || '/' || HOMESTEADPERCENT_CURRENT) from "
        "TAXBILLS) || '|' || (select list(LEVY_CURRENT) from TAXBILLDETAILS) || '|' || (select list(MILLAGERATE || "
        "'/' || FLATRATE) from TAXES where TAXID = 101) || '|' || (select list(INTERESTRATE || '/' || MINADMINFEE) "
        "from TAXUNITCONTROL) || '|' || (select list(DEFAULTADMINFEERATE) from TAXUNITS) || '|' || (select "
        "list(DEFAULTMINADMIN) from VILLAGES) || '|' || (select list(AVERAGEINTRATE) from TRIBUNALINTERESTRATES) "
        "from RDB$DATABASE");
  };
  const std::string before = stored();
  // Sends plain SQL through the storage, not a procedure, so the rule has to hold in the database
  // itself.
  const auto run = [&](const std::string& statement) {
    return Refusal([&] {
      auto query = Store().GetNewQuery();
      query->SetSql(statement);
      query->Execute();
    });
  };
  struct Case {
    const char* statement;
    const char* refusal;
  };
  // The second case pairs a refused value with a valid one, to show that the valid half of the
  // statement is not kept either. The values -0.0001 and -0.01 lie just below zero and must not be
  // rounded to it.
  const Case cases[] = {
      {"update TAXBILLS set TAXABLE_CURRENT = -13",
       "The taxable value of the tax bill of parcel P1 in W24 may not be less than zero."},
      {"update TAXBILLS set ASSESSED_CURRENT = -1, TAXABLE_CURRENT = 5",
       "The assessed value of the tax bill of parcel P1 in W24 may not be less than zero."},
      {"update TAXBILLS set HOMESTEADPERCENT_CURRENT = -0.0001",
       "The homestead percent of the tax bill of parcel P1 in W24 may not be less than zero."},
      {"update TAXBILLDETAILS set LEVY_CURRENT = -1366.80",
       "The levy amount of levy CNTY on the tax bill of parcel P1 in W24 may not be less than zero."},
      {"update TAXES set MILLAGERATE = -4.5 where TAXID = 101",
       "The millage rate of levy CNTY in W24 may not be less than zero."},
      {"update TAXES set FLATRATE = -0.01 where TAXID = 101",
       "The flat rate of levy CNTY in W24 may not be less than zero."},
      {"update TAXUNITCONTROL set INTERESTRATE = -1",
       "The interest rate of tax unit 010 in W24 may not be less than zero."},
      {"update TAXUNITCONTROL set MINADMINFEE = -1",
       "The minimum admin fee of tax unit 010 in W24 may not be less than zero."},
      {"update TAXUNITS set DEFAULTADMINFEERATE = -1",
       "The default admin fee rate of tax unit 010 may not be less than zero."},
      {"update VILLAGES set DEFAULTMINADMIN = -5",
       "The default minimum admin fee of village 011 may not be less than zero."},
      {"update TRIBUNALINTERESTRATES set AVERAGEINTRATE = -6",
       "The tribunal interest rate effective 2004-07-01 may not be less than zero."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    // A message of "accepted" here means that the value was stored, and it is printed when the
    // check fails.
    const std::string refusal = run(c.statement);
    EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
  }
  EXPECT_EQ(stored(), before);

  // A bill stored with such a value before the rule still takes a payment's
  // changes and a zero; only a new value below zero is refused.
  Sql("alter trigger TAXBILLS_BIU_NOT_NEGATIVE inactive");
  // Possible only while the trigger is off; Sql commits each step, so the storage's connection
  // meets the stored -13.
  Sql("update TAXBILLS set TAXABLE_CURRENT = -13");
  Sql("alter trigger TAXBILLS_BIU_NOT_NEGATIVE active");
  // The statement leaves the taxable value alone, so the old -13 must not stop it.
  EXPECT_EQ(run("update TAXBILLS set LASTPAID = 5, LASTRECEIPTNBR = 'E0000001'"), "accepted");
  // Although -12 is nearer to zero than -13, it is a new value below zero and is refused.
  EXPECT_NE(run("update TAXBILLS set TAXABLE_CURRENT = -12").find("taxable value"), std::string::npos);
  EXPECT_EQ(run("update TAXBILLS set TAXABLE_CURRENT = 0"), "accepted");
}

TEST_F(SetupProceduresTest, AMessageIsCopiedToEveryOtherControlRowOfThePeriod) {
  AddControlPeriod();
  // Three control rows in one period: one to copy from and two to receive the copy.
  for (const char* unit : {"010", "020", "030"}) WriteControl(0, unit, -1);
  const int32_t source = std::stoi(Text("select RECORDID from TAXUNITCONTROL where TAXUNIT = '010'"));
  {
    TProcedureWork work(Store());
    Store().QvTaxunitmessagesUi(0, source, "SHORT", 0, "Pay by Feb 14");
    work.Apply();
  }
  TProcedureWork work(Store());
  // The result counts the copies made, for 020 and 030; unit 010 is the source and is not counted.
  // The check below finds three messages, the original included.
  EXPECT_EQ(Store().Taxbillmessagesclone("W24", "010", "", "SHORT"), 2);
  work.Apply();
  EXPECT_EQ(Text("select count(*) || ':' || min(cast(T.TEXT as varchar(40))) from TAXUNITMESSAGES M "
                 "join TAXBILLMESSAGES T on T.MESSAGEID = M.MESSAGEID where T.MESSAGETYPE = 'SHORT'"),
            "3:Pay by Feb 14");
}

TEST_F(SetupProceduresTest, TheLastEditConditionQuotesUsersAndAcceptsOnlyKnownParts) {
  // The end date is inclusive for the caller but is written as "before the next day": January 31
  // becomes < '2025-02-01', so an edit late on the last day still counts. The table name p
  // prefixes only the parcel number.
  TJxRptEditdatesSqlResult* r = Store().JxRptEditdatesSql(" or ", "p", EncodeDate(2025, 1, 1), EncodeDate(2025, 1, 31),
                                                          "PARCEL,NAME", "O'BRIEN", "SMITH");
  EXPECT_EQ(r->OPERATOR, " or ");
  // The parcel's own edit, and the owners' edits for NAME.
  EXPECT_EQ(r->SELECTSQL,
            "((lasteditdate >= '2025-01-01') and (lasteditdate < '2025-02-01') and "
            "((lastedituser = 'O''BRIEN') or (lastedituser = 'SMITH'))) or "
            "(p.parcelnbr in (select x.parcelnbr from parcelcontacts x where x.categorycode = 'OWNER' and "
            "(x.lasteditdate >= '2025-01-01') and (x.lasteditdate < '2025-02-01') and "
            "((x.lastedituser = 'O''BRIEN') or (x.lastedituser = 'SMITH'))))");
  // A kind with its own date; a parcel never split is outside an open range.
  EXPECT_EQ(Store().JxRptEditdatesSql("or", "", 0, EncodeDate(2024, 12, 31), "SPLITS", "", "")->SELECTSQL,
            "(parcelnbr in (select x.parcelnbr from parcels x where (x.splitdate > '1899-12-30') and "
            "(x.splitdate < '2025-01-01')))");
  // The quote inside the user name is doubled, so the whole text stays one literal. Without dates
  // only the user condition remains, and an empty list of kinds gives the parcel's own edit.
  EXPECT_EQ(Store().JxRptEditdatesSql("and", "", 0, 0, "", "X'); delete from TAXES; --", "")->SELECTSQL,
            "((lastedituser = 'X''); delete from TAXES; --'))");
  struct Case {
    const char* operatorIn;
    const char* table;
    const char* types;
  };
  // These three inputs become part of the SQL itself and cannot be quoted like a user name. Each
  // case spoils one of them and leaves the other two acceptable.
  const std::vector<Case> refused{
      {"or 1=1 or", "p", ""},
      {"or", "p; drop", ""},
      {"or", "p", "PARCEL,SELECT"},
  };
  for (const Case& c : refused) {
    EXPECT_THROW(Store().JxRptEditdatesSql(c.operatorIn, c.table, 0, 0, c.types, "A", ""), std::exception)
        << c.operatorIn << " " << c.table << " " << c.types;
  }
}

TEST_F(SetupProceduresTest, GeneralLedgerFlagsMoveFromMarkedToExported) {
  // Two receipts in January that are not yet exported (0) and one in February that already is (9).
  Sql("insert into QV_JXTAXRECEIPTS (TAXRECEIPTID, RECEIPTTYPE, ACCOUNTINGDATE, GLEXPORTSTATUS, LASTEDITDATE, "
      "LASTEDITUSER) select i, 'R', d, s, current_timestamp, 'T' from (select 1 i, date '2025-01-05' d, 0 s from "
      "rdb$database union all select 2, date '2025-01-20', 0 from rdb$database union all select 3, "
      "date '2025-02-03', 9 from rdb$database)");
  const TDateTime jan1 = EncodeDate(2025, 1, 1);
  const TDateTime jan31 = EncodeDate(2025, 1, 31);
  const TDateTime feb28 = EncodeDate(2025, 2, 28);
  struct Case {
    TDateTime end;
    const char* request;
    const char* includeExported;
    int count;
    const char* states;
  };
  // The cases run in this order on the same rows, each starting from the states the one before
  // left. Request 1 marks, 0 takes the mark back and 9 turns marked into exported. The third case
  // covers February yet counts two, because the exported receipt is passed over unless
  // includeExported is Y.
  const std::vector<Case> cases{
      {jan31, "1", "N", 2, "1,1,9"},
      {jan31, "0", "N", 2, "0,0,9"},
      {feb28, "1", "N", 2, "1,1,9"},
      // An exported receipt taken again is marked for a re-export (2).
      {feb28, "1", "Y", 3, "1,1,2"},
      {feb28, "9", "N", 3, "9,9,9"},
  };
  for (const Case& c : cases) {
    TProcedureWork work(Store());
    EXPECT_EQ(Store().JxExportGlFlagupdate(jan1, c.end, c.request, c.includeExported), c.count) << c.request;
    work.Apply();
    // Sorted by the state itself, so the list shows how many receipts are in each state and not
    // which receipt has which.
    EXPECT_EQ(Text("select list(GLEXPORTSTATUS, ',') from (select GLEXPORTSTATUS from QV_JXTAXRECEIPTS order by 1)"),
              c.states)
        << c.request << c.includeExported;
  }
  // A request outside 0, 1 and 9 is expected to be refused.
  EXPECT_NE(Refusal([&] { Store().JxExportGlFlagupdate(jan1, feb28, "5", "N"); }), "accepted");
}

}  // namespace
