/*
 * Pairs a folder edit with a browse button for option pages, and keeps an e-mail address edit in
 * step with its check box. Load() supplies both the text shown and the folder that comes back when
 * the edit is left blank.
 */
#include "admin/screens/folder_option_field.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "admin/rules/folder_option_rules.h"
#include "ui/controls/combo_edit.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "ground/values/text_basics.h"
#include "taxrules/rules/sysoptions/sys_option_kinds.h"

TFolderOptionField::TFolderOptionField(QWidget* parent, const char* editName, const char* buttonName,
                                       bool separatorOnBrowse, bool separatorOnExit)
    : QObject(parent) {
  Edit = new TQorComboEdit(parent);
  Edit->setObjectName(editName);
  Edit->SetShowButton(false);
  Edit->SetMaxLength(255);
  Edit->setMinimumWidth(200);
  Button = new QPushButton("...", parent);
  Button->setObjectName(buttonName);
  Button->setMaximumWidth(30);
  // The row has no parent yet; the caller has to put it into a layout.
  Row = new QHBoxLayout;
  Row->addWidget(Edit);
  Row->addWidget(Button);
  connect(Button, &QPushButton::clicked, this, [this, separatorOnBrowse] {
    // An empty result leaves the edit as it was.
    const std::string folder = BrowseForFolder("", Edit->Text(), true);
    if (!folder.empty()) Edit->SetText(separatorOnBrowse ? WithFolderSeparator(folder) : folder);
  });
  connect(Edit, &TQorComboEdit::OnExit, this, [this, separatorOnExit] {
    // Spaces alone count as blank. The folder put back is the one from the last Load(), not one
    // browsed or typed since, and it then passes through the separator step below like typed text.
    if (Trim(Edit->Text()).empty()) {
      MsgDlg(BlankFolderRefusal, mtInformation, TMsgDlgButtons{mbOK}, 0);
      Edit->SetText(FRemembered);
    }
    if (separatorOnExit && !Edit->Text().empty()) Edit->SetText(WithFolderSeparator(Edit->Text()));
  });
}

void TFolderOptionField::Load(const std::string& folder) {
  Edit->SetText(folder);
  FRemembered = folder;
}

std::string TFolderOptionField::Text() const {
  return Edit->Text();
}

void UpdateEmailWhenDone(QCheckBox* emailWhenDone, QLineEdit* address) {
  address->setEnabled(emailWhenDone->isChecked());
  // The address is really erased: checking the box again enables an empty edit.
  if (!emailWhenDone->isChecked()) address->clear();
}

void ConnectEmailWhenDone(QCheckBox* emailWhenDone, QLineEdit* address) {
  QObject::connect(emailWhenDone, &QCheckBox::toggled, address,
                   [emailWhenDone, address] { UpdateEmailWhenDone(emailWhenDone, address); });
}
