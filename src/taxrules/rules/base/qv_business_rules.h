#pragma once

#include <functional>
#include <stdexcept>
#include <string>

#include "framework/rules/business_rules.h"

class TCustomModel;

// The base of the tax program's rules classes over one row. The row is not
// owned; it may be absent for classes that make their own row later.
class TQVBusinessRules : public TQORBusinessRules {
 public:
  // Sender, question, answer (a dialog result: 6 yes, 7 no, 1 OK, 2 cancel), buttons.
  using TForwardedQuestionEvent =
      std::function<void(void* sender, const std::string& question, int& answer, TMsgDlgButtons buttons)>;

  explicit TQVBusinessRules(TCustomModel* model);

  void Validate() override {}
  void Save() override {}
  void Delete() override {}

  // Answers 0, or what the outer handler answers when one is set. Shaped as
  // a question event so that an inner object's questions can be passed on.
  void ForwardQuestion(void* sender, const std::string& question, int& answer, TMsgDlgButtons buttons);

  TCustomModel* Model = nullptr;
  TForwardedQuestionEvent OnForwardedQuestion;
};

// A failed operation of a rules object, naming the object that failed; the
// detail keeps the text of the error that caused it.
class EBusinessRulesException : public std::runtime_error {
 public:
  EBusinessRulesException(const std::string& message, const void* failedObject, std::string detail = {})
      : std::runtime_error(message), FailedObject(failedObject), Detail(std::move(detail)) {}

  const void* FailedObject;
  std::string Detail;
};
