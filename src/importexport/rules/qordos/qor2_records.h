#pragma once

#include <string>

#include "importexport/rules/standard/fixed_record.h"

// The former system's summary record (860 characters): the standard
// summary's fields, then the ten codes, the parcel's further fields and
// its certificate, TIFA base, state, ZIP, factor and tax unit.
TRecordLayout Qor2TsumRecord();
inline constexpr int kQor2CodeCount = 10;

class TCustomImpTsum;
// SPECIALDIST1 (index 0) to SPECIALDIST10 of a staged summary.
void SetSpecialDistrict(TCustomImpTsum& row, size_t index, const std::string& code);
