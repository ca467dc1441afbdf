#pragma once

#include <memory>
#include <string>

#include "ground/values/string_list.h"
#include "ground/values/tdatetime.h"
#include "data/models/prefixed_tables/qv_parcels.h"

class TJxRecordingsByparcelResult;
class TParcelLegal;
class TQvBorparcelvalueForparcelnbrResultSet;
class TQvNameGetparcelnamesResultSet;
class TQvParcelvalueForparcelnbrResult;
class TVNSMailingAddress;
class TVNSParcelLegals;
class TViewParcelDistrictswithjoin;
class TViewParcellevyxsWithjoin;

// The six descriptions of a parcel's codes, read from the joined parcel view.
struct TParcelJoinedDescs {
  std::string TaxUnitName;
  std::string VillageName;
  std::string PreviousClassDesc;
  std::string ClassDesc;
  std::string DebtSchoolName;
  std::string SchoolName;
};

// A row of QV_PARCELS (one row per parcel with its owner, bill recipient and
// property address flattened into it) with its display texts and look-ups.
// Reads through the storage land on its model heap unless noted.
class TParcel : public TCustomQvParcel {
 public:
  TParcel();
  ~TParcel() override;
  const TPropTable& PropTable() const override;
  // A read row of the inquiry page: always valid, no messages.
  bool Validate(TStringList* messages) override;

  // Last name, the name separator and one blank, then title, first and
  // middle name and suffix joined by blanks.
  std::string OwnerName() const;
  std::string TaxBillName() const;
  std::string OwnerAddress() const;
  // Stars in place of every non-blank character when the address is secure
  // and the user may not view secured names.
  std::string PropertyAddress() const;
  // "Real", "Personal", "Exempt" or the class's own type; empty without a class.
  std::string ParcelType() const;
  bool IsBLLorLHIParcel() const;
  bool IsBLLByParcelDistrict() const;

  // The owner's ("OWNER") and the property address's ("ADDR") labels, owned by the row.
  TVNSMailingAddress* GetOwnerMailingLabel();
  TVNSMailingAddress* GetPropertyAddressMailingLabel();
  // The parcel's name rows, read once.
  TQvNameGetparcelnamesResultSet* GetParcelNames();

  // The legal descriptions, read once into a list the row owns.
  TVNSParcelLegals* GetParcelLegals();
  // The newest legal description; null when there is none.
  TParcelLegal* GetParcellegal();
  // The row dated exactly `date`; null when none.
  TParcelLegal* ParcelLegalForDate(TDateTime date);
  const TStringList& GetParcelLegalDates();
  // "2006 - 12/31/2005": the tax year a legal serves, then its date.
  const TStringList& GetParcelLegalDatesWithYear();
  // The tax periods (of `year` - 4 and later) of the parcel's bills that use
  // the legal dated `legalDate`, newest year first.
  void TaxBillsUsingLegal(int year, TStringList& list, TDateTime legalDate);

  TViewParcelDistrictswithjoin* GetParcelDistricts() const;
  TViewParcellevyxsWithjoin* GetParcelLevyxs() const;
  bool GetAnyImages() const;
  // All six empty unless the joined view holds exactly one row of the parcel.
  TParcelJoinedDescs ParcelJoinedDescs() const;
  // The last recording; null without one.
  TJxRecordingsByparcelResult* GetCurrentRecording() const;
  TQvBorparcelvalueForparcelnbrResultSet* GetBORandTaxValues() const;
  // The newest value row of the year; null without one.
  TQvParcelvalueForparcelnbrResult* GetCurrentParcelValue(int year) const;
  // That of this year, or of last year while this year is tentative for the unit.
  TQvParcelvalueForparcelnbrResult* GetCurrentParcelOfficialValue() const;

 private:
  TVNSMailingAddress* PublishedOwnerMailingLabel() const { return const_cast<TParcel*>(this)->GetOwnerMailingLabel(); }
  TVNSMailingAddress* PublishedPropertyAddressMailingLabel() const {
    return const_cast<TParcel*>(this)->GetPropertyAddressMailingLabel();
  }

  std::unique_ptr<TVNSMailingAddress> FOwnerMailingLabel;
  std::unique_ptr<TVNSMailingAddress> FPropertyAddressMailingLabel;
  std::unique_ptr<TVNSParcelLegals> FParcelLegals;
  TStringList FLegalDates;
  TStringList FLegalDatesWithYear;
  TQvNameGetparcelnamesResultSet* FParcelNames = nullptr;
};
