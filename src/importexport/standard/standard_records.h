#pragma once

#include <span>

#include "importexport/standard/fixed_record.h"

// The standard tax-roll files: TSUM (637 characters a line), TDET (140) and
// LEGAL (79). Column fields carry the staging table's column names.
std::span<const TRecordField> TsumRecord();
std::span<const TRecordField> TdetRecord();
std::span<const TRecordField> LegalRecord();
