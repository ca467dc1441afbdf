#pragma once

#include <string>
#include <vector>

#include "platform/spreadsheet/spreadsheet.h"

// The two file formats behind ReadActiveSheet.
namespace spreadsheet_detail {

std::vector<TSheetCell> ReadXlsx(const std::string& path);
std::vector<TSheetCell> ReadXls(const std::string& path);

}  // namespace spreadsheet_detail
