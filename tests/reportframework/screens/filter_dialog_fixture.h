#pragma once

#include <memory>
#include <string>

#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "support/reportframework/rules/report_db_fixture.h"

class TTblSyTempDataBusinessRules;

// The report database with parcel numbers of the form "12-345-678", two tax units, two villages, two districts and
// three parcels, the key lists of a report run, and scripted dialogs.
class FilterDialogFixture : public ReportDbTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The message texts shown so far.
  std::vector<std::string> Shown() const;

  TScriptedDialogService Dialogs;
  std::unique_ptr<TTblSyTempDataBusinessRules> KeyLists;

 private:
  IDialogService* FPrevious = nullptr;
};
