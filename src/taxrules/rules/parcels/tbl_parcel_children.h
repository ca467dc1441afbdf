#pragma once

#include <string>

#include "data/models/rows/parcelcontacts.h"
#include "data/models/rows/parceliftcfts.h"
#include "data/models/rows/parcellegals.h"
#include "data/models/rows/parcelrecordings.h"
#include "data/models/rows/parceltifas.h"
#include "data/models/rows/recordingnames.h"
#include "data/models/rows/recordings.h"
#include "data/models/views/view_parceltifas.h"
#include "ground/values/persistent.h"
#include "ground/values/tdatetime.h"

class TCustomQvContact;

// A legal description of a parcel (a PARCELLEGALS row).
class TTblParcelLegal : public TCustomParcellegal {};

// A parcel's legal descriptions, ordered by as-of date.
class TTblParcelLegals : public TParcellegals, public TPersistent {
 public:
  TTblParcelLegals();
  TTblParcelLegal* GetItem(int index) const;
  // The latest description in force on `date`; null when every one is later.
  TTblParcelLegal* ItemAsOfDate(TDateTime date) const;
  // The description dated exactly `date`; null when none.
  TTblParcelLegal* ItemForDate(TDateTime date) const;
};

// A parcel's link to a contact in a category (a PARCELCONTACTS row).
class TTblParcelContact : public TCustomParcelcontact {
 public:
  // The QV_CONTACTS row of the link; null when absent. The storage owns it.
  TCustomQvContact* GetTContact() const;
};

class TTblParcelContacts : public TParcelcontacts, public TPersistent {
 public:
  TTblParcelContacts();
  TTblParcelContact* GetItem(int index) const;
  // The first link whose category, trailing blanks removed, equals the code
  // cut to five characters (case counts); null when none.
  TTblParcelContact* ByCategory(const std::string& categoryCode) const;
};

// An IFT/CFT certificate of a parcel (a PARCELIFTCFTS row) with its text forms.
class TTblParcelIFTCFT : public TCustomParceliftcft {
 public:
  const TPropTable& PropTable() const override;

  // The years in decimal; writing takes the text's integer value, 0 when it is none.
  std::string GetBaseYearStr() const;
  void SetBaseYearStr(const std::string& value);
  std::string GetExpireYearStr() const;
  void SetExpireYearStr(const std::string& value);
  // Whole dollars in the currency format ("$12,346"); writing reads a money
  // text ("$", separators, parentheses for negatives) rounded halves to even.
  std::string GetBaseValueStr() const;
  void SetBaseValueStr(const std::string& value);
  // The short date, empty for none; writing an invalid text gives no date.
  std::string GetLastEditDateStr() const;
  void SetLastEditDateStr(const std::string& value);

  // The column checks, then a blank type and years before 1000. False when
  // any check failed.
  bool Validate(TStringList* messages) override;
};

class TTblParcelIFTCFTs : public TParceliftcfts, public TPersistent {
 public:
  TTblParcelIFTCFTs();
  TTblParcelIFTCFT* GetItem(int index) const;
};

class TTblParcelTIFAs : public TParceltifas, public TPersistent {};

// A parcel's link to a TIFA district (a VIEW_PARCELTIFAS row).
class TParcelTIFA : public TCustomViewParceltifa {
 public:
  // The base value in the currency format without decimals ("$1,234").
  std::string GetBaseValueStr() const;
};

class TTblRecordingName : public TCustomRecordingname {};
class TTblRecording : public TCustomRecording {};
class TTblParcelRecording : public TCustomParcelrecording {};

class TTblParcelRecordings : public TParcelrecordings, public TPersistent {
 public:
  TTblParcelRecordings();
};
