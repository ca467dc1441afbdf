/*
 * Checks the procedures that bring a county tax roll and its companions from staging tables into
 * the parcel, bill and levy tables. A test stages a small roll as batch 1, often spoils or changes
 * some staged rows with plain SQL, runs a procedure inside a TProcedureWork and applies it, then
 * reads the results and the findings in QV_IMPORT_ERRORS. The roll is loaded in chunks, the answer
 * of one chunk being the start of the next. Other tests cover the levy map, the preflight, the
 * clear-down, the district and TIFA loads and the levies of a former system.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/procedures/procedure_results.h"
#include "data/storage/work_guards.h"
#include "procedure_test_fixture.h"
#include "support/data/procedures/tax_roll_staging.h"

namespace {

class ImportProceduresTest : public ProcedureDatabaseTest {
 protected:
  // Levies and staged lines are made with the same levyLines, so the codes on the staged lines are
  // defined until a test changes one side. The staged batch is 1, the number the loads pass.
  void Stage(int parcels, int levyLines) {
    Sql(TaxRollLevySetupSql(levyLines));
    Sql(TaxRollStagingSql(1, parcels, levyLines));
  }
  // One chunk of the tax-roll load, applied (an import) or cancelled (a
  // validation run).
  std::string LoadChunk(const std::string& startParcel, bool apply, int rowLimit = 200) {
    TProcedureWork work(Store(), true);
    // The answer is the last parcel loaded when the chunk was full, and empty when it fell short
    // of rowLimit. Loading starts after startParcel, so the answer can be passed straight back in.
    // An empty startParcel begins with the first parcel, and a rowLimit of 0 sets no limit.
    const std::string last =
        Store().ImpCountytaxrollExec(1, "010", "", "W24", EncodeDate(2024, 12, 1), "Y", "Y", "Y", "Y", "Y", "Y", "Y",
                                     "Y", "Y", "Y", rowLimit, startParcel, "N");
    if (apply) work.Apply();
    return last;
  }
  std::string Codes() {
    return Text(
        "select list(PARCELNBR || '=' || trim(TAXNUMBER), ',') from "
        "(select * from IMP_TDET order by PARCELNBR, TAXNUMBER)");
  }
};

TEST_F(ImportProceduresTest, AStagedRollLoadsInChunksUntilAChunkShortOfItsLimitAnswersNoLastParcel) {
  Stage(450, 2);
  std::vector<std::string> chunks;
  std::string start;
  // 450 parcels at 200 a chunk give 200, 200 and 50. The third chunk is short, so its answer is
  // empty and ends the loop; the bound of ten chunks stops a load that keeps naming a parcel.
  do {
    const int before = Count("PARCELS");
    start = LoadChunk(start, true);
    chunks.push_back(std::to_string(Count("PARCELS") - before) + ":" + start);
  } while (!start.empty() && chunks.size() < 10);
  EXPECT_EQ(chunks, (std::vector<std::string>{"200:12-000-000200", "200:12-000-000400", "50:"}));
  EXPECT_EQ(Count("TAXBILLS"), 450);
  // Two lines for each of 450 parcels make 900; at 10 levied and 1 paid on a line, the sums are
  // 9000 and 900.
  EXPECT_EQ(Text("select count(*) || '/' || sum(LEVY_CURRENT) || '/' || sum(PAID_CURRENT) from TAXBILLDETAILS"),
            "900/9000.0000/900.0000");
  EXPECT_EQ(Count("PARCELVALUES where TAXYEAR = 2024 and TAXABLE = 40000"), 450);
  EXPECT_EQ(Count("PARCELCONTACTS where CATEGORYCODE = 'OWNER' and EXPIRATIONDATE is null"), 450);
  // The bill's OWNERCONTACTID must be the very contact linked to the parcel; a second contact with
  // the same name would fail here.
  EXPECT_EQ(Text("select OWNERSORTNAME || '/' || (select first 1 OWNERCONTACTID from TAXBILLS b "
                 "where b.PARCELNBR = p.PARCELNBR) from PARCELS p where PARCELNBR = '12-000-000007'"),
            "OWNER7 PAT/" + Text("select CONTACTID from PARCELCONTACTS where PARCELNBR = '12-000-000007'"));
  EXPECT_EQ(Text("select cast(TEXT as varchar(80)) from PARCELLEGALS where PARCELNBR = '12-000-000007'"),
            "LOT 7\r\nMAIN STREET PLAT");
  EXPECT_EQ(StorageCount("QV_IMPORT_ERRORS"), 0);

  // A second load of the same roll changes names only where they differ.
  start = LoadChunk("", true, 0);
  EXPECT_EQ(start, "") << "a row limit of 0 loads every parcel";
  EXPECT_EQ(Count("PARCELCONTACTS"), 450);
  EXPECT_EQ(Count("TAXBILLDETAILS"), 900);
}

TEST_F(ImportProceduresTest, ANewParcelsBillTakesTheNamesTheLoadLinkedAndEachChunkMarksItsRowsApplied) {
  Stage(3, 1);  // each parcel has an owner "OWNER<n> PAT"
  // Another staged name of a parcel: its owner's row under another category, number and name.
  const auto stageName = [&](int parcel, const char* category, int contactId, const std::string& name) {
    // These columns are copied unchanged from the owner's row. One list serves both the insert and
    // the select, so the columns cannot fall out of step.
    const std::string kept =
        "TITLE, FIRSTNAME, MIDDLENAME, SUFFIX, NAMELINE2, STREETNUMBER, FRACTIONAL, "
        "STREETDIRECTION, STREETNAME, STREETTYPE, QUADRANT, SUITEUNIT, CITY, STATE, COUNTRY, "
        "ZIPCODE, ISGENERICYN, ASOFDATE, ISSECUREYN, PHONENUMBER, FAXNUMBER, EMAIL, POBOX, "
        "AUTOFORMATNAMEYN, AUTOFORMATADDRESSYN, COMMENTS, BANKCODE, BATCHID, OLDCONTACTID, "
        "NEWCONTACTID, SOURCELINE, OWNERSHIPXFERYN, NAMELINE3";
    // The parcel number is made by adding one digit to 12-000-00000, so this works for parcels 1
    // to 9.
    Sql("insert into IMP_CONTACT (PARCELNBR, CATEGORY, CONTACTID, LASTNAME, SORTNAME, " + kept +
        ") select PARCELNBR, '" + category + "', " + std::to_string(contactId) + ", '" + name + "', '" + name + "', " +
        kept + " from IMP_CONTACT where PARCELNBR = '12-000-00000" + std::to_string(parcel) +
        "' and CATEGORY = 'OWNER'");
  };
  stageName(1, "TBILL", 0, "MORTGAGE CO");
  stageName(2, "OWNER", 1, "OWNER2 PAT");  // the same name again
  stageName(3, "OWNER", 1, "BUYER NEW");   // a second owner: a parcel takes one name of each category
  // Puts the whole name in LASTNAME on every staged row. The staged owners and the names added
  // above then have the same form, and the second OWNER row of parcel 2 repeats the first one's
  // name exactly.
  Sql("update IMP_CONTACT set FIRSTNAME = '', LASTNAME = SORTNAME where BATCHID = 1");

  // Two of the three parcels fill the limit, so the second one's number comes back, and only these
  // two may be marked applied.
  EXPECT_EQ(LoadChunk("", true, 2), "12-000-000002");
  EXPECT_EQ(Text("select list(PARCELNBR, ',') from (select PARCELNBR from IMP_TSUM where APPLIEDYN = 'Y' "
                 "order by PARCELNBR)"),
            "12-000-000001,12-000-000002");
  EXPECT_EQ(LoadChunk("12-000-000002", true), "") << "the last parcel is loaded";
  EXPECT_EQ(Count("IMP_TSUM where APPLIEDYN = 'Y'"), 3);

  // parcel: the bill's owner and tax-bill names, its owner link, its links, its name history
  const std::string current =
      "(select first 1 L.CONTACTID from PARCELCONTACTS L where L.PARCELNBR = B.PARCELNBR and L.CATEGORYCODE = '";
  // Shows for each bill the owner, the tax-bill name, whether its owner is the newest OWNER link,
  // and the numbers of links and history rows. Two nulls would also read as linked, but the
  // missing owner would then show as a dash. Parcel 1 has one link for each of its two categories;
  // the extra OWNER rows of parcels 2 and 3 add neither link nor history.
  EXPECT_EQ(Text("select list(R, ',') from (select B.PARCELNBR || ':' || "
                 "coalesce((select SORTNAME from QV_CONTACTS where CONTACTID = B.OWNERCONTACTID), '-') || '/' || "
                 "coalesce((select SORTNAME from QV_CONTACTS where CONTACTID = B.TBILLCONTACTID), '-') || '/' || "
                 "iif(B.OWNERCONTACTID is not distinct from " +
                 current +
                 "OWNER' order by L.RECORDID desc), "
                 "'linked', 'other') || '/' || "
                 "(select count(*) from PARCELCONTACTS L where L.PARCELNBR = B.PARCELNBR) || '/' || "
                 "(select count(*) from PARCELCONTACTHISTORY H where H.PARCELNBR = B.PARCELNBR) R "
                 "from TAXBILLS B order by B.PARCELNBR)"),
            "12-000-000001:OWNER1 PAT/MORTGAGE CO/linked/2/0,"
            "12-000-000002:OWNER2 PAT/-/linked/1/0,"
            "12-000-000003:OWNER3 PAT/-/linked/1/0");
  // Three owners and MORTGAGE CO; the repeated name and BUYER NEW were not stored as contacts.
  EXPECT_EQ(Count("QV_CONTACTS"), 4);
}

TEST_F(ImportProceduresTest, ACancelledValidationRunLeavesNoRow) {
  Stage(5, 2);
  // Five parcels fill a limit of five exactly, so the last number is answered although no parcel
  // is left. A caller that goes on until the answer is empty makes one more call.
  EXPECT_EQ(LoadChunk("", false, 5), "12-000-000005");
  for (const char* table :
       {"PARCELS", "PARCELVALUES", "QV_CONTACTS", "PARCELCONTACTS", "PARCELLEGALS", "TAXBILLS", "TAXBILLDETAILS"})
    EXPECT_EQ(Count(table), 0) << table;
}

// A staged amount with a fraction of a cent, by whatever road it was staged,
// refuses the whole roll before anything is written and names its place.
TEST_F(ImportProceduresTest, AStagedAmountWithAFractionOfACentRefusesTheRoll) {
  struct Case {
    const char* change;
    const char* named;
  };
  // The message shows four decimals, so 100.005 reads 100.0050. A staged null does not refuse the
  // roll, while a negative fraction does. In the case that changes both files, the TSUM line of
  // parcel 2 is named ahead of the TDET line of parcel 3, and the 0.01 on the other TSUM lines
  // passes.
  const Case cases[] = {
      {"update IMP_TDET set TAXLEVIED = 100.005 where PARCELNBR = '12-000-000002'",
       "Parcel 12-000-000002, TDET L01 line 2: TAXLEVIED 100.0050 is not in whole cents"},
      {"update IMP_TDET set TAXPAID = 0.0001 where PARCELNBR = '12-000-000003'",
       "Parcel 12-000-000003, TDET L01 line 3: TAXPAID 0.0001 is not in whole cents"},
      {"update IMP_TSUM set ADMINFEELEVIED = 1.234 where PARCELNBR = '12-000-000001'",
       "Parcel 12-000-000001, TSUM line 1: ADMINFEELEVIED 1.2340 is not in whole cents"},
      // The last amount each line is checked for, and the first of two on one line.
      {"update IMP_TDET set ORIGINALLEVY = 7.777 where PARCELNBR = '12-000-000003'",
       "Parcel 12-000-000003, TDET L01 line 3: ORIGINALLEVY 7.7770 is not in whole cents"},
      {"update IMP_TSUM set PRIORYRDTDUEAMOUNT = 5.5555 where PARCELNBR = '12-000-000002'",
       "Parcel 12-000-000002, TSUM line 2: PRIORYRDTDUEAMOUNT 5.5555 is not in whole cents"},
      {"update IMP_TSUM set TOTALINTERESTPAID = 2.001, PRIORYRDTDUEAMOUNT = 3.001 where PARCELNBR = '12-000-000002'",
       "Parcel 12-000-000002, TSUM line 2: TOTALINTERESTPAID 2.0010 is not in whole cents"},
      // Of several, the first in parcel order is named, whichever file holds it.
      {"update IMP_TDET set TAXLEVIED = TAXLEVIED + 0.001",
       "Parcel 12-000-000001, TDET L01 line 1: TAXLEVIED 10.0010 is not in whole cents"},
      {"execute block as begin update IMP_TDET set TAXPAID = 0.5005 where PARCELNBR = '12-000-000003'; "
       "update IMP_TSUM set ORIGADMINFEE = iif(PARCELNBR = '12-000-000002', 0.009, 0.01); end",
       "Parcel 12-000-000002, TSUM line 2: ORIGADMINFEE 0.0090 is not in whole cents"},
      {"update IMP_TDET set ORIGINALLEVY = iif(PARCELNBR = '12-000-000003', -0.015, NULL)",
       "Parcel 12-000-000003, TDET L01 line 3: ORIGINALLEVY -0.0150 is not in whole cents"},
  };
  Sql(TaxRollLevySetupSql(1));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    // Staging is emptied and filled again for each case, or a fraction left by one case would
    // refuse the next. The levies are set up once before the loop, since these deletes leave them
    // alone.
    for (const char* table : {"IMP_TDET", "IMP_LEGAL", "IMP_CONTACT", "IMP_TSUM", "IMP_BATCH"})
      Sql(std::string("delete from ") + table);
    Sql(TaxRollStagingSql(1, 3, 1));
    Sql(c.change);
    try {
      LoadChunk("", true);
      ADD_FAILURE() << "loaded";
    } catch (const std::exception& error) {
      EXPECT_NE(std::string(error.what()).find(c.named), std::string::npos) << error.what();
    }
    for (const char* table : {"PARCELS", "TAXBILLS", "TAXBILLDETAILS"}) EXPECT_EQ(Count(table), 0) << table;
  }
}

TEST_F(ImportProceduresTest, FindingsNameTheParcelAndTheLine) {
  Stage(2, 1);
  Sql("update IMP_TDET set TAXNUMBER = 'NOPE' where PARCELNBR = '12-000-000002'");
  LoadChunk("", true);
  // Besides parcel, file and line, the finding keeps the source text: the unknown code and the
  // staged amount, joined by &.
  EXPECT_EQ(StorageText("select PARCELNBR || '/' || SOURCEFILE || '/' || SOURCELINE || '/' || SEVERITY || '/' || "
                        "DESCRIPTION || '/' || SOURCEERROR from QV_IMPORT_ERRORS"),
            "12-000-000002/TDET/2/100/Levy NOPE is not defined for tax period W24/NOPE&10.0000");
  EXPECT_EQ(Count("TAXBILLDETAILS"), 1) << "the other lines load";

  // Rows that belong to a parcel are deleted ahead of the parcel itself. The staged rows stay, so
  // the next run meets the same roll with no parcel to match.
  Sql("delete from TAXBILLDETAILS");
  Sql("delete from TAXBILLS");
  Sql("delete from PARCELVALUES");
  Sql("delete from PARCELCONTACTS");
  Sql("delete from PARCELLEGALS");
  Sql("delete from PARCELS");
  TProcedureWork work(Store(), true);
  // The first of the ten flags is N where LoadChunk passes Y. It allows new parcels, so both
  // staged parcels end as findings.
  Store().ImpCountytaxrollExec(1, "010", "", "W24", EncodeDate(2024, 12, 1), "N", "Y", "Y", "Y", "Y", "Y", "Y", "Y",
                               "Y", "Y", 200, "", "N");
  work.Apply();
  EXPECT_EQ(Count("PARCELS"), 0) << "without adding parcels nothing is created";
  EXPECT_EQ(StorageCount("QV_IMPORT_ERRORS where DESCRIPTION starting with 'Parcel not found'"), 2)
      << "a run starts with no findings but its own";
}

TEST_F(ImportProceduresTest, TheLinesOfANewBillFindTheirLeviesAndOneLevyKeepsOneLine) {
  Stage(2, 2);  // levies 101 (L01) and 102 (L02)
  // Code L01 now fits two levies, 101 by its own code and 102 by its alternate, while X9 fits only
  // 101.
  Sql("update TAXES set ALTERNATEUITAXCODE = 'X9' where TAXID = 101");
  Sql("update TAXES set ALTERNATEUITAXCODE = 'L01' where TAXID = 102");
  // The first parcel's second line finds levy 101 by its alternate code, as its first line does by its code.
  Sql("update IMP_TDET set TAXNUMBER = 'X9', TAXLEVIED = 7, TAXPAID = 2 where PARCELNBR = '12-000-000001' "
      "and TAXNUMBER = 'L02'");
  Sql("update IMP_TSUM set ADMINFEELEVIED = 3, ADMINFEEPAID = 1 where PARCELNBR = '12-000-000002'");
  LoadChunk("", true);
  // Parcel 1 staged L01 and X9, which both lead to levy 101, so one line is left with the amounts
  // of X9, 7 and 2. Parcel 2 keeps 101 and 102 and gains a fee line from its TSUM amounts 3 and 1.
  // The fee's own id is shown as FEE and sorts last through the 999.
  EXPECT_EQ(
      Text("select list(PARCELNBR || ':' || iif(TAXID in (101, 102), TAXID, 'FEE') || ':' || LEVY_CURRENT || ':' || "
           "LEVY_ORIGINAL || ':' || PAID_CURRENT, ',') from (select * from TAXBILLDETAILS "
           "order by PARCELNBR, iif(TAXID in (101, 102), TAXID, 999))"),
      "12-000-000001:101:7.0000:7.0000:2.0000,"
      "12-000-000002:101:10.0000:10.0000:1.0000,12-000-000002:102:10.0000:10.0000:1.0000,"
      "12-000-000002:FEE:3.0000:3.0000:1.0000")
      << "a code finds its own levy before another's alternate; a levy found twice has one line, the later amounts";
  EXPECT_EQ(StorageCount("QV_IMPORT_ERRORS"), 0);

  // A second load of the same roll rewrites the lines it finds.
  Sql("update IMP_TDET set TAXLEVIED = 11 where PARCELNBR = '12-000-000002' and TAXNUMBER = 'L02'");
  LoadChunk("", true);
  EXPECT_EQ(Text("select list(TAXID || ':' || LEVY_CURRENT, ',') from (select * from TAXBILLDETAILS "
                 "where PARCELNBR = '12-000-000002' and TAXID in (101, 102) order by TAXID)"),
            "101:10.0000,102:11.0000");
  // One line for parcel 1 and three for parcel 2: the second load added none.
  EXPECT_EQ(Count("TAXBILLDETAILS"), 4);
}

TEST_F(ImportProceduresTest, ALevyMapEntryRemapsItsClassOnlyAndEachRowOnce) {
  Stage(2, 1);  // 12-000-000001 is of class 201, 12-000-000002 of class 100
  // Applies one entry of a levy map: staged rows of findClass with the code findLevy take
  // replaceLevy, and * stands for any class. A changed row is marked in REMAPPEDYN, and later
  // entries pass it by until the mark is cleared.
  const auto apply = [&](const char* findClass, const char* findLevy, const char* replaceLevy) {
    TProcedureWork work(Store(), true);
    Store().ImpQorPreflightcheck(1, findClass, findLevy, replaceLevy);
    work.Apply();
  };
  apply("201", "L01", "CD");
  EXPECT_EQ(Codes(), "12-000-000001=CD,12-000-000002=L01");
  // Parcel 1 holds CD only because the entry before wrote it. Without the mark, this entry would
  // carry the same row on to EF.
  apply("*", "CD", "EF");
  EXPECT_EQ(Codes(), "12-000-000001=CD,12-000-000002=L01") << "a row is remapped once within one map";
  apply("*", "L01", "GH");
  EXPECT_EQ(Codes(), "12-000-000001=CD,12-000-000002=GH");
  // Clearing the marks begins a new map, so the CD to EF entry that was skipped above now takes
  // effect.
  Sql("update IMP_TDET set REMAPPEDYN = 'N' where BATCHID = 1");
  apply("*", "CD", "EF");
  EXPECT_EQ(Codes(), "12-000-000001=EF,12-000-000002=GH") << "the next map starts afresh";
}

TEST_F(ImportProceduresTest, TheClearDownRemovesTheBillsWithTheReceiptsThePreflightCounted) {
  Stage(3, 1);
  LoadChunk("", true);
  // One receipt, with a detail row and an info row, is hung on the bill of parcel 1. The other two
  // bills have none, so the preflight must count exactly 1.
  Sql("insert into QV_JXTAXRECEIPTS (TAXRECEIPTID, RECEIPTTYPE, TAXBILLID, TAXPERIOD, TAXUNIT, LASTEDITDATE, "
      "LASTEDITUSER) select 1, 'R', TAXBILLID, 'W24', '010', current_timestamp, 'T' from TAXBILLS "
      "where PARCELNBR = '12-000-000001'");
  Sql("insert into QV_TAXRECEIPTDETAILS (RECORDID, TAXRECEIPTID, TAXBILLID, LASTEDITDATE, LASTEDITUSER) "
      "select 1, 1, TAXBILLID, current_timestamp, 'T' from TAXBILLS where PARCELNBR = '12-000-000001'");
  Sql("insert into TAXRECEIPTINFO (TAXRECEIPTID, CREATEDFORCYCLE) values (1, 'S')");
  {
    TProcedureWork work(Store(), true);
    EXPECT_EQ(Store().ImpTbillPreflightcheck(1, "010", "", "W24", "Y", "Y", "N"), 1);
    EXPECT_EQ(Store().ImpTbillPreflightcheck(1, "010", "", "W24", "Y", "Y", "Y"), 0) << "a settlement reset drops none";
    work.Apply();
  }
  {
    TProcedureWork work(Store(), true);
    // Works by tax unit and period, without a batch number. The TAXRECEIPTINFO row was inserted
    // with a receipt id and no bill, so it has to be removed by way of its receipt.
    Store().ImpTbillCleardown("010", "W24");
    work.Apply();
  }
  for (const char* table : {"TAXBILLS", "TAXBILLDETAILS", "QV_JXTAXRECEIPTS", "QV_TAXRECEIPTDETAILS", "TAXRECEIPTINFO"})
    EXPECT_EQ(Count(table), 0) << table;
  EXPECT_EQ(Count("PARCELS"), 3) << "parcels stay";
}

TEST_F(ImportProceduresTest, ThePreflightNamesEveryLineOfALevyThePeriodLacks) {
  Stage(3, 2);  // levies L01 and L02; a parcel's lines carry its number as their line
  Sql("update TAXES set ALTERNATEUITAXCODE = 'X9' where UITAXCODE = 'L02'");
  struct Case {
    const char* name;
    const char* secondCodes;  // the second line's code of parcels 1, 2 and 3
    const char* findings;
  };
  // A code must match as a whole: L0 begins both L01 and L02 and is still reported. The | is a
  // readable substitute for the character with code 1, put in after the update and turned back
  // when the findings are read.
  const Case cases[] = {
      {"every code defined", "L02,L02,L02", ""},
      {"an alternate code", "X9,X9,L02", ""},
      {"a missing code on two lines", "L02,NOPE,NOPE",
       "12-000-000002/2/Levy NOPE is not defined for tax period W24/NOPE,"
       "12-000-000003/3/Levy NOPE is not defined for tax period W24/NOPE"},
      {"a code that begins another", "L0,L02,L02", "12-000-000001/1/Levy L0 is not defined for tax period W24/L0"},
      {"a code holding the memo's separator", "L02,L02,L01|L02",
       "12-000-000003/3/Levy L01|L02 is not defined for tax period W24/L01|L02"},
  };
  for (const Case& c : cases) {
    const std::string codes = c.secondCodes;
    // The three codes are cut at the first and the last comma. In L02,NOPE,NOPE these stand at 3
    // and 8, so the middle code starts at 4 and is 8 - 3 - 1 = 4 long. Rows coded L01 are left
    // out, which keeps the change to each parcel's second line.
    Sql("update IMP_TDET set TAXNUMBER = case PARCELNBR when '12-000-000001' then '" +
        codes.substr(0, codes.find(',')) + "' when '12-000-000002' then '" +
        codes.substr(codes.find(',') + 1, codes.rfind(',') - codes.find(',') - 1) + "' else '" +
        codes.substr(codes.rfind(',') + 1) + "' end where TAXNUMBER <> 'L01'");
    Sql("update IMP_TDET set TAXNUMBER = replace(TAXNUMBER, '|', ascii_char(1))");
    {
      TProcedureWork work(Store(), true);
      Store().ImpTbillPreflightcheck(1, "010", "", "W24", "Y", "Y", "N");
      work.Apply();
    }
    // LIST over no rows gives null, which coalesce turns into the empty text that the first two
    // cases expect. Findings of an earlier case would show up here, so each run has to start by
    // dropping them.
    EXPECT_EQ(StorageText("select coalesce(list(replace(F, ascii_char(1), '|'), ','), '') from (select PARCELNBR "
                          "|| '/' || SOURCELINE || '/' || DESCRIPTION || '/' || SOURCEERROR F from QV_IMPORT_ERRORS "
                          "order by PARCELNBR)"),
              c.findings)
        << c.name;
  }
}

TEST_F(ImportProceduresTest, DistrictAndTifaLoadsCountWhatTheyDid) {
  Stage(4, 0);
  LoadChunk("", true);
  Sql("delete from IMP_TDET");
  Sql("insert into DISTRICTCODES (DISTRICTCODE, DESCRIPTION) values ('SW1', 'Sewer')");
  Sql("insert into TIFAS (TIFACODE, DESCRIPTION) values ('DDA', 'Downtown')");
  Sql("insert into PARCELDISTRICTS (PARCELNBR, DISTRICTCODE, FLATRATEMULTIPLIER) values ('12-000-000001', 'SW1', 1)");
  Sql("insert into PARCELDISTRICTS (PARCELNBR, DISTRICTCODE, FLATRATEMULTIPLIER) values ('12-000-000004', 'SW1', 1)");
  Sql("insert into IMP_TDET (SOURCELINE, PARCELNBR, TAXNUMBER, TAXDESCRIPTION, TAXLEVIED, TAXPAID, LASTPAID, "
      "TAXYETDUE, BATCHID) select r, p, c, '', 2, 0, 0, 0, 1 from (select 1 r, '12-000-000001' p, 'SW1' c from "
      "rdb$database union all select 2, '12-000-000002', 'SW1' from rdb$database union all select 3, "
      "'99-999-9999', 'SW1' from rdb$database union all select 4, '12-000-000003', 'BAD' from rdb$database "
      "union all select 5, '12-000-000003', '' from rdb$database)");
  struct Case {
    const char* mode;
    const char* fixedCode;
    const char* counts;  // read, added, updated, errors, blank, deleted
  };
  // Districts: parcel 2 is added, parcel 1 updated, the unknown parcel and the code BAD are
  // errors, the empty code is blank, and parcel 4, no longer staged, is deleted. TIFAs: the fixed
  // code DDA replaces the staged codes, so BAD and the empty code do no harm; parcels 1, 2 and 3
  // are added, the second line of parcel 3 updates it, and the unknown parcel remains the one
  // error.
  const std::vector<Case> cases{
      {"D", "", "5/1/1/2/1/1"}, {"T", "DDA", "5/3/1/1/0/0"},  // 12-000-000003 comes twice: added, then updated
  };
  for (const Case& c : cases) {
    TProcedureWork work(Store(), true);
    // Compared through std::string because == on two const char* values compares addresses. Of the
    // two pointers below one is set and the other stays null, so the counts must be read from the
    // matching one.
    const bool districts = std::string(c.mode) == "D";
    const TImpDistrictsExecResult* d = districts ? Store().ImpDistrictsExec(1, -1, "", c.fixedCode, "Y", "") : nullptr;
    const TImpTifasExecResult* t = districts ? nullptr : Store().ImpTifasExec(1, -1, "", c.fixedCode, "N", "");
    const std::string counts = districts ? std::to_string(d->NBRREAD) + "/" + std::to_string(d->NBRADDED) + "/" +
                                               std::to_string(d->NBRUPDATED) + "/" + std::to_string(d->NBRERRORS) +
                                               "/" + std::to_string(d->NBRBLANK) + "/" + std::to_string(d->NBRDELETED)
                                         : std::to_string(t->NBRREAD) + "/" + std::to_string(t->NBRADDED) + "/" +
                                               std::to_string(t->NBRUPDATED) + "/" + std::to_string(t->NBRERRORS) +
                                               "/" + std::to_string(t->NBRBLANK) + "/" + std::to_string(t->NBRDELETED);
    EXPECT_EQ(counts, c.counts) << c.mode;
    work.Apply();
  }
  // The staged TAXLEVIED of 2 becomes the multiplier, both on the new row and on the one that held
  // 1.
  EXPECT_EQ(Text("select list(PARCELNBR || '=' || FLATRATEMULTIPLIER, ',') from "
                 "(select * from PARCELDISTRICTS order by PARCELNBR)"),
            "12-000-000001=2.0000,12-000-000002=2.0000")
      << "12-000-000004 is no longer listed and is deleted";
  // A text beginning with BAD would sort ahead of DDA, so this also shows that the TIFA run
  // dropped the findings of the district run.
  EXPECT_EQ(StorageText("select min(SOURCEERROR) from QV_IMPORT_ERRORS"), "DDA&2.0000");
}

TEST_F(ImportProceduresTest, FormerSystemLeviesTakeTheirRestrictionsFromSlashLists) {
  Sql(TaxRollLevySetupSql(0));
  TProcedureWork work(Store(), true);
  // The restrictions arrive as pairs between slashes, such as the range 12-001=12-009 or
  // TAXUNIT=010, and several pairs can share one text.
  const int32_t id = Store().JxTbillImportLocalTaxes(
      "SEWER", "W24", "SW", "Sewer", "SEWER", "F", 0, Currency::Parse("25"), "Y", "UNKNOWN", "N", "Y", "", "N", "",
      "/12-001=12-009/", "", "/SCHOOL=12345/TAXUNIT=010/", "/VILLAGE=V01/");
  EXPECT_GT(id, 0);
  // Code and period match the first call, so the same levy is rewritten. The empty lists also
  // remove the restrictions stored before, which the last check counts.
  EXPECT_EQ(Store().JxTbillImportLocalTaxes("SEWER", "W24", "SW", "Sewer 2", "SEWER", "F", 0, Currency::Parse("25"),
                                            "Y", "UNKNOWN", "N", "Y", "", "N", "", "", "", "", ""),
            id)
      << "the same code of the period is updated";
  // The refused call must not spoil the work around it: the Apply that follows still stores the
  // two calls made before.
  EXPECT_THROW(Store().JxTbillImportLocalTaxes("X", "W24", "", "", "", "F", 0, Currency::Parse("0"), "Q", "", "N", "Y",
                                               "", "N", "", "", "", "", ""),
               std::exception);
  work.Apply();
  EXPECT_EQ(Text("select DESCRIPTION from TAXES where TAXID = " + std::to_string(id)), "Sewer 2");
  EXPECT_EQ(Count("QV_TAXESDISTRICTS") + Count("QV_TAXESPARCELRANGES"), 0) << "empty lists leave no restriction";
}

}  // namespace
