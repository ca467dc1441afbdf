/*
 * Puts a validator on a line edit that rewrites its text in capitals instead of refusing it.
 */
#include "ui/controls/upper_case_input.h"

#include <QLineEdit>
#include <QValidator>

#include "ui/widgets/latin1_text.h"

namespace {

class TUpperCaseValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& /*pos*/) const override {
    // The line edit takes over the changed text because input is passed by reference.
    input = UpperCaseText(input);
    return Acceptable;
  }
};

}  // namespace

void MakeUpperCaseInput(QLineEdit* edit) {
  // setValidator takes no ownership, so the edit is made the parent and deletes it.
  edit->setValidator(new TUpperCaseValidator(edit));
}

QLineEdit* NewUpperCaseEdit(QWidget* parent, const char* name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  MakeUpperCaseInput(edit);
  return edit;
}
