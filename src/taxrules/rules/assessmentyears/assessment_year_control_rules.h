#pragma once

#include <functional>
#include <string>

#include "ground/values/string_list.h"
#include "taxrules/rules/base/qv_business_rules.h"

// The thin rules of an assessment-year control row.
class TAssessmentyearcontrolBusinessRules : public TQVBusinessRules {
 public:
  // Rules object, question, answer, buttons.
  using TQuestionHandler = std::function<void(TAssessmentyearcontrolBusinessRules& sender,
                                              const std::string& question, int& answer, TMsgDlgButtons buttons)>;

  using TQVBusinessRules::TQVBusinessRules;

  // The handler's answer; 0 without a handler.
  int DoAskQuestion(const std::string& question, TMsgDlgButtons buttons) override;
  // The inherited validation, then the message list emptied.
  void Validate() override;

  // 1 March of the year given as text (of this year when it is no number),
  // as MM/dd/yyyy.
  static std::string NewOfficialDateIs(const std::string& yearText);

  TStringList Messages;
  TQuestionHandler OnQuestion;
};
