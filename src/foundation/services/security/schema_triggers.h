#pragma once

#include <set>
#include <string>

// The names of the triggers the schema's scripts make, in upper case: any
// other trigger of a tax database was planted.
const std::set<std::string>& SchemaTriggerNames();
