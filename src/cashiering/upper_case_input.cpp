/*
 * Installs a validator that rewrites the edit's whole text in capitals and accepts whatever
 * results.
 */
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
  // The edit is also the validator's parent and so deletes it; setValidator alone takes no
  // ownership.
  edit->setValidator(new TUpperCaseValidator(edit));
}

QLineEdit* NewUpperCaseEdit(QWidget* parent, const char* name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  MakeUpperCaseInput(edit);
  return edit;
}
