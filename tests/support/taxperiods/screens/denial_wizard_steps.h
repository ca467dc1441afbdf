#pragma once

class TVNSManagePANewDenialForm;

// The general page of a new denial as a clerk fills it: the parcel number
// (the focus leaves it so the rest opens), the denial date as typed
// (MM/DD/YYYY), who denied it (C, S or T) and the reason "not a principal
// residence".
void FillGeneralPage(TVNSManagePANewDenialForm& form, const char* parcel, const char* denialDate, const char* deniedBy);

// The example's denial: parcel 55-000-1, denial date 06/10/2022, denied by
// the township, not a principal residence.
void FillExampleGeneralPage(TVNSManagePANewDenialForm& form);
