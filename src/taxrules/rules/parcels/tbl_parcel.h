#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ground/values/string_list.h"
#include "ground/values/tdatetime.h"
#include "data/models/rows/parcels.h"

class TContactBusinessRules;
class TCustomModels;
class TCustomQvContact;
class TCustomViewClasse;
class TTblParcelContacts;
class TTblParcelDistricts;
class TTblParcelIFTCFTs;
class TTblParcelLegal;
class TTblParcelLegals;
class TTblParcelLevyxs;
class TTblParcelRecordings;
class TTblParcelTIFAs;
class TTblParcelValue;
class TTblParcelValues;

// A parcel being edited (a PARCELS row) with its child lists, read on first
// use and kept until the row is reset; they live on the storage's model heap.
// A new parcel number is written into every loaded list at once, and a row
// added to a list takes the parcel's number (TIFA rows excepted), so that a
// renumbered parcel saves consistently. Districts, levy exemptions and value
// rows added here join the storage's working cache.
class TTblParcel : public TCustomParcel {
 public:
  using TTaxUnitChangedEvent = std::function<void(TTblParcel& parcel)>;

  TTblParcel();
  ~TTblParcel() override;
  const TPropTable& PropTable() const override;

  void SetParcelnbr(const TSysparcelnbrDomain& value) override;
  // A changed tax unit calls the handler.
  void SetTaxunit(const TSystaxunitcodeDomain& value) override;
  void SetOnTaxUnitChanged(TTaxUnitChangedEvent handler) { FOnTaxUnitChanged = std::move(handler); }

  TTblParcelDistricts* GetDistricts();
  TTblParcelLevyxs* GetLevyxs();
  // GetLevyxs as the published list property "Levyxs" that grids bind to.
  TTblParcelLevyxs* GetLevyxsList() const { return const_cast<TTblParcel*>(this)->GetLevyxs(); }
  // The levy exemptions whose code's method is XNPHP.
  TTblParcelLevyxs* GetXNPHPs();
  // Ordered by as-of date.
  TTblParcelLegals* GetLegalDescriptions();
  TTblParcelContacts* GetContacts();
  TTblParcelRecordings* GetRecordings();
  TTblParcelValues* GetValues();
  TTblParcelIFTCFTs* GetIFTCFTs();
  TTblParcelTIFAs* GetTIFAs();
  bool DistrictsLoaded() const { return FDistricts != nullptr; }
  bool LevyxsLoaded() const { return FLevyxs != nullptr; }
  bool XNPHPsLoaded() const { return FXNPHPs != nullptr; }
  // The parcel has rows in view VIEW_PARCELTIFAS.
  bool GetHasActiveTIFAS() const;

  // Value rows (the key is parcel, tax year, as-of date). Rows read here are
  // the storage's; rows added go to the parcel's Values.
  TTblParcelValue* GetCurrentValue();
  // The highest-keyed row of the year; null unless exactly one came back.
  TTblParcelValue* MBORValue(int year);
  TTblParcelValue* MostRecentMBORValue(int year);
  TTblParcelValue* TaxBillValue(int year);
  TTblParcelValue* MostRecentTaxBillValue(int year);
  // The year's first row; else a clone of the latest earlier year's first
  // row dated on the year's official date; else a new row dated today.
  TTblParcelValue* GetAddMBORValue(int year);
  // The year's last row while the year is tentative for the unit; else a new row dated today.
  TTblParcelValue* GetAddValue(int year);
  // Makes sure the year has a row dated on or before its March board of review.
  void EnsureMBORValueExists(int year, bool useDefaultDate, TTblParcel* otherParcel, bool clonePriorYear);
  // Removes the value rows added in memory and not yet stored.
  void ClearPendingValueAdds();
  TDateTime GetParcelFCVDate(int year) const;
  // Described acres of the last row of the year after the date's year, else
  // of the parcel's last row; -1 without rows.
  Currency GetAcresForDate(TDateTime date);
  void SetAcresForDate(Currency acres, TDateTime date);

  // The newest legal description; null when there is none.
  TTblParcelLegal* GetLegalDescription();
  TStringList GetLegalDescriptionDates();
  TTblParcelLegal* LegalDescriptionForDate(TDateTime date);
  // The description in force on 31 December of the year before.
  TTblParcelLegal* LegalDescriptionForTaxYear(int year);

  // The contact of the first link of the category; null when none.
  TCustomQvContact* GetViewContactOWNER();
  TCustomQvContact* GetViewContactTBILL();
  TCustomQvContact* GetViewContactADDR();
  TCustomQvContact* GetViewContactANOTE();
  // The owner contact's name line; empty without one.
  std::string GetOwnerName();
  // The "ADDR" contact's street line, in stars when it is secure and the
  // user may not view secured names.
  std::string GetPropertyAddress();
  std::string GetParcelType() const;
  const TCustomViewClasse* GetViewPropertyClass() const;
  // The property-address contact's rules, over the "ADDR" contact or stand-alone; owned by the row.
  TContactBusinessRules* GetAddADDRContactBR();
  bool HasADDRContactBR() const { return FADDRContactBR != nullptr; }

