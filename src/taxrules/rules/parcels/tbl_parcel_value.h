#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "data/models/rows/parcelvalues.h"
#include "ground/values/persistent.h"

class TCustomViewClasse;
class TQORUIPublisher;

// A value row of a parcel (a PARCELVALUES row). Changing one value
// recomputes those that follow from it; a split-off parcel's values may not
// exceed what its parent has available (a negative limit is none). A refused
// value leaves the row as it was and is reported: offered to the row's
// publisher, else raised as EVNSBRException.
class TTblParcelValue : public TCustomParcelvalue {
 public:
  // The change flag the value setters announce.
  static constexpr int ValuesChangedFlag = 100;

  TTblParcelValue();
  ~TTblParcelValue() override;
  const TPropTable& PropTable() const override;
  void SetDefaults() override;
  // A plain copy of every column: the storage copies rows as read with it,
  // so the value rules must neither change nor refuse what the database holds.
  void Clone(const TCustomModel& source) override;

  // Equalized follows the factor; the row's assessed value must not exceed the parent's.
  void SetAssessed(TSysvalueDomain value) override;
  void SetEqualizationfactor(TSyseqfactorDomain value) override;
  void SetEqualized(TSysvalueDomain value) override;
  // Homestead follows the percentage of the taxable value.
  void SetTaxable(TSysvalueDomain value) override;
  void SetHomesteadpercent(TSyshomesteadpercentDomain value) override;
  void SetTaxexemptionid(TVnstaxexemptionidDomain value) override;
  void BO_SetAssessed(TSysvalueDomain value) { SetAssessed(value); }
  void BO_SetEqualizationFactor(TSyseqfactorDomain value) { SetEqualizationfactor(value); }
  void BO_SetEqualized(TSysvalueDomain value) { SetEqualized(value); }
  void BO_SetTaxable(TSysvalueDomain value) { SetTaxable(value); }
  void BO_SetHomesteadpercent(TSyshomesteadpercentDomain value) { SetHomesteadpercent(value); }
  void BO_SetTaxExemptionID(TVnstaxexemptionidDomain value) { SetTaxexemptionid(value); }

  // Takes the source's percentage, exemption and factor through the rules
  // above and as parent limits, and its class, school districts and
  // admin-fee flag; described acres become 0.
  void CloneNonValues(const TTblParcelValue& source);
  // Assessed, equalized, taxable and capped all 0.
  bool GetIsZero() const;

  // The IFT certificate type ("IFT-N", "IFT-R"), read once for the row's
  // parcel and year and then kept in the row only.
  std::string GetIftcerttype() const;
  void SetIftcerttype(const std::string& value);
  bool GetIFTCertTypeNew() const;
  void SetIFTCertTypeNew(bool value);
  bool GetIFTCertTypeRehab() const { return !GetIFTCertTypeNew(); }
  void SetIFTCertTypeRehab(bool value) { SetIFTCertTypeNew(!value); }

  bool GetAdminfee() const { return GetAdminfeeyn() == "Y"; }
  void SetAdminfee(bool value) { SetAdminfeeyn(value ? "Y" : "N"); }
  const TCustomViewClasse* GetViewPropertyClass() const;

  // Created on first use, owned by the row.
  TQORUIPublisher& GetPublisher();

  // Limits from a parent parcel, set by the split tools.
  double ParentEqualizationfactor = 0;
  int32_t ParentCapped = 0;
  int32_t ParentAssessed = -1;
  int32_t ParentEqualized = -1;
  int32_t ParentTaxable = -1;
  int32_t ParentHomestead = 0;
  Currency ParentHomesteadpercent = Currency::FromUnits(-1);
  int32_t ParentTaxexemptionid = -1;
  int32_t ParentSwampAmount = -1;
  std::string ParentAdminFeeYN;
  TTblParcelValue* ParentMBORValues = nullptr;
  std::string ParentSwampCode;
  Currency ParentDescribedAcres = Currency::FromUnits(-1);
  TDateTime ParentHomesteadDate = 0;
  TDateTime ParentTransferDate = 0;

 private:
  TQORUIPublisher* PublishedPublisher() const { return &const_cast<TTblParcelValue*>(this)->GetPublisher(); }
  TCustomViewClasse* PublishedViewPropertyClass() const {
    return const_cast<TCustomViewClasse*>(GetViewPropertyClass());
  }
  // Sets equalized unless it exceeds the parent's; answers whether it did.
  bool CheckedSetEqualized(int32_t value);
  void Announce();
  // Offers the message to the publisher; raises unless it was handled.
  void Report(const std::string& message);
  static std::string ExceedsParent(const std::string& field);

  std::unique_ptr<TQORUIPublisher> FPublisher;
  mutable std::string FIftCertType;
  // Off while Clone copies the columns.
  bool FRulesOn = true;
};

// The value rows of one parcel. A row added here also joins the storage's
// working cache of PARCELVALUES, sharing its values, and is saved with the
// parcel's other changes.
class TTblParcelValues : public TParcelvalues, public TPersistent {
 public:
  TTblParcelValues();

  TTblParcelValue* Add();
  TTblParcelValue* GetItem(int index) const;
  // Also removes the row's twin from the storage's cache by its key.
  void Delete(int index);

  // The earliest-dated row of the year (the first of equal dates); null without one.
  TTblParcelValue* FirstInTaxYear(int year) const;
  // The latest-dated row of the year, as-of date 0 left out.
  TTblParcelValue* LastInTaxYear(int year) const;
  // The latest-dated row of the parcel, as-of date 0 left out.
  TTblParcelValue* LastForParcel() const;
  int CountForYear(int year) const;
  // Every row is zero or of a year tentative for the tax unit.
  bool AllOfficialZero(const std::string& taxUnit) const;
  // Added here and not yet stored.
  bool IsPendingAdd(const TCustomModel& row) const { return FPendingAdds.count(row.SyncKeyId) > 0; }

 private:
  std::set<int32_t> FPendingAdds;
};
