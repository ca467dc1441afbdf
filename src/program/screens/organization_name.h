#pragma once

#include <string>

// Writes the organisation's name as system option SYS.DEFAULT_COUNTY_NAME
// ("Default County Name") in one procedure bracket of the program's storage.
// A failed write cancels the bracket and shows the error; answers whether
// the name was saved.
bool SaveOrganizationName(const std::string& name);
