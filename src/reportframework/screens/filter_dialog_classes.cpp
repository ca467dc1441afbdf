/*
 * Keeps a map from class name to factory, filled by registration and read when a dialog is wanted
 * by name. The map sorts its names, which gives the listing its order.
 */
#include "reportframework/screens/filter_dialog_classes.h"

#include <map>

#include "reportframework/screens/tabbed_filter_form.h"

namespace {

std::map<std::string, TFilterDialogFactory>& Classes() {
  // Built on first use, so registrations may run during static initialisation in whatever order.
  static std::map<std::string, TFilterDialogFactory> classes;
  return classes;
}

}  // namespace

void RegisterFilterDialogClass(const std::string& className, TFilterDialogFactory factory) {
  // Registering a name again replaces its earlier factory.
  Classes()[className] = std::move(factory);
}

std::vector<std::string> FilterDialogClassNames() {
  std::vector<std::string> names;
  for (const auto& [name, factory] : Classes()) names.push_back(name);
  return names;
}

std::unique_ptr<TVNSTabbedFilterForm> CreateFilterDialog(const std::string& className) {
  const auto found = Classes().find(className);
  return found == Classes().end() ? nullptr : found->second();
}
