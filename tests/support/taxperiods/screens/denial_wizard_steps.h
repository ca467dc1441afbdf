#pragma once

class TVNSManagePANewDenialForm;

// The general page of a new denial as a clerk fills it by keys and clicks:
// the parcel number typed and left by Tab (the rest opens, the focus goes to
// the denial date), the denial date typed (MM/DD/YYYY), Tab, who denied it
// by its first letter (C, S or T), Tab, and a click on the reason "not a
// principal residence".
void FillGeneralPage(TVNSManagePANewDenialForm& form, const char* parcel, const char* denialDate, const char* deniedBy);

// The example's denial: parcel 55-000-1 typed as 550001, denial date
// 06/10/2022, denied by the township, not a principal residence.
void FillExampleGeneralPage(TVNSManagePANewDenialForm& form);
