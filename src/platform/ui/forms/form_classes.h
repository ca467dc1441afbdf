#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <string>

// Forms that can be opened by their class name.
using TFormFactory = std::function<std::unique_ptr<QDialog>()>;

void RegisterFormClass(const std::string& className, TFormFactory factory);
void UnregisterFormClass(const std::string& className);
// A new form of the class, nullptr when no such class is registered.
std::unique_ptr<QDialog> CreateFormOfClass(const std::string& className);

// Registers a form class for the life of the object (a unit's start and end).
class TFormClassRegistration {
 public:
  TFormClassRegistration(std::string className, TFormFactory factory);
  ~TFormClassRegistration();
  TFormClassRegistration(const TFormClassRegistration&) = delete;
  TFormClassRegistration& operator=(const TFormClassRegistration&) = delete;

 private:
  std::string FClassName;
};
