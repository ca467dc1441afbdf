#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TVNSTabbedFilterForm;

// The program's report filter dialogs by class name, each made as a report
// request opens it with the options' defaults, ready to be shown.
using TFilterDialogFactory = std::function<std::unique_ptr<TVNSTabbedFilterForm>()>;

void RegisterFilterDialogClass(const std::string& className, TFilterDialogFactory factory);
// The registered names in alphabetical order.
std::vector<std::string> FilterDialogClassNames();
// A new dialog of the class; nullptr when none is registered.
std::unique_ptr<TVNSTabbedFilterForm> CreateFilterDialog(const std::string& className);
