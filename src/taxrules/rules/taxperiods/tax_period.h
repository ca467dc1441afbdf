#pragma once

#include <string>

#include "data/models/views/view_taxperiods.h"

class TTaxUnitControlBO;
class TViewTaxes;
class TViewTaxunitcontrol;

// A tax period (a VIEW_TAXPERIODS row) with its control rows and levies.
class TTaxPeriod : public TCustomViewTaxperiod {
 public:
  // The period's control rows and levies; the storage's model heap owns them.
  TViewTaxunitcontrol* GetTaxUnitControls() const;
  TViewTaxes* GetTaxes() const;

  // The control row of this period for the village (when a code is given)
  // or the unit; null when none.
  TTaxUnitControlBO* GetTaxUnitControl(const std::string& taxUnit, const std::string& villageCode) const;
  // A village period answers the unit's row for a village without its own.
  // More than one row raises EAssertionFailed.
  static TTaxUnitControlBO* GetTaxUnitControl(const std::string& taxPeriod, const std::string& taxUnit,
                                              const std::string& villageCode);

  // Copies the period row, its levies and its control rows, as asked, into a
  // new period of the same season, all or nothing.
  void CloneToNewPeriod(const std::string& newPeriod, bool copyTaxPeriod, bool copyTaxes,
                        bool copyTaxUnitControl) const;
  // The same copy inside the caller's procedure work, which applies or
  // cancels it with the rest of its writes.
  void CloneToNewPeriodInWork(const std::string& newPeriod, bool copyTaxPeriod, bool copyTaxes,
                              bool copyTaxUnitControl) const;

  // "Winter 2009", "Summer 1945", "Village 2021".
  static std::string DefaultDescription(const std::string& taxPeriod);
  // The period, with " (Denial 19)" when the parcel has denial levies from it.
  static std::string PeriodNameWithDenialFlag(const std::string& parcelNbr, const std::string& taxPeriod);
};
