/*
 * Checks how the name options stored in QV_SYSOPTIONS reach the names shown for a parcel and the
 * questions put when it is saved. A test stores its options first and then calls Open, which
 * connects a real data module to the fixture's database. Names and QuestionsOnSave then read the
 * effect through the inquiry row, the edit row and the business rules. One test changes the
 * options while the database is open and waits for events to bring them in; the other turns events
 * off and relies on the reading at open.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "data/storage/storage.h"
#include "foundation/services/dialogs/confirm_validation.h"
#include "foundation/services/dialogs/dialog_service.h"
#include "foundation/services/dialogs/msg_dlg_types.h"
#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "foundation/services/options/option_files.h"
#include "ground/db/event_dispatcher.h"
#include "ground/dbtesting/dispatch_until.h"
#include "ground/dbtesting/temp_folder.h"
#include "ground/values/string_list.h"
#include "program/screens/vns_data_module.h"
#include "support/taxrules/rules/parcel_fixture.h"
#include "taxrules/rules/contacts/contact.h"
#include "taxrules/rules/contacts/contact_business_rules.h"
#include "taxrules/rules/parcels/parcel.h"
#include "taxrules/rules/parcels/tbl_parcel.h"
#include "taxrules/rules/parcels/tbl_parcel_business_rules.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"

namespace {

using namespace std::chrono_literals;

// Installs a dialog service for one block and puts the former one back on every way out, including
// an exception. The service is not owned and must outlive the scope.
class TDialogServiceScope {
 public:
  // SetDialogService hands back the service it replaces, so one call both installs and remembers.
  explicit TDialogServiceScope(IDialogService* service) : FPrevious(SetDialogService(service)) {}
  ~TDialogServiceScope() { SetDialogService(FPrevious); }

 private:
  IDialogService* FPrevious;
};

// Parcel P-1 of tax unit 01, owned by and billed to JOHN Q SMITH, who gives
// N MAIN ST, a street of the index, without a house number. The county sets
// its name options in QV_SYSOPTIONS; the program opens the database as QV does.
class NameOptionsTest : public ParcelRulesTest {
 protected:
  void SetUp() override {
    ParcelRulesTest::SetUp();
    AppOptionsFile = std::make_unique<TMavrelIniFile>(Folder.File("App.ini"), "App");
    AddParcel("P-1");
    Commit(
        "insert into QV_STREETINDEX (TAXUNIT, STREETDIRECTION, STREETNAME, STREETTYPE, LOWERADDRESSRANGE, "
        "UPPERADDRESSRANGE, ODDEVENBOTH) values ('01', 'N', 'MAIN', 'ST', '1', '999', 'B')");
    Commit(
        "insert into QV_CONTACTS (CONTACTID, LASTNAME, FIRSTNAME, MIDDLENAME, SORTNAME, STREETDIRECTION, STREETNAME,"
        " STREETTYPE, CITY, STATE, ZIPCODE, ISSECUREYN) values (9400, 'SMITH', 'JOHN', 'Q', 'SMITH JOHN Q', 'N',"
        " 'MAIN', 'ST', 'LANSING', 'MI', '48933', 'N')");
    // Both categories point at contact 9400, which is why the owner name and the tax bill name are
    // expected to be equal throughout.
    for (const char* category : {"OWNER", "TBILL"})
      Commit(std::string("insert into PARCELCONTACTS (RECORDID, PARCELNBR, CATEGORYCODE, CONTACTID,"
                         " ISFROMCATEGORYCODE) values (0, 'P-1', '") +
             category + "', 9400, '')");
  }
  // The module is dropped before the base fixture takes down the database it is connected to, and
  // the options file before the temporary folder, a member that lives until the fixture object is
  // destroyed.
  void TearDown() override {
    Module.reset();
    AppOptionsFile.reset();
    ParcelRulesTest::TearDown();
  }

  // What the county's administrator stores.
  void SetOption(const std::string& key, const std::string& value) {
    // The matching clause makes a second call with the same key update the row, so a test can
    // change an option it has already stored.
    Commit("update or insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE) values ('" + key + "', '" + value +
           "') matching (OPTIONNAME)");
  }
  // Kept out of SetUp so that a test can store options, or edit the options file, before the
  // module reads them.
  void Open() {
    TStringList parameters;
    parameters.Add("DATABASENAME=" + DatabasePath());
    parameters.Add("USERNAME=SYSDBA");
    parameters.Add("PASSWORD=masterkey");
    Module = std::make_unique<TVNSDataModule>();
    Module->AssignConnectionString(parameters);
    Module->ConnectToData();
  }

  // The names on the inquiry row and the edit row.
  std::vector<std::string> Names() {
    const auto* shown = dynamic_cast<const TParcel*>(Store().TQvParcels_ByPK("P-1"));
    TTblParcel* edited = TTblParcel_ByPK("P-1");
    // Throwing stops the test at once; an empty result would only show up as a puzzling difference
    // in the names.
    if (!shown || !edited) throw std::runtime_error("no parcel P-1");
    return {shown->OwnerName(), shown->TaxBillName(), edited->GetOwnerName()};
  }
  // Saving the parcel: its checks, then the clerk asked about what they
  // found, answering Yes. Answers the questions put.
  std::vector<std::string> QuestionsOnSave() {
    // Declared before the scope, so it is destroyed after the former service is back in place.
    TScriptedDialogService dialogs;
    const TDialogServiceScope scope(&dialogs);
    // The answer is queued whether or not a question comes; with nothing to ask, it is left unused
    // and the returned list is empty.
    dialogs.QueueMessageAnswer(mrYes);
    TTblParcelBusinessRules rules(TTblParcel_ByPK("P-1"));
    rules.Validate();
    EXPECT_EQ(UserConfirmError(rules.ErrorText()), "");
    std::vector<std::string> questions;
    for (const TMessageDialogRequest& request : dialogs.Messages()) questions.push_back(request.Message);
    return questions;
  }

  db::testing::TempFolder Folder;
  std::unique_ptr<TVNSDataModule> Module;
};

TEST_F(NameOptionsTest, TheOptionsTheCountyStoredHoldFromOpeningAndFollowEachChange) {
  SetOption("VNS.NAME_SEPARATOR", ",");
  SetOption("VNS.NAMES.ALLOWBLANKSTRNUM", "Y");
  Open();
  // The separator follows the last name directly and a space comes after it: \",\" gives SMITH,
  // JOHN Q, and an empty one gives SMITH JOHN Q.
  EXPECT_EQ(Names(), std::vector<std::string>(3, "SMITH, JOHN Q"));
  EXPECT_EQ(QuestionsOnSave(), std::vector<std::string>{});

  // The administrator changes them while the clerk works.
  SetOption("VNS.NAMES.ALLOWBLANKSTRNUM", "N");
  SetOption("VNS.NAME_SEPARATOR", "");
  // The change arrives through the dispatcher, so events are pumped until the inquiry name shows
  // it, with ten seconds as the limit. Only the separator, stored last, is waited for; the
  // question check below counts on the street number option having arrived by then too.
  EXPECT_TRUE(
      db::testing::DispatchUntil(db::MainDispatcher(), 10s, [this] { return Names().front() == "SMITH JOHN Q"; }));
  EXPECT_EQ(Names(), std::vector<std::string>(3, "SMITH JOHN Q"));
  const std::vector<std::string> questions = QuestionsOnSave();
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_NE(questions[0].find("The street number of N MAIN ST is missing"), std::string::npos) << questions[0];
}

TEST_F(NameOptionsTest, WithoutEventsTheOptionsAreReadWhenTheDatabaseOpens) {
  // Has to be written before Open, because the module is created and connected there.
  AppOptionsFile->WriteString("VNSDataModule", "UseEvents", "0");
  SetOption("VNS.NAME_SEPARATOR", ";");
  Open();
  EXPECT_EQ(Names(), std::vector<std::string>(3, "SMITH; JOHN Q"));
  EXPECT_EQ(QuestionsOnSave().size(), 1u) << "a blank street number is not allowed by default";
  Module.reset();
  // This row is filled by hand and never stored, so its name depends only on the options in force:
  // the semicolon is no longer put in once the module is gone.
  TParcel unsaved;
  unsaved.SetOwnerlastname("SMITH");
  unsaved.SetOwnerfirstname("JOHN");
  EXPECT_EQ(unsaved.OwnerName(), "SMITH JOHN") << "with the database closed its options are gone";
}

}  // namespace
