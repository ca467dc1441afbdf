#pragma once

#include <QPointer>
#include <QRadioButton>
#include <QWidget>
#include <string>

#include "ground/dbtesting/temp_folder.h"
#include "qv_main_form_fixture.h"
#include "taxperiods/screens/create_clone_tax_period_tool_form.h"

// QV on the database File > New makes (no unit, period, levy or authority),
// opened by a clerk of QV_ADMINS, with the shipped options and word lists.
class QVSampleRollTest : public QVMainFormTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The README's first steps with the shipped sample roll: the authorities
  // and the tax units 010 and 020 in the System Preferences, W24 by the Tax
  // Roll Setup's Create/Clone tool, its levies on the screen's levy view and
  // each unit's files through File > Import > "Load County Tax Rolls". Ends
  // with the Tax Roll Setup screen open; fails the test when a step fails.
  void LoadTheSampleRoll();
  // Its steps, each as the README numbers them.
  void SetUpTheOfficesCodes();
  void CreateWinter2024();
  void DefineTheLevies();
  void LoadBothUnits();
  // Tax Roll Setup's tool "Create/Clone a Tax Period": the year and season
  // chosen, Clone pressed; a screenshot of the tool when one is named.
  void CreateTaxPeriod(const char* year, QRadioButton* TJXCreateCloneTaxPeriodToolForm::*season,
                       const char* screenshot = "");

  std::string Errors() const { return HandledErrors.empty() ? std::string() : HandledErrors.back(); }

  db::testing::TempFolder Work;

 private:
  // The modal dialog seen at the watchdog's last look.
  QPointer<QWidget> FWaiting;
};
