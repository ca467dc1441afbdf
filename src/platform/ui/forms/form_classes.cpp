/*
 * Keeps a process-wide map from class name to form factory and optional permit check, from which
 * dialogs are made by name. A TFormClassRegistration object adds its entry when constructed and
 * erases it when destroyed.
 */
#include "platform/ui/forms/form_classes.h"

#include <map>

namespace {

struct TFormClass {
  TFormFactory Factory;
  TFormPermits Permits = nullptr;
};

std::map<std::string, TFormClass>& FormClasses() {
  // Made on first use, so registration objects with static lifetime can rely on it whatever the
  // order of initialisation.
  static std::map<std::string, TFormClass> classes;
  return classes;
}

}  // namespace

void RegisterFormClass(const std::string& className, TFormFactory factory, TFormPermits permits) {
  // A second registration under the same name replaces the first.
  FormClasses()[className] = {std::move(factory), permits};
}

void UnregisterFormClass(const std::string& className) {
  FormClasses().erase(className);
}

std::unique_ptr<QDialog> CreateFormOfClass(const std::string& className) {
  const auto found = FormClasses().find(className);
  return found == FormClasses().end() ? nullptr : found->second.Factory();
}

bool FormClassRegistered(const std::string& className) {
  return FormClasses().count(className) > 0;
}

TFormClassEntry RegisteredFormClass(const std::string& className) {
  const auto found = FormClasses().find(className);
  if (found == FormClasses().end()) return {};
  return {found->second.Factory, found->second.Permits};
}

std::vector<std::string> FormClassNames() {
  std::vector<std::string> names;
  // The map keeps its keys ordered, so the names come out sorted.
  for (const auto& [name, formClass] : FormClasses()) names.push_back(name);
  return names;
}

bool FormClassPermits(const std::string& className) {
  const auto found = FormClasses().find(className);
  if (found == FormClasses().end()) return false;
  // A class without a check is permitted; an unknown one is not.
  return found->second.Permits == nullptr || found->second.Permits();
}

TFormClassRegistration::TFormClassRegistration(std::string className, TFormFactory factory, TFormPermits permits)
    : FClassName(std::move(className)) {
  RegisterFormClass(FClassName, std::move(factory), permits);
}

TFormClassRegistration::~TFormClassRegistration() {
  UnregisterFormClass(FClassName);
}
