#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Forms that can be opened by their class name, found without regard to case.
using TFormFactory = std::function<std::unique_ptr<QDialog>()>;
// Whether the current user may open forms of the class (the class's Permits).
using TFormPermits = bool (*)();

// A class without permits may always be opened.
void RegisterFormClass(const std::string& className, TFormFactory factory, TFormPermits permits = nullptr);
void UnregisterFormClass(const std::string& className);
// A new form of the class, nullptr when no such class is registered.
std::unique_ptr<QDialog> CreateFormOfClass(const std::string& className);
bool FormClassRegistered(const std::string& className);
// What is registered under the name: an empty factory when nothing is.
struct TFormClassEntry {
  TFormFactory Factory;
  TFormPermits Permits = nullptr;
};
TFormClassEntry RegisteredFormClass(const std::string& className);
// The names of the registered classes, in alphabetical order.
std::vector<std::string> FormClassNames();
// The class's answer, asked before a form of it is made; false for a class
// that is not registered.
bool FormClassPermits(const std::string& className);

// Registers a form class for the life of the object (a unit's start and end).
class TFormClassRegistration {
 public:
  TFormClassRegistration(std::string className, TFormFactory factory, TFormPermits permits = nullptr);
  ~TFormClassRegistration();
  TFormClassRegistration(const TFormClassRegistration&) = delete;
  TFormClassRegistration& operator=(const TFormClassRegistration&) = delete;

 private:
  std::string FClassName;
};
