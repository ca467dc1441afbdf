#pragma once

#include "importexport/rules/standard/fixed_record.h"

// The standard tax-roll files: TSUM (637 characters a line), TDET (140) and
// LEGAL (79). Column fields carry the staging table's column names.
TRecordLayout TsumRecord();
TRecordLayout TdetRecord();
TRecordLayout LegalRecord();
