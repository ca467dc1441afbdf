/*
 * Presents the general-ledger export options as a preference page and moves them between the
 * widgets and the shared system options object. LoadOptions() fills the widgets, ValidateUpdates()
 * checks the export folder, and StoreOptions() writes the values back. The address edit depends on
 * its check box throughout, so the order in which loading sets the two matters.
 */
#include "admin/screens/gl_export_prefs_panel.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "admin/rules/folder_option_rules.h"
#include "admin/screens/folder_option_field.h"
#include "admin/screens/import_export_prefs_panels.h"
#include "admin/screens/mask_edit_form.h"
#include "admin/screens/panel_helpers.h"
#include "ui/controls/combo_edit.h"
#include "ui/controls/key_value_combo.h"
#include "ui/widgets/forms/form_classes.h"
#include "ui/widgets/latin1_text.h"

namespace {

const TFormClassRegistration GLExportConfigRegistration =
    PanelRegistration<TQVGLExportConfigPanelform>("TQVGLExportConfigPanelform");

// One limit serves both the edit and the mask dialog, so a mask made there fits the edit.
constexpr int AccountFormatLength = 54;

}  // namespace

TQVGLExportConfigPanelform::TQVGLExportConfigPanelform() {
  setObjectName("TQVGLExportConfigPanelform");
  cbExportType = NewListCombo(this, "cbExportType");
  // A browsed folder gets a trailing separator; a typed one is kept as entered when the edit is
  // left.
  edtZipFileDir = new TFolderOptionField(this, "edtZipFileDir", "btnZipFileDialog", true, false);
  ckbEmail = NewCheckBox(this, "ckbEmail", "Email When Done");
  edtEmailAddr = new QLineEdit(this);
  edtEmailAddr->setObjectName("edtEmailAddr");
  edtEmailAddr->setMaxLength(50);
  edtAcctNbrFormat = new TQorComboEdit(this);
  edtAcctNbrFormat->setObjectName("edtAcctNbrFormat");
  edtAcctNbrFormat->SetShowButton(false);
  edtAcctNbrFormat->SetMaxLength(AccountFormatLength);
  btnEditMask = new QPushButton("...", this);
  btnEditMask->setObjectName("btnEditMask");
  btnEditMask->setMaximumWidth(30);

  auto* form = new QFormLayout;
  form->addRow("Default E&xport:", cbExportType);
  AddLabelledRow(form, "Export &Directory:", edtZipFileDir->Row, edtZipFileDir->Edit);
  form->addRow(ckbEmail);
  form->addRow("Email &Address:", edtEmailAddr);
  auto* format = new QHBoxLayout;
  format->addWidget(edtAcctNbrFormat);
  format->addWidget(btnEditMask);
  auto* formatLabel = new QLabel("Acct # &Format:", this);
  formatLabel->setBuddy(edtAcctNbrFormat);
  form->addRow(formatLabel, format);
  auto* layout = new QVBoxLayout(ScrolledPageContent(this));
  layout->addWidget(NewPanelCaption(this, "General Ledger Transactions Export"));
  layout->addLayout(form);
  layout->addStretch(1);

  ConnectEmailWhenDone(ckbEmail, edtEmailAddr);
  connect(edtAcctNbrFormat, &TQorComboEdit::OnExit, this,
          [this] { edtAcctNbrFormat->SetText(CompleteAccountFormat(edtAcctNbrFormat->Text())); });
  // The stored format is passed as a function rather than a value, so it can be read when it is
  // called instead of being fixed while the page is built.
  ConnectMaskEditButton(
      btnEditMask, edtAcctNbrFormat, [this] { return Options().GetGLExportAcctNbrFormat(); }, AccountFormatLength);
}

void TQVGLExportConfigPanelform::LoadOptions() {
  TSysOption& options = Options();
  edtAcctNbrFormat->SetText(options.GetGLExportAcctNbrFormat());
  edtZipFileDir->Load(options.GetGLExportZipFileDir());
  // The box is set before the address because unchecking it clears the address edit through the
  // toggled signal.
  ckbEmail->setChecked(options.GetGLExportEmailWhenDone());
  edtEmailAddr->setText(ToQString(options.GetGLExportEMAilAddress()));
  cbExportType->Clear();
  // The items must exist before SetKeyValue() can select one by its key, "1" or "2"; clearing
  // first keeps a repeated load from doubling them.
  cbExportType->AddItemValuePair("Springbrook Format", "1");
  cbExportType->AddItemValuePair("Mavrel Format", "2");
  cbExportType->SetKeyValue(options.GetGLExportType());
  // toggled fires just on a change. If the box was already unchecked and the option is off, no
  // signal comes, and this call is what disables the edit and clears the address loaded above.
  UpdateEmailWhenDone(ckbEmail, edtEmailAddr);
}

bool TQVGLExportConfigPanelform::ValidateUpdates() {
  return EnsureOptionFolders({edtZipFileDir});
}

void TQVGLExportConfigPanelform::StoreOptions() {
  TSysOption& options = Options();
  options.SetGLExportType(ChosenKey(cbExportType));
  options.SetGLExportZipFileDir(edtZipFileDir->Text());
  options.SetGLExportEmailWhenDone(ckbEmail->isChecked());
  // With the box unchecked the edit is empty, so storing also erases the saved address.
  options.SetGLExportEMailAddress(ToLatin1(edtEmailAddr->text()));
  options.SetGLExportAcctNbrFormat(edtAcctNbrFormat->Text());
}
