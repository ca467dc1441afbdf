#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "data/models/views/view_taxperiods_units.h"

class TCustomModels;
class TCustomViewTaxunit;
class TCustomViewVillage;
class TStringList;

// The control row of one tax period for one tax unit or village, with its
// period (a VIEW_TAXPERIODS_UNITS row).
class TTaxPeriodUnit : public TCustomViewTaxperiodsUnit {
 public:
  const TPropTable& PropTable() const override;

  // MessageType=Text per message of the row; the caller owns the list.
  std::unique_ptr<TStringList> GetMessages() const;
  // The ids of the row's first message of the type; -1 and -1 when none.
  void GetIDsforMessage(const std::string& messageType, int32_t& messageID, int32_t& unitMessageRecordID) const;
  // Writes the row's seven general-ledger accounts (inside the caller's work).
  void SaveTUCAccounts() const;

  // Null when the code is blank or not found.
  TCustomViewTaxunit* GetTViewTaxUnit() const;
  TCustomViewVillage* GetTViewVillage() const;

  // Rates as "0.000"; dates as short dates, empty for none.
  std::string GetAdminFeeRateStr() const;
  std::string GetPenaltyRateStr() const;
  std::string GetInterestRateStr() const;
  std::string GetSettlementDateStr() const;
  std::string GetTaxRollDateStr() const;
  std::string GetBeginPenaltyDateStr() const;
  std::string GetBeginInterestDateStr() const;
  std::string GetTaxYearStr() const;

  // The unit's or village's display text, or the code when it has none.
  // The last code asked for of each kind is kept with its text for every row.
  std::string GetTaxUnitandName() const;
  std::string GetVillageCodeandName() const;
  // Empties both name caches.
  static void ResetNameCaches();

  bool GetInterestonadminfee() const;
  bool GetPenaltyonadminfee() const;
  bool GetXferPenaltyOwnRate() const;
  bool GetXferInterestOwnRate() const;
};

// The rows of VIEW_TAXPERIODS_UNITS read as TTaxPeriodUnit.
class TViewTaxPeriodUnits {
 public:
  // Raises std::bad_cast for a row of another class.
  static TTaxPeriodUnit* GetItem(const TCustomModels& collection, int index);
};
