// Which stored routines change data, read from their texts.
#include "foundation/services/security/routine_writes.h"

#include <gtest/gtest.h>

namespace {

// What both tests let routines change without counting as writers. Any write to a free table is
// allowed, while an insert-only table allows inserts but not updates. Own privileges are listed by
// routine name and excuse only that routine.
TWriteAllowances Allowances() {
  TWriteAllowances allowances;
  allowances.FreeTables = {"SY_TEMP_DATA"};
  allowances.InsertOnlyTables = {"SY_EVT_ENTRIES"};
  allowances.OwnPrivileges["DRAWS_OWN"] = {"WORK_IDS"};
  allowances.OwnPrivileges["ROUTINE"] = {"OWN_TABLE", "COUNTER"};
  // COUNTER is also among the own privileges of ROUTINE, so its case shows that a kept table
  // counts as written in spite of them.
  allowances.KeptTables = {"COUNTER"};
  return allowances;
}

TEST(RoutineWritesTest, ARoutineWritesWhenItChangesDataBeyondTheCallersOwnPrivileges) {
  const struct {
    const char* body;
    bool writes;
  } cases[] = {
      {"begin insert into TAXBILLS (A) values (1); end", true},
      {"begin update or insert into TAXBILLS (A) values (1) matching (A); end", true},
      {"begin update TAXBILLS b set b.A = 1; end", true},
      {"begin delete from TAXBILLS; end", true},
      {"begin merge into TAXBILLS t using RDB$DATABASE d on 1 = 0 when not matched then insert values (1); end", true},
      {"begin insert into SY_TEMP_DATA (A) values (1); delete from SY_TEMP_DATA; end", false},
      {"begin insert into SY_EVT_ENTRIES (A) values (1); end", false},
      {"begin update SY_EVT_ENTRIES set A = 2; end", true},
      {"begin X = gen_id(WORK_IDS, 1); end", true},
      // What it writes with privileges of its own changes nothing of the
      // caller's, but the tables its routines alone keep.
      {"begin update OWN_TABLE set A = 1; end", false},
      {"begin update COUNTER set A = A - 1; end", true},
      {"begin X = gen_id(WORK_IDS, 0); end", false},
      {"begin X = next value for WORK_IDS; end", true},
      {"begin /* insert into TAXBILLS */ -- delete from TAXBILLS\n X = 'update TAXBILLS set A = 1'; end", false},
      {"begin for select A from TAXBILLS where A in (select A from TAXBILLS) into :X do suspend; end", false},
      // A dynamic statement acts with the caller's own privileges unless it
      // says otherwise.
      {"begin execute statement 'update TAXBILLS set A = 1'; end", false},
      {"begin for execute statement (SQLTEXT) (P := 1) into :X do suspend; end", false},
      {"begin execute statement 'update TAXBILLS set A = 1' with caller privileges; end", true},
      {"begin execute statement (SQLTEXT) with autonomous transaction with caller privileges; end", true},
      {"begin execute statement ('select A from TAXBILLS') with caller privileges into :X; end", false},
      {"begin execute statement 'delete from T' on external 'other.fdb'; end", true},
      {"begin execute procedure WRITER; end", true},
      {"begin X = BOOKS.READ_ONE(); end", false},
      {"begin execute procedure BOOKS.POST; end", true},
  };
  // Every body is given the name ROUTINE, so the own privileges of that name apply to it. WORK_IDS
  // belongs to DRAWS_OWN instead: gen_id(WORK_IDS, 1) therefore writes here, while a step of 0
  // only reads the generator.
  for (const auto& c : cases) {
    // WRITER and BOOKS are there to be called. BOOKS writes through POST but not through READ_ONE,
    // so a call is judged by the package member it names and not by the package.
    const std::vector<TStoredRoutine> routines = {
        {"ROUTINE", 'P', c.body},
        {"WRITER", 'P', "begin delete from TAXBILLS; end"},
        {"BOOKS", 'K',
         "begin procedure POST as begin insert into TAXBILLS values (1); end "
         "function READ_ONE returns integer as begin return 1; end end"},
    };
    EXPECT_EQ(ClassifyRoutines(routines, Allowances()).Writing.count("ROUTINE"), c.writes ? 1U : 0U) << c.body;
  }
}

TEST(RoutineWritesTest, WritesReachCallersAndAReaderNeedsTheWritingPackagesItCallsOfItsOwn) {
  const std::vector<TStoredRoutine> routines = {
      {"DRAWS_OWN", 'P', "begin X = gen_id(WORK_IDS, 1); end"},
      {"POSTS", 'P', "begin execute procedure \"LEDGER\".ENTER; end"},
      {"CALLS_POSTS", 'P', "begin execute procedure POSTS; end"},
      {"READS_LEDGER", 'P', "begin X = LEDGER.BALANCE(); end"},
      {"LEDGER", 'K',
       "begin procedure ENTER as begin update ACCOUNTS set A = 1; end "
       "function BALANCE returns integer as declare function LOCAL_SUM returns integer as begin return 1; end "
       "begin return LOCAL_SUM(); end end"},
  };
  const TRoutineWrites writes = ClassifyRoutines(routines, Allowances());
  // DRAWS_OWN is missing because WORK_IDS is its own. POSTS writes through the quoted name of
  // LEDGER.ENTER, and CALLS_POSTS one call further. A package with a writing member is listed
  // itself too.
  EXPECT_EQ(writes.Writing, (std::set<std::string>{"POSTS", "CALLS_POSTS", "LEDGER", "LEDGER.ENTER"}));
  // BALANCE changes nothing, so READS_LEDGER is no writer, but the engine grants EXECUTE on a
  // package as a whole: the reader needs LEDGER, which writes. LOCAL_SUM, declared inside BALANCE,
  // has an end of its own that must not be taken for the end of BALANCE.
  EXPECT_EQ(writes.PackagesNeeded, (std::map<std::string, std::set<std::string>>{{"READS_LEDGER", {"LEDGER"}}}));
}

}  // namespace
