/*
 * Builds the SQL conditions that pick out one key list's stored keys by its ID, written in
 * decimal.
 */
#include "reportframework/rules/key_list_sql.h"

std::string KeyListCondition(const std::string& keyColumn, int32_t tempDataID) {
  return keyColumn + " in ( select KeyValue from sy_temp_data where TempDataID = " + std::to_string(tempDataID) + ")";
}

std::string KeyListRowsFilter(int32_t tempDataID) { return "TempDataID = " + std::to_string(tempDataID); }
