#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "data/models/views/view_taxunitcontrol.h"
#include "taxrules/rules/taxperiods/billing_cycle.h"

class TCustomModels;
class TPersistent;
class TCustomViewTaxunit;
class TCustomViewVillage;
class TStringList;
class TVNSTaxUnitVillage;

// The settings of one tax period for one tax unit or village (a
// VIEW_TAXUNITCONTROL row): its billing cycle, settlement state and messages.
class TTaxUnitControlBO : public TCustomViewTaxunitcontrol {
 public:
  TTaxUnitControlBO();
  ~TTaxUnitControlBO() override;

  const TPropTable& PropTable() const override;

  // A new row in `collection`, not yet saved (RECORDID -1), with the unit's
  // or village's defaults and the period's default dates.
  static TTaxUnitControlBO* CreateWithDefaults(TCustomModels& collection, const TVNSTaxUnitVillage& unitVillage,
                                               const std::string& taxPeriod);

  // 0 asks for the storage's current date.
  TBillingCycle GetBillingCycle(TDateTime asOf) const;
  std::string GetSPBillingCycleCode(TDateTime asOf) const { return SPBillingCycleCode(GetBillingCycle(asOf)); }
  TSettlementState GetSettlementState() const;
  std::string GetSettlementStatusString() const { return SettlementStateText(GetSettlementState()); }
  static TSettlementState GetSettlementStatusForDates(TDateTime settlementDate, TDateTime settlementImportDate);
  static std::string GetSettlementStatusStringForDates(TDateTime settlementDate, TDateTime settlementImportDate);

  bool GetIsSummerSettlement() const;
  bool GetBillsexist() const;
  bool GetReceiptsExist() const { return ReceiptsExistParcelRange("", ""); }
  // Whether receipts of the period's unit or village exist for parcels in
  // the range; an upper limit shorter than a full parcel number takes a "z".
  bool ReceiptsExistParcelRange(const std::string& fromParcel, const std::string& toParcel) const;

  bool GetInterestonadminfee() const;
  void SetInterestonadminfee(bool value);
  bool GetPenaltyonadminfee() const;
  void SetPenaltyonadminfee(bool value);
  bool GetXferPenaltyOwnRate() const;
  void SetXferPenaltyOwnRate(bool value);
  bool GetXferInterestOwnRate() const;
  void SetXferInterestOwnRate(bool value);

  // MessageType=Text per message of the row; the caller owns the list.
  std::unique_ptr<TStringList> GetMessages() const;
  // The ids of the first message of the type, -1 and -1 when none.
  void GetIDsforMessage(const std::string& messageType, int32_t& messageID, int32_t& unitMessageRecordID) const;

  // The non-blank send-payment-to lines, trimmed, joined by CR LF.
  std::string GetSendPaymentTo() const;
  // Owned; its codes follow the row's on every call.
  TVNSTaxUnitVillage* GetTaxUnitVillage() const;
  // Null when the code is blank or not found.
  TCustomViewTaxunit* GetTViewTaxUnit() const;
  TCustomViewVillage* GetTViewVillage() const;

  // Short-date texts, empty for none.
  std::string GetBeginInterestDateStr() const;
  std::string GetBeginPenaltyDateStr() const;
  std::string GetSettlementDateStr() const;
  std::string GetTaxrollDateStr() const;

  // Hands the row to the database inside the caller's transaction; a rate
  // or minimum below zero is refused (EVNSBRException) before it is sent.
  void Save();

  bool GetIsSelected() const { return IsSelected; }
  void SetIsSelected(bool value) { IsSelected = value; }
  bool IsSelected = false;

 private:
  TPersistent* GetRelatedTaxUnit() const;
  TPersistent* GetRelatedVillage() const;
  std::string GetMessagesText() const;
  // The holder in its serialized form ("N010", "Y001"), for binding.
  std::string GetTaxUnitVillageText() const;
  int32_t GetSettlementStatusOrdinal() const { return static_cast<int32_t>(GetSettlementState()); }

  mutable std::unique_ptr<TVNSTaxUnitVillage> FTaxUnitVillage;
};
