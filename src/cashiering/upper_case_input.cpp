#include "cashiering/upper_case_input.h"

#include <QLineEdit>
#include <QValidator>

namespace {

class TUpperCaseValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& /*pos*/) const override {
    input = input.toUpper();
    return Acceptable;
  }
};

}  // namespace

void MakeUpperCaseInput(QLineEdit* edit) {
  edit->setValidator(new TUpperCaseValidator(edit));
}