  std::string GetDescribedAcresStr() const;
  void SetDescribedAcresStr(const std::string& value);
  std::string GetSplitDateStr() const;
  void SetSplitDateStr(const std::string& value);
  std::string GetLastEditDateStr() const;
  // The coordinates of the point in Coordinates; empty without one.
  std::string GetCoordX() const;
  void SetCoordX(const std::string& value);
  std::string GetCoordY() const;
  void SetCoordY(const std::string& value);

  // "ownercontactid=..." without an owner (false); otherwise the street
  // warnings of the contacts (true). Lines go to `errors` when given.
  bool ValidateContacts(TStringList* errors);
  // A number still holding a blank, or a new parcel's number already in
  // use, adds its line; true when nothing was added.
  bool ValidateParcelNbr(TStringList* errors);

  // Forgets the child lists and cached rows and frees what the row owns.
  void ResetOwned();

  // The parent's swamp exemption, for the value rules.
  int32_t ParentSwampExemption = 0;

 private:
  // The lazily read lists and rows as the published properties that rules
  // and grids reach by name.
  TTblParcelDistricts* PublishedDistricts() const { return Self()->GetDistricts(); }
  TTblParcelLevyxs* PublishedXNPHPs() const { return Self()->GetXNPHPs(); }
  TTblParcelLegals* PublishedLegalDescriptions() const { return Self()->GetLegalDescriptions(); }
  TTblParcelContacts* PublishedContacts() const { return Self()->GetContacts(); }
  TTblParcelRecordings* PublishedRecordings() const { return Self()->GetRecordings(); }
  TTblParcelValues* PublishedValues() const { return Self()->GetValues(); }
  TTblParcelIFTCFTs* PublishedIFTCFTs() const { return Self()->GetIFTCFTs(); }
  TTblParcelTIFAs* PublishedTIFAs() const { return Self()->GetTIFAs(); }
  TTblParcelValue* PublishedCurrentValue() const { return Self()->GetCurrentValue(); }
  TTblParcelLegal* PublishedLegalDescription() const { return Self()->GetLegalDescription(); }
  // The dates, one a line, as a TStrings property reads them.
  std::string PublishedLegalDescriptionDates() const { return Self()->GetLegalDescriptionDates().Text(); }
  std::string PublishedOwnerName() const { return Self()->GetOwnerName(); }
  std::string PublishedPropertyAddress() const { return Self()->GetPropertyAddress(); }
  TCustomViewClasse* PublishedViewPropertyClass() const {
    return const_cast<TCustomViewClasse*>(GetViewPropertyClass());
  }
  TCustomQvContact* PublishedContactOWNER() const { return Self()->GetViewContactOWNER(); }
  TCustomQvContact* PublishedContactTBILL() const { return Self()->GetViewContactTBILL(); }
  TCustomQvContact* PublishedContactADDR() const { return Self()->GetViewContactADDR(); }
  TCustomQvContact* PublishedContactANOTE() const { return Self()->GetViewContactANOTE(); }
  int32_t GetParentSwampExemption() const { return ParentSwampExemption; }
  void SetParentSwampExemption(int32_t value) { ParentSwampExemption = value; }
  TTblParcel* Self() const { return const_cast<TTblParcel*>(this); }

  TCustomQvContact* ContactOfCategory(const std::string& category);
  TTblParcelValue* ReadLastValue(const std::string& where);
  void SetCoordinate(bool isX, const std::string& value);
  // A value row added to Values with the year and date.
  TTblParcelValue* AddValue(int year, TDateTime asOfDate);

  TTaxUnitChangedEvent FOnTaxUnitChanged;
  TTblParcelDistricts* FDistricts = nullptr;
  TTblParcelLevyxs* FLevyxs = nullptr;
  TTblParcelLevyxs* FXNPHPs = nullptr;
  TTblParcelLegals* FLegalDescriptions = nullptr;
  TTblParcelContacts* FContacts = nullptr;
  TTblParcelRecordings* FRecordings = nullptr;
  TTblParcelValues* FValues = nullptr;
  TTblParcelIFTCFTs* FIFTCFTs = nullptr;
  TTblParcelTIFAs* FTIFAs = nullptr;
  TTblParcelValue* FCurrentValue = nullptr;
  TTblParcelValue* FMBORValue = nullptr;
  int FMBORYear = 0;
  TTblParcelValue* FAddValue = nullptr;
  int FAddValueYear = 0;
  std::unique_ptr<TContactBusinessRules> FADDRContactBR;
};

// The PARCELS row with that number, or null; a second row fails the
// assertion "Duplicate parcel PK found".
TTblParcel* TTblParcel_ByPK(const std::string& parcelNbr);
