#pragma once

#include "ground/values/string_list.h"
#include "data/models/views/view_taxes.h"

// A levy (a VIEW_TAXES row) with its flags and its parcel-number ranges.
class TTax : public TCustomViewTax {
 public:
  // Each true only for exactly "Y".
  bool GetIftCftFullRate() const { return GetIftcftfullrateyn() == "Y"; }
  bool GetSubjectToAdminFee() const { return GetSubjecttoadminfeeyn() == "Y"; }
  bool GetSubjectToPenalty() const { return GetPenaltyyn() == "Y"; }
  bool GetSubjectToInterest() const { return GetInterestyn() == "Y"; }
  bool GetSubjectToTIFA() const { return GetSubjecttotifayn() == "Y"; }
  bool GetSubjectToDiscountBool() const { return GetSubjecttodiscountyn() == "Y"; }
  bool GetSubjectToRenzoneX() const { return GetSubjecttorenzoneyn() == "Y"; }

  // One line per range: begin + "=" cut to 26, then the end, cut to 51; the
  // line's object is the range's RECORDID (int).
  void IncludedParcelRanges(TStringList& list) const;
  void ExcludedParcelRanges(TStringList& list) const;
};
