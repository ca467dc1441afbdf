#pragma once

#include <functional>
#include <string>

#include "ground/values/string_list.h"
#include "reportframework/rules/published_properties.h"

// The choices of the certified-exemptions dialog and the WHERE text that
// qv_rpt_cert_exemptions applies to its parcel rows.
class TQVCertExemptionsSearchCriteria {
 public:
  TQVCertExemptionsSearchCriteria() { Clear(); }

  // 0, empty, empty, true.
  void Clear();
  // The condition over the procedure's names; every unit and roll-type key
  // is rendered again as a literal of its domain (saved filters bring back
  // whatever was stored) and the year is a whole number. alias qualifies
  // the taxunit column when it is given.
  std::string GetWhere(const std::string& alias) const;

  int TaxYear = 0;
  // Quoted tax unit codes joined by ",".
  std::string TaxUnitList;
  // Quoted roll-type codes joined by ",".
  std::string RollTypeList;
  bool ExcludeRetired = true;
};

namespace cert_exemptions {

// What the dialog is opened with.
struct TInputOptions {
  // False hides and unchecks "Print Directly to Printer".
  bool ShowToPrinter = true;
};

// What the dialog hands back, written whether OK or Cancel closed it.
struct TOutputOptions {
  // The dialog's NAME=VALUE lines.
  TStringList ScreenLines;
  // The sort keys joined by ",".
  std::string OrderBy;
  bool ToPrinter = false;
  TQVCertExemptionsSearchCriteria SearchCriteria;
  int ValueYear = 0;
};

// The dialog's entry point, installed by the windows' layer; answers
// whether OK closed it. Empty until installed.
std::function<bool(const TInputOptions&, TOutputOptions&)>& FilterDialog();

}  // namespace cert_exemptions
