#pragma once

#include <string>
#include <vector>

// The names of the application's open windows, the active one first: a
// window's object name, or its class name when it has none. Menus, tooltips
// and hidden windows are left out.
std::vector<std::string> OpenFormNames();
