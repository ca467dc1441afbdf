#pragma once

#include <string>
#include <vector>

// The units and villages of a tax period that have a control row of their
// own, as the tax-roll settings dialog lists them: the unit's code (a
// village's code for a village), three blanks, the code and blanks cut to 6
// characters, the name, the whole cut to 36; sorted. Empty without an open
// database or a period.
std::vector<std::string> TaxRollUnitEntries(const std::string& taxPeriod);

// The code of an entry: the text before its first three blanks, trimmed.
std::string TaxRollUnitEntryCode(const std::string& entry);
