/*
 * Keeps the row for the rules classes and passes on questions of inner objects.
 */
#include "taxrules/rules/base/qv_business_rules.h"

#include "foundation/services/model/custom_model.h"

TQVBusinessRules::TQVBusinessRules(TCustomModel* model) : TQORBusinessRules(model), Model(model) {}

void TQVBusinessRules::ForwardQuestion(void* sender, const std::string& question, int& answer,
                                       TMsgDlgButtons buttons) {
  // Reset first, so a handler that sets nothing leaves 0 and not the caller's old value.
  answer = 0;
  if (OnForwardedQuestion) OnForwardedQuestion(sender, question, answer, buttons);
}
