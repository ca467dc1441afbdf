#pragma once

#include <string>

#include "ground/values/persistent.h"
#include "ground/values/string_list.h"

class TQvNameGetparcelnamesResultSet;

// The six stored label lines of one of a parcel's names.
class TVNSMailingAddress : public TPersistent {
 public:
  // The first of the parcel's name rows whose CATEGORYCODE equals the
  // category, both trimmed, gives LABELLINE1 to LABELLINE6. Without one every
  // line reads empty.
  TVNSMailingAddress(const TQvNameGetparcelnamesResultSet& nameRows, const std::string& categoryCode);

  const TPropTable& PropTable() const override;

  // Label line 1 to 6; empty when there is none.
  std::string GetLine(int number) const;
  std::string GetLine1() const { return GetLine(1); }
  std::string GetLine2() const { return GetLine(2); }
  std::string GetLine3() const { return GetLine(3); }
  std::string GetLine4() const { return GetLine(4); }
  std::string GetLine5() const { return GetLine(5); }
  std::string GetLine6() const { return GetLine(6); }
  // The non-blank lines, each trimmed, joined by CR LF.
  std::string FullLabel() const;
  // A label holds nothing to check.
  void Validate() {}

 private:
  TStringList FLines;
};
