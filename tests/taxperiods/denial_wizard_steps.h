#pragma once

class TVNSManagePANewDenialForm;

// The general page of the example's denial as a clerk fills it: parcel
// 55-000-1 (the focus leaves it so the rest opens), denial date 06/10/2022,
// denied by the township, not a principal residence.
void FillExampleGeneralPage(TVNSManagePANewDenialForm& form);
