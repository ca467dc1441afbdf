#pragma once

#include <string>

// Puts the C library under a German locale, which writes a decimal comma, for
// the object's life, and restores the previous locale after. A machine without
// one installed gets it compiled from the C library's locale sources into a
// private folder, so that the tests that need it never skip. Active() answers
// whether the comma locale is in force; Problem() says why not.
class TCommaDecimalLocale {
 public:
  TCommaDecimalLocale();
  ~TCommaDecimalLocale();
  TCommaDecimalLocale(const TCommaDecimalLocale&) = delete;
  TCommaDecimalLocale& operator=(const TCommaDecimalLocale&) = delete;

  bool Active() const { return FProblem.empty(); }
  const std::string& Problem() const { return FProblem; }

 private:
  std::string FSaved;
  std::string FProblem;
};
