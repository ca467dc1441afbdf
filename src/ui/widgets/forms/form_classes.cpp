/*
 * Keeps one map for the whole program from a form class's name to its factory and permits.
 * TFormClassRegistration objects add and remove entries, and the lookups by name go through Find,
 * so they agree on what a name matches. Making a form does not ask its permits; the caller asks
 * FormClassPermits first.
 */
#include "ui/widgets/forms/form_classes.h"

#include <cctype>
#include <map>

namespace {

struct TFormClass {
  TFormFactory Factory;
  TFormPermits Permits = nullptr;
};

// The map is made on first use, so a static registration object in another file can add to it
// whatever the order of start-up. It is then also complete before that object is, and so outlives
// it.
std::map<std::string, TFormClass>& FormClasses() {
  static std::map<std::string, TFormClass> classes;
  return classes;
}

bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // The casts matter: tolower is undefined for a negative char, which a letter beyond ASCII can
    // be.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// The class registered under the name, found without regard to case as the
// menus spell some names differently; end() when there is none.
std::map<std::string, TFormClass>::iterator Find(const std::string& className) {
  auto& classes = FormClasses();
  // The exact spelling goes first, so two names that differ only in case each find their own
  // entry; the scan takes the first match in map order.
  auto found = classes.find(className);
  if (found != classes.end()) return found;
  for (auto it = classes.begin(); it != classes.end(); ++it) {
    if (SameName(it->first, className)) return it;
  }
  return classes.end();
}

}  // namespace

void RegisterFormClass(const std::string& className, TFormFactory factory, TFormPermits permits) {
  // The same spelling registered again replaces the earlier entry.
  FormClasses()[className] = {std::move(factory), permits};
}

void UnregisterFormClass(const std::string& className) {
  const auto found = Find(className);
  if (found != FormClasses().end()) FormClasses().erase(found);
}

std::unique_ptr<QDialog> CreateFormOfClass(const std::string& className) {
  const auto found = Find(className);
  return found == FormClasses().end() ? nullptr : found->second.Factory();
}

bool FormClassRegistered(const std::string& className) {
  return Find(className) != FormClasses().end();
}

TFormClassEntry RegisteredFormClass(const std::string& className) {
  const auto found = Find(className);
  if (found == FormClasses().end()) return {};
  return {found->second.Factory, found->second.Permits};
}

std::vector<std::string> FormClassNames() {
  std::vector<std::string> names;
  for (const auto& [name, formClass] : FormClasses()) names.push_back(name);
  return names;
}

bool FormClassPermits(const std::string& className) {
  const auto found = Find(className);
  if (found == FormClasses().end()) return false;
  return found->second.Permits == nullptr || found->second.Permits();
}

TFormClassRegistration::TFormClassRegistration(std::string className, TFormFactory factory, TFormPermits permits)
    : FClassName(std::move(className)) {
  // Uses the member because className has already been moved from.
  RegisterFormClass(FClassName, std::move(factory), permits);
}

TFormClassRegistration::~TFormClassRegistration() {
  UnregisterFormClass(FClassName);
}
