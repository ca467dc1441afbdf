#include "platform/ui/forms/form_classes.h"

#include <map>

namespace {

std::map<std::string, TFormFactory>& FormClasses() {
  static std::map<std::string, TFormFactory> classes;
  return classes;
}

}  // namespace

void RegisterFormClass(const std::string& className, TFormFactory factory) {
  FormClasses()[className] = std::move(factory);
}

void UnregisterFormClass(const std::string& className) {
  FormClasses().erase(className);
}

std::unique_ptr<QDialog> CreateFormOfClass(const std::string& className) {
  const auto found = FormClasses().find(className);
  return found == FormClasses().end() ? nullptr : found->second();
}

TFormClassRegistration::TFormClassRegistration(std::string className, TFormFactory factory)
    : FClassName(std::move(className)) {
  RegisterFormClass(FClassName, std::move(factory));
}

TFormClassRegistration::~TFormClassRegistration() {
  UnregisterFormClass(FClassName);
}
