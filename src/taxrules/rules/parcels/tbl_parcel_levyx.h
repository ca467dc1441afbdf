#pragma once

#include <memory>
#include <string>

#include "framework/rules/business_rules.h"
#include "data/models/rows/parcellevyxs.h"

class TCustomLevyxcodemethod;
class TCustomViewLevyxcode;

// The method of the levy exemptions that may not overlap delinquent bills and
// change how the parcel's bills are computed.
inline constexpr const char* LevyXMethodXNPHP = "XNPHP";

// A levy exemption of a parcel (a PARCELLEVYXS row) with its code's
// definition and derived texts.
class TTblParcelLevyX : public TCustomParcellevyx {
 public:
  TTblParcelLevyX();
  ~TTblParcelLevyX() override;
  const TPropTable& PropTable() const override;

  // Clearing a stored code raises; a changed code forgets the definition.
  void SetLevyxcode(const TSysdistrictcodeDomain& value) override;
  void BO_SetLevyXcode(const std::string& code) { SetLevyxcode(code); }

  // The code's VIEW_LEVYXCODES row, read once; null for an unknown code.
  const TCustomViewLevyxcode* GetLevyXDef() const;
  // The first LEVYXCODEMETHODS row of the code's method, read anew; null when
  // the code or the method is unknown. The storage owns it.
  const TCustomLevyxcodemethod* GetLevyXMethod() const;

  // The final year as decimal text ("0" when open-ended); writing takes the
  // text's integer value, 0 when it is no number.
  std::string GetFinalTaxYear() const;
  void SetFinalTaxYear(const std::string& value);
  std::string GetLevyxname() const;
  bool GetFinalYearRequired() const;
  bool GetNoDTRequired() const { return GetLevyIsXNPHP(); }
  bool GetLevyIsXNPHP() const;
  // An XNPHP exemption that covers the year of the storage's current date.
  bool GetLevyIsActiveXNPHP() const;
  // The method's report label and ":"; only ":" for an unknown code or method.
  std::string GetReportLabel() const;

  // The code's method is XNPHP (false for an unknown code).
  static bool CodeIsXNPHP(const std::string& code);
  // Whether an exemption of the method, final year and start year covers `year`.
  static bool IsActiveXNPHP(const std::string& method, int finalYear, int startYear, int year);

 private:
  mutable std::unique_ptr<TCustomViewLevyxcode> FLevyXDef;
  mutable bool FLevyXDefRead = false;
};

// The levy exemptions of one parcel; a persistent object, so that a screen
// binds the parcel's list property to a grid.
class TTblParcelLevyxs : public TParcellevyxs, public TPersistent {
 public:
  TTblParcelLevyxs();
  TTblParcelLevyX* GetItem(int index) const;
};

// The checks of one levy exemption (the row is not owned).
class TTblParcelLevyXBusinessRules : public TQORBusinessRules {
 public:
  explicit TTblParcelLevyXBusinessRules(TTblParcelLevyX* row);

  TTblParcelLevyX* GetParcelLevyX() const { return FRow; }

  // The code, start-year, final-year and tax-bill checks of the row; failed
  // checks add their NAME=text lines to the validation messages.
  void Validate() override;
  void Delete() override {}
  virtual void ValidateStartTaxyear(int startYear);
  virtual void ValidateEndTaxyear(int finalYear, int startYear);
  virtual void ValidateTaxBillsWarn(int finalYear, int startYear);

  // The year checks on values not yet in the row; the messages keep only
  // their texts. The code is not used: the method tests read the row's own.
  void ValidateFromValues(const std::string& code, int startYear, int finalYear);
  void ValidateLevyXCode(const std::string& code);
  // Whether the parcel has delinquent bills in the years (no upper end for a
  // final year of 0).
  bool ValidateNoDT(int finalYear, int startYear);

  // Whether the parcel has an XNPHP exemption covering `year`; the first
  // such exemption gives its start year (untouched when there is none).
  static bool ParcelIsActiveNPHP(const std::string& parcelNbr, int year, int& startYear);
  // The parcel's bills whose exemption state disagrees with an exemption of
  // `code` from `startYear` to `finalYear` (0: two years past this year):
  // bills carrying the code outside the years, bills with no exemption inside
  // them. Periods: "W15,S16", or "first thru last" for more than two bills.
  static void AnyLevyXTaxBills(int startYear, int finalYear, const std::string& parcelNbr, const std::string& code,
                               int& count, std::string& periods);

 private:
  TTblParcelLevyX* FRow;
};
