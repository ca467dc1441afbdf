#pragma once

#include <memory>

namespace report {
class ReportModel;
}

// The built-in layout of the user rights report.
std::unique_ptr<report::ReportModel> UserRightsReportLayout();

// The "User Names and Permissions Report" of the open database: its filter,
// then the preview, whose Search Data shows the filter again.
void PrintUserRightsReport();
