#pragma once

// The "User Names and Permissions Report" of the open database: its filter,
// then the preview.
void PrintUserRightsReport();
