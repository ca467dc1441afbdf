/*
 * Runs the data module against the fixture's database and checks both what connecting sets up and
 * what releasing the module takes back: event subscriptions, cached option lists, connection
 * parameters, row classes, generated keys and the parser's street check. Open() builds the module
 * and connects it, after which the tests work on the shared Store() and on process-wide objects
 * such as AppOptionsFile, the parser cache and gCachedSysOptionsTable. Because these outlive a
 * single module, TearDown releases them in a fixed order and tests that call Open() repeatedly
 * reset Module in between. Server events arrive only while the test runs the main dispatcher.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "data/models/rows/parceliftcfts.h"
#include "data/models/rows/parcels.h"
#include "data/storage/storage.h"
#include "foundation/services/database/qor_ibx_data_module.h"
#include "foundation/services/observers/cached_models_registry.h"
#include "foundation/services/observers/vns_table_alerter.h"
#include "foundation/services/options/option_files.h"
#include "ground/db/event_dispatcher.h"
#include "ground/dbtesting/dispatch_until.h"
#include "ground/dbtesting/temp_folder.h"
#include "ground/values/string_list.h"
#include "program/screens/business_class_chain.h"
#include "program/screens/vns_data_module.h"
#include "support/taxrules/rules/tax_rules_fixture.h"
#include "taxrules/rules/names/address_exceptions.h"
#include "taxrules/rules/names/parser_ini_cache.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"
#include "taxrules/rules/sysoptions/sys_options_table.h"

namespace {

using namespace std::chrono_literals;

// Adds nothing to its base; a dynamic_cast to it tells rows made by the test's factory from plain
// TDefaultParcel rows.
class TTestParcel : public TDefaultParcel {};

// The registrar that stood in the chain before RegisterTestParcel joined; null when there is none
// to pass the storage on to.
TRegisterDAOClasses TestParcelPredecessor = nullptr;

void RegisterTestParcel(TStorage& storage) {
  // The predecessor runs first so that the assignment below is the last one; the other way round,
  // an earlier registrar that sets ParcelClass would replace the test's factory.
  if (TestParcelPredecessor) TestParcelPredecessor(storage);
  storage.ParcelClass = [] { return std::make_unique<TTestParcel>(); };
}

// The data module on the fixture's database, opened as the program opens it.
class VNSDataModuleTest : public TaxRulesDatabaseTest {
 protected:
  void SetUp() override {
    TaxRulesDatabaseTest::SetUp();
    AppOptionsFile = std::make_unique<TMavrelIniFile>(Folder.File("App.ini"), "App");
    // The blanks around the path and the user name make each Open() depend on their being trimmed.
    // The password has none, since they would count as part of it.
    Parameters.Add("DATABASENAME=  " + DatabasePath() + "  ");
    Parameters.Add("USERNAME= SYSDBA ");
    Parameters.Add("PASSWORD=masterkey");
  }
  void TearDown() override {
    // The module goes first, while its options file and database still exist; the base fixture
    // comes last.
    Module.reset();
    AppOptionsFile.reset();
    // The parser cache is shared by the whole process, so it is freed here to keep one test's
    // exceptions out of the next.
    FreeParserINICache();
    TaxRulesDatabaseTest::TearDown();
  }
  // The parameters and row classes are in place before the connection opens. Assigning to Module
  // constructs the new module before destroying the old one, hence the reset before a repeated
  // Open().
  void Open() {
    Module = std::make_unique<TVNSDataModule>();
    Module->AssignConnectionString(Parameters);
    AssignVNSClasses(Store());
    Module->ConnectToData();
  }
  // A step of 0 returns the generator's current value without using up a key, so looking does not
  // disturb the counts being compared.
  int Generator(const std::string& name) {
    return std::stoi(*Lookup("select gen_id(" + name + ", 0) from rdb$database"));
  }

  db::testing::TempFolder Folder;
  TStringList Parameters;
  std::unique_ptr<TVNSDataModule> Module;
};

TEST_F(VNSDataModuleTest, EventsFollowTheAppOptions) {
  // UseEvents is read as a number and any case other than zero here is on: " 2 " counts despite
  // its blanks, while "abc" falls back to off. EventList splits at "&" and turns hyphens into
  // underscores, so "a-b&c" gives a_b and c. The names are listed even when events are off, as the
  // "0" case shows; only the observers are missing then.
  struct Case {
    const char* useEvents;
    const char* eventList;
    bool on;
    std::vector<std::string> listed;
  } cases[] = {
      {"1", "a-b&c", true, {"a_b", "c"}},
      {"abc", "", false, {}},
      {"0", "x", false, {"x"}},
      {" 2 ", "", true, {}},
  };
  for (const Case& c : cases) {
    AppOptionsFile->WriteString("VNSDataModule", "UseEvents", c.useEvents);
    AppOptionsFile->WriteString("VNSDataModule", "EventList", c.eventList);
    Open();
    // The order matters: names from the options first, then one per cached model, then the two
    // fixed names.
    std::vector<std::string> expected = c.listed;
    for (TCachedCustomModel* model : CachedModels()) expected.push_back(model->GetEventName());
    expected.push_back("vns_chg_sysoptions");
    expected.push_back("vns_chg_ayc");
    EXPECT_EQ(Module->UseEvents(), c.on) << c.useEvents;
    EXPECT_EQ(Module->EventNames(), expected) << c.eventList;
    EXPECT_EQ(Module->Alerter()->ObserverCount() > 0, c.on) << c.useEvents;
    EXPECT_EQ(gCachedSysOptionsTable.Enabled, c.on) << c.useEvents;
    Module.reset();
    EXPECT_FALSE(gCachedSysOptionsTable.Enabled) << "the lists leave the alerter with the database";
    EXPECT_FALSE(Store().Active());
  }
}

// The log-in connection and the data module's connection give the server the
// same password, blanks at its ends included; the names are trimmed.
TEST_F(VNSDataModuleTest, BothConnectionsTakeThePasswordAsTyped) {
  for (const std::string typed : {" pass word ", "\tsecret", "plain"}) {
    TStringList login;
    login.Add("DATABASENAME= " + Folder.File("absent.fdb") + " ");
    login.Add("USERNAME= SYSDBA ");
    login.Add("PASSWORD=" + typed);
    EXPECT_EQ(ConnectionPassword(login), typed);

    TMavrelIniFile userOptions(Folder.File("User.ini"), "User");
    TQorIbxDataModule logIn(*AppOptionsFile, userOptions);
    // The file does not exist, so opening throws, yet the parameters were set before the attempt
    // and can still be read afterwards.
    EXPECT_ANY_THROW(logIn.Open(login)) << "no such database";
    EXPECT_EQ(logIn.IBDatabase().Param("password"), typed);
    EXPECT_EQ(logIn.IBDatabase().Param("user_name"), "SYSDBA");

    Module = std::make_unique<TVNSDataModule>();
    // This only fills in the parameters and does not connect, so the absent file raises nothing
    // here.
    Module->AssignConnectionString(login);
    EXPECT_EQ(Module->Storage().Database().Param("password"), typed);
    EXPECT_EQ(Module->Storage().Database().Param("user_name"), "SYSDBA");
    EXPECT_EQ(Module->Storage().Database().DatabaseName(), Folder.File("absent.fdb"));
  }
  // Puts the fixture's own parameters back, so the module no longer names the absent database when
  // TearDown releases it.
  Module->AssignConnectionString(Parameters);
}

TEST_F(VNSDataModuleTest, AnotherConnectionsChangeReloadsACachedList) {
  Open();
  ASSERT_TRUE(Store().Active());
  TCachedSysOption cached;
  // Update-or-insert gives the same result whether or not the schema already has this option row.
  Commit(
      "update or insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE) values ('JX.RECEIPT.PREFIX_PAYMENT', 'A') "
      "matching (OPTIONNAME)");
  db::testing::DispatchUntil(db::MainDispatcher(), 10s, [] { return gCachedSysOptionsTable.Changed; });
  // This read must also clear Changed: were the flag still set, the second wait below could end
  // before its event arrived and the last check would still see "A".
  EXPECT_EQ(cached.GetReceiptPrefix(), "A");
  Commit("update QV_SYSOPTIONS set OPTIONVALUE = 'B' where OPTIONNAME = 'JX.RECEIPT.PREFIX_PAYMENT'");
  EXPECT_EQ(cached.GetReceiptPrefix(), "A") << "kept until the event arrives";
  db::testing::DispatchUntil(db::MainDispatcher(), 10s, [] { return gCachedSysOptionsTable.Changed; });
  EXPECT_EQ(cached.GetReceiptPrefix(), "B");
}

TEST_F(VNSDataModuleTest, NewParcelAndCertificateRowsGetOneKeyEach) {
  Open();
  // Generators are not rolled back with a transaction, so results are compared with the values
  // found at the start rather than with fixed numbers.
  const int parcelKey = Generator("jx_parcels_uniqueid");
  const int certificateKey = Generator("jx_parceliftcfts_id");
  Store().StartUpdates();
  TCustomModel* newParcel = Store().ParcelsWorking->Add();
  TCustomModel* keptParcel = Store().ParcelsWorking->Add();
  // A key that is already set is kept and uses no number: of the two parcels only the one with 0
  // draws a key, so the parcel generator moves by one, not two.
  static_cast<TCustomParcel*>(keptParcel)->SetUniqueid(77);
  TCustomParceliftcft* newCertificate = static_cast<TCustomParceliftcft*>(Store().ParceliftcftsWorking->Add());
  newCertificate->SetRecordID(0);
  static_cast<TCustomParcel*>(newParcel)->SetUniqueid(0);
  // Called directly, this hands out the keys without the rows being written; CancelUpdates() then
  // drops them.
  Store().DoBeforeApplyUpdates();
  EXPECT_EQ(static_cast<TCustomParcel*>(newParcel)->GetUniqueid(), parcelKey + 1);
  EXPECT_EQ(static_cast<TCustomParcel*>(keptParcel)->GetUniqueid(), 77);
  EXPECT_EQ(newCertificate->GetRecordID(), certificateKey + 1);
  EXPECT_EQ(Generator("jx_parcels_uniqueid"), parcelKey + 1);
  EXPECT_EQ(Generator("jx_parceliftcfts_id"), certificateKey + 1);
  Store().CancelUpdates();
}

TEST_F(VNSDataModuleTest, AClassJoiningTheChainMakesTheParcelRowsAtEachOpen) {
  JoinProgramDAOClasses();
  // The static initialiser joins once per process. Joining again in a repeated run could make
  // RegisterTestParcel its own predecessor and recurse without end.
  static const bool joined = (TestParcelPredecessor = JoinDAOClassChain(RegisterTestParcel), true);
  (void)joined;
  for (int open = 0; open < 2; ++open) {
    // Puts the plain factory back before each pass, so a TTestParcel row proves that this Open()
    // ran the chain and is not a leftover of the previous one.
    Store().ParcelClass = [] { return std::make_unique<TDefaultParcel>(); };
    Open();
    EXPECT_NE(dynamic_cast<TTestParcel*>(Store().ParcelsWorking->Add()), nullptr) << "open " << open;
    Module.reset();
  }
}

TEST_F(VNSDataModuleTest, TheParserAsksTheStreetIndexWhileTheDataIsConnected) {
  // The INI file is never created, so the exceptions found below come from the street index rows.
  InitializeINIFilename(Folder.File("none.ini"));
  int id = 0;
  for (const char* street : {"MAIN", "elm", "Oak", "MAPLE", "ZED"})
    Commit("insert into QV_STREETINDEX (RECORDID, STREETDIRECTION, STREETNAME, STREETTYPE) values (" +
           std::to_string(++id) + ", 'N', '" + street + "', 'ST')");
  Open();
  const TAdrsExceptions& exceptions = ParserINICache()->AdrsExceptions();
  // The text is matched as direction, name and type joined by blanks: the row N, MAIN, ST answers
  // to "N MAIN ST".
  for (const char* text : {"N MAIN ST", "N ZED ST", "N MAPLE ST"}) {
    const TAdrsException* found = Module->CheckAddressException(text);
    ASSERT_NE(found, nullptr) << text;
    EXPECT_EQ(found->Raw, text);
    EXPECT_EQ(found->StreetDir, "N");
    EXPECT_EQ(found->StreetType, "ST");
  }
  EXPECT_EQ(Module->CheckAddressException("N elm ST")->StreetName, "elm");
  EXPECT_EQ(Module->CheckAddressException("N ELM ST"), nullptr) << "names compare exactly";
  // The parser's lookup accepts lower case, although the module's direct check is exact.
  const TAdrsException* viaParser = exceptions.Find("n main st");
  ASSERT_NE(viaParser, nullptr);
  EXPECT_EQ(viaParser->StreetName, "MAIN");
  // The exceptions belong to the parser cache, not to the module's data, so the reference stays
  // usable after closing.
  Module->CloseData();
  EXPECT_EQ(exceptions.Find("N MAIN ST"), nullptr) << "the check leaves with the data";
}

}  // namespace
