#pragma once

#include <functional>
#include <string>

#include "ui/widgets/forms/secondary_form.h"

class QLineEdit;
class QPushButton;
class TQORMaskEdit;
class TQorComboEdit;

// Edits an edit mask with a test field that takes the mask as it changes.
class TQORMaskEditForm : public TQorSecondaryForm {
 public:
  explicit TQORMaskEditForm(QWidget* parent = nullptr);

  // The mask part into the input mask (at most maxLength characters) and
  // the test field, the blank character into its field.
  void SetMask(const std::string& format, int maxLength);
  // The input mask cut before its first ";", trimmed, then ";1;" and the
  // blank character; the test field takes it and is emptied.
  void RefreshMask();

  TQorComboEdit* edtInputMask;
  QLineEdit* edtCharforBlanks;
  TQORMaskEdit* edtTestInput;
  QPushButton* OkButton;
  QPushButton* CancelButton;
};

// Shows the dialog on mask (the default when mask is blank); on OK the mask
// is replaced by the dialog's and the answer is true.
bool ShowMaskEditForm(std::string& mask, const std::string& defaultMask, int maxLength);

// "..." beside a format edit: the dialog on the edit's format (the stored one
// when blank); on OK the edit takes the dialog's.
void ConnectMaskEditButton(QPushButton* button, TQorComboEdit* edit, std::function<std::string()> storedFormat,
                           int maxLength);
