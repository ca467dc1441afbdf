#pragma once

#include <string>

#include "ground/values/string_list.h"
#include "reportframework/rules/selection_pages.h"

class TQVRptTaxReportSearchCriteria;

// The values page of the tax report and advanced filters without its
// widgets: lines, readable text, the parcel-values condition and criteria.

// The framework's value lines; with the value choice hidden and the
// current/final value forced, "FILTER_GETMBOR=N".
void AddQVValuesLines(const TValuesState& state, bool forceFinal, TStringList& lines);
// The readable text for a value year: each part on its own line.
std::string ValuesEnglish(const TValuesState& state, const std::string& year);
// " and ParcelNbr in (select pv.ParcelNbr from jx_parcelvalues_asofyearmbor(...) pv where ...)"
// over the year and the extra condition; empty without any condition. The
// year, amounts and acreage are rendered as numbers (a text that is none
// raises EReportCriteriaError naming its box).
std::string ValuesSQLForView(const TValuesState& state, const std::string& year, const std::string& extra);
// Assessed and taxable as whole dollars, acreage as money, the swamp code.
void AssignQVValuesCriteria(const TValuesState& state, TQVRptTaxReportSearchCriteria& criteria);
