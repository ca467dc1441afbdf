/*
 * Asks for a group's code and name, either for a new group or to rename an existing one.
 * ShowGroupChangeForm() fills the dialog, runs it and copies the result to the caller's strings on
 * OK. The code is checked in done(), so a refused code keeps the dialog open for correction.
 */
#include "admin/screens/ibx_auth_group_form.h"

#include <QFormLayout>
#include <QLineEdit>

#include "admin/rules/group_code_rules.h"
#include "ui/controls/upper_case_input.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "ground/values/text_basics.h"
#include "ui/widgets/latin1_text.h"

TQorIbxAuthGroupForm::TQorIbxAuthGroupForm(bool addMode, std::string programCode,
                                           std::vector<std::string> existingCodes, QWidget* parent)
    : TQorCustomDialogForm(parent),
      FAddMode(addMode),
      FProgramCode(std::move(programCode)),
      FExistingCodes(std::move(existingCodes)) {
  setObjectName("TQorIbxAuthGroupForm");
  setWindowTitle(addMode ? "Group Configuration (Add Group)" : "Group Configuration (Modify Group)");
  SectionLabel->setText("Change Group Information");
  auto* layout = new QFormLayout(pnlClient);
  GroupCodeEdit = NewUpperCaseEdit(pnlClient, "GroupCodeEdit");
  GroupCodeEdit->setMaxLength(30);
  GroupCodeEdit->setMinimumWidth(200);
  GroupNameEdit = new QLineEdit(pnlClient);
  GroupNameEdit->setObjectName("GroupNameEdit");
  GroupNameEdit->setMaxLength(30);
  layout->addRow("Group Code:", GroupCodeEdit);
  layout->addRow("Group Name:", GroupNameEdit);
  // An existing group's code is shown but locked, leaving the name as the one thing to change.
  if (!addMode) {
    GroupCodeEdit->setReadOnly(true);
    GroupCodeEdit->setEnabled(false);
  }
  FormCreate();
}

void TQorIbxAuthGroupForm::done(int result) {
  // Cancelling also arrives here and skips the check, so a bad code never prevents leaving the
  // dialog.
  if (result == QDialog::Accepted) {
    const std::string refusal =
        GroupCodeRefusal(ToLatin1(GroupCodeEdit->text()), FProgramCode, FAddMode, FExistingCodes);
    if (!refusal.empty()) {
      MsgDlg(refusal, mtInformation, TMsgDlgButtons{mbOK}, 0);
      GroupCodeEdit->setFocus();
      // Returning without the base call leaves exec() running, with the entered text intact and
      // the focus on the code.
      return;
    }
  }
  TQorCustomDialogForm::done(result);
}

bool ShowGroupChangeForm(bool addMode, std::string& groupCode, std::string& groupName,
                         const std::string& programCode, const std::vector<std::string>& existingCodes) {
  TQorIbxAuthGroupForm form(addMode, programCode, existingCodes);
  if (!addMode) {
    form.GroupCodeEdit->setText(ToQString(groupCode));
    form.GroupNameEdit->setText(ToQString(groupName));
  }
  (addMode ? form.GroupCodeEdit : form.GroupNameEdit)->setFocus();
  // On cancel the caller's code and name stay untouched.
  if (form.exec() != QDialog::Accepted) return false;
  groupCode = ToLatin1(form.GroupCodeEdit->text());
  const std::string name = ToLatin1(form.GroupNameEdit->text());
  // A name that is blank or just spaces falls back to the code: code "AUDIT" with no name gives
  // the name "AUDIT". Otherwise the name is kept as typed, including outer spaces.
  groupName = Trim(name).empty() ? groupCode : name;
  return true;
}
