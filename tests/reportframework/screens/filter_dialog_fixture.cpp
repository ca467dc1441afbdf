/*
 * Prepares the database and dialogs for each filter dialog test: scripted dialogs replace the
 * current service, lookup rows and parcels are committed, and the key lists are made last.
 * Teardown drops pending modals, then releases the lists and restores the earlier service before
 * the database fixture ends.
 */
#include "filter_dialog_fixture.h"

#include "reportframework/rules/temp_data_business_rules.h"
#include "support/framework/screens/ui_test_support.h"

void FilterDialogFixture::SetUp() {
  ReportDbTest::SetUp();
  FPrevious = SetDialogService(&Dialogs);
  // Matching on OPTIONNAME changes a format row that is already there instead of adding a second
  // one.
  Commit(
      "update or insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE) values ('JX.PARCEL.PARCEL_FORMAT', "
      "'>99-999-999;1; ') matching (OPTIONNAME)");
  for (const char* unit : {"01", "02"})
    Commit(std::string("insert into TAXUNITS (TAXUNIT, UNITNAME) values ('") + unit + "', 'Unit " + unit + "')");
  for (const char* village : {"V1", "V2"})
    Commit(std::string("insert into VILLAGES (VILLAGECODE, VILLAGENAME) values ('") + village + "', 'Village')");
  for (const char* district : {"D1", "D2"})
    Commit(std::string("insert into DISTRICTCODES (DISTRICTCODE, DESCRIPTION) values ('") + district +
           "', 'District')");
  AddParcel("P-1", "ADAMS");
  AddParcel("P-2", "BAKER");
  AddParcel("P-3", "CLARK");
  KeyLists = std::make_unique<TTblSyTempDataBusinessRules>();
}

void FilterDialogFixture::TearDown() {
  DropPendingModals();
  KeyLists.reset();
  SetDialogService(FPrevious);
  ReportDbTest::TearDown();
}

std::vector<std::string> FilterDialogFixture::Shown() const {
  std::vector<std::string> texts;
  for (const auto& message : Dialogs.Messages()) texts.push_back(message.Message);
  return texts;
}
