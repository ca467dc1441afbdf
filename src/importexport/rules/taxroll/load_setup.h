#pragma once

#include <string>
#include <vector>

#include "ground/values/tdatetime.h"

// Files older than this many days are worth a second look before loading.
inline constexpr int StaleImportFileDays = 30;

// Why a typed period cannot be loaded: not a period code, or a year after
// the server's; empty when it can.
std::string NewTaxPeriodRefusal(const std::string& period, int serverYear);

// The warning over the list of delivered files, given the dates of the
// importable ones: none importable, or some older than StaleImportFileDays;
// empty when all is well.
std::string ImportFilesWarning(const std::vector<TDateTime>& importableFileDates, TDateTime today);
