/*
 * Lets the user compose an edit mask and try it out in a test field. SetMask splits a stored
 * format into its mask and blank character, and RefreshMask joins the two fields again and hands
 * the result to the test field. ShowMaskEditForm calls them in that order, so pressing OK without
 * a change still returns a complete format.
 */
#include "admin/screens/mask_edit_form.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "admin/rules/edit_mask_format_rules.h"
#include "framework/screens/small_dialogs.h"
#include "ui/controls/combo_edit.h"
#include "ui/controls/mask_edit.h"
#include "ui/widgets/latin1_text.h"

TQORMaskEditForm::TQORMaskEditForm(QWidget* parent) : TQorSecondaryForm(parent) {
  setObjectName("TQORMaskEditForm");
  setWindowTitle(QString());
  edtInputMask = new TQorComboEdit(this);
  edtInputMask->setObjectName("edtInputMask");
  edtInputMask->SetShowButton(false);
  edtInputMask->setMinimumWidth(260);
  edtCharforBlanks = new QLineEdit(this);
  edtCharforBlanks->setObjectName("edtCharforBlanks");
  edtCharforBlanks->setMaxLength(1);
  edtCharforBlanks->setMaximumWidth(30);
  edtTestInput = new TQORMaskEdit(this);
  edtTestInput->setObjectName("edtTestInput");
  QHBoxLayout* buttons = NewOKCancelRow(*this, OkButton, CancelButton, "OkButton", "CancelButton");

  auto* form = new QFormLayout;
  form->addRow("&Input Mask:", edtInputMask);
  form->addRow("Character for &Blanks:", edtCharforBlanks);
  form->addRow("&Test Input", edtTestInput);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // The mask is rebuilt on leaving its field, not on each key, because RefreshMask rewrites the
  // text being typed.
  connect(edtInputMask, &TQorComboEdit::OnExit, this, [this] { RefreshMask(); });
  connect(edtCharforBlanks, &QLineEdit::textChanged, this, [this] { RefreshMask(); });
}

void TQORMaskEditForm::SetMask(const std::string& format, int maxLength) {
  const TMaskFormatParts parts = SplitMaskFormat(format);
  const std::string mask = parts.Mask.substr(0, static_cast<std::size_t>(maxLength));
  edtInputMask->SetMaxLength(maxLength);
  edtInputMask->SetText(mask);
  edtTestInput->SetEditMask(mask);
  // Without the blocker, setText would fire textChanged and run RefreshMask in the middle of
  // loading.
  const QSignalBlocker quiet(edtCharforBlanks);
  edtCharforBlanks->setText(ToQString(std::string(1, parts.Blank)));
}

// With mask "000" and blank "_" the field becomes "000;1;_"; a second run cuts at the first ";"
// and gives the same again. An empty blank field counts as a space.
void TQORMaskEditForm::RefreshMask() {
  const std::string blank = ToLatin1(edtCharforBlanks->text());
  const std::string format = MaskFormatWithBlank(edtInputMask->Text(), blank.empty() ? ' ' : blank[0]);
  edtInputMask->SetText(format);
  edtTestInput->SetEditMask(format);
  edtTestInput->clear();
}

bool ShowMaskEditForm(std::string& mask, const std::string& defaultMask, int maxLength) {
  // An empty mask counts as blank too. The default is stored before the dialog opens, so mask may
  // hold it even when the answer is false.
  if (mask.find_first_not_of(' ') == std::string::npos) mask = defaultMask;
  TQORMaskEditForm form;
  form.SetMask(mask, maxLength);
  form.RefreshMask();
  if (form.exec() != QDialog::Accepted) return false;
  mask = form.edtInputMask->Text();
  return true;
}

void ConnectMaskEditButton(QPushButton* button, TQorComboEdit* edit, std::function<std::string()> storedFormat,
                           int maxLength) {
  // The stored format is asked for at each click, so it is current. As the context object, edit
  // ends the connection when it is destroyed.
  QObject::connect(button, &QPushButton::clicked, edit, [edit, storedFormat = std::move(storedFormat), maxLength] {
    std::string mask = edit->Text();
    if (ShowMaskEditForm(mask, storedFormat(), maxLength)) edit->SetText(mask);
  });
}
