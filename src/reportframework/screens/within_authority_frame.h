#pragma once

#include <cstdint>
#include <string>

#include "ground/values/string_list.h"
#include "framework/screens/ui_frame.h"
#include "reportframework/rules/within_authority_criteria.h"

class QListWidget;
class TQORTestCustomComboBox;
class TTestQorRadioButtonv3;

// The authority page of the collection and charge reports: one tax
// authority and all or some of its levies, handed to the report as a "/"
// list of tax IDs. The host tells it the tax period or years and the units.
class TQVReportWithinAuthorityFrame : public TQORFrame {
 public:
  explicit TQVReportWithinAuthorityFrame(QWidget* parent = nullptr);

  // The levies of the authority (of every authority with all) into the list.
  void LoadTaxAuthoritiesListBox(const std::string& authority, bool all);
  void cbTaxAuthoritiesSelect();
  void cbTaxAuthoritiesExit();
  void rbTaxesClick();

  void SetTaxUnitsToFilter(const std::string& value);
  void SetTaxperiod(const std::string& value);
  void SetBeginTaxYear(int32_t value);
  void SetEndTaxYear(int32_t value);
  void SetShowAllLevies(bool value);

  void SetInitialStates();
  void GetSpecificControlsValues(TStringList& lines);
  void SetSpecificControlsValues(const TStringList& lines);
  TWithinAuthorityState State() const;

  const std::string& TaxUnitsToFilter() const { return FTaxUnitsToFilter; }
  const std::string& TaxPeriod() const { return FTaxPeriod; }
  bool ShowAllLevies() const { return FShowAllLevies; }

  bool ByTaxYears = false;
  bool RestoringFilter = false;

  TQORTestCustomComboBox* cbTaxAuthorities;
  TTestQorRadioButtonv3* rbAllTaxes;
  TTestQorRadioButtonv3* rbSelTaxes;
  QListWidget* lbTaxes;
  // Tax IDs parallel to lbTaxes; the captions without and with the year; the descriptions.
  TStringList shTaxes;
  TStringList shCodeandDesc;
  TStringList shCodeYearDesc;
  TStringList shDesc;

 private:
  // A setting changed: back to "All Taxes" (unless restoring) and reload.
  void SettingChanged();
  std::string Authority() const;

  std::string FTaxUnitsToFilter;
  std::string FTaxPeriod;
  int32_t FBeginTaxYear = 0;
  int32_t FEndTaxYear = 0;
  bool FShowAllLevies = false;
};
