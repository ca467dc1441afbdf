#pragma once

#include <cstdint>

#include "ground/values/string_list.h"
#include "reports/rules/parcels/jx_rpt_district_exec.h"

// The dialog's lines with "Filter_TaxUnitList" and "Filter_VillageList" set
// from "Filter_TaxUnit" and "Filter_Village" when those are blank: the
// dialog writes one chosen code without "List".
TStringList WithCodeLists(const TStringList& lines);

// The district totals calculator's parameters from the NAME=VALUE lines of
// the tax report filter dialog, for the value year given.
TJXRptDistrictExecParams DistrictExecParamsFromFilter(const TStringList& lines, int32_t taxYear);

// The parameters of no filter: every one cleared but the value year.
TJXRptDistrictExecParams DistrictExecParamsForYear(int32_t taxYear);
