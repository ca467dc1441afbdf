#pragma once

#include <cstdint>
#include <string>

// How readers join a key list: "<keyColumn> in ( select KeyValue from
// sy_temp_data where TempDataID = <id>)", the ID as an integer literal.
// The key column is program text, never input.
std::string KeyListCondition(const std::string& keyColumn, int32_t tempDataID);

// The rows of one key list: "TempDataID = <id>".
std::string KeyListRowsFilter(int32_t tempDataID);
