/*
 * Builds three small modal dialogs about the folder of a settlement archive: one asks what to do
 * when the folder is missing, one takes another folder, and one shows where the finished files
 * are. Callers go through the Show functions, which build a form on the stack, run it and take the
 * answer from it before it is destroyed. The first two forms do their checks in done(), where
 * accept() and reject() both end, so a bad answer can be refused by returning without calling the
 * base.
 */
#include "importexport/screens/settlement_folder_forms.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/files/file_names.h"
#include "foundation/services/files/shell_open.h"
#include "foundation/services/security/permits.h"
#include "framework/screens/small_dialogs.h"
#include "ground/values/text_basics.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"
#include "ui/widgets/latin1_text.h"

namespace {

QPushButton* NewButton(QWidget* parent, const char* name, const char* caption) {
  auto* button = new QPushButton(QString::fromLatin1(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

QHBoxLayout* ButtonRow(std::initializer_list<QPushButton*> buttons) {
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  for (QPushButton* button : buttons) row->addWidget(button);
  return row;
}

// "D:/out" becomes "D:/out/" and "D:/out/" stays as it is. An empty name stays empty, since a lone
// '/' would name the root folder.
std::string WithSeparator(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace

TQVFolderNotFoundForm::TQVFolderNotFoundForm(const std::string& folder, QWidget* parent) : TVNSSecondaryForm(parent) {
  FormCreate();
  setObjectName(QStringLiteral("QVFolderNotFoundForm"));
  setWindowTitle(QStringLiteral("Folder Not Found"));
  lblFolder = new QLabel(ToQString(folder + " folder does not exist."), this);
  lblFolder->setObjectName(QStringLiteral("lblFolder"));
  btnCreateIt = NewButton(this, "btnCreateIt", "Create It");
  btnChangeIt = NewButton(this, "btnChangeIt", "Change It");
  btnCancel = NewButton(this, "btnCancel", "Cancel");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblFolder);
  layout->addWidget(new QLabel(QStringLiteral("Would you like to create it, change it or cancel?"), this));
  layout->addLayout(ButtonRow({btnCreateIt, btnChangeIt, btnCancel}));
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // FChoice has to be set before accept(), because accept() leads straight into done(), which
  // reads it.
  const auto choose = [this](TFolderNotFoundChoice choice) {
    FChoice = choice;
    accept();
  };
  connect(btnCreateIt, &QPushButton::clicked, this, [choose] { choose(TFolderNotFoundChoice::CreateIt); });
  connect(btnChangeIt, &QPushButton::clicked, this, [choose] { choose(TFolderNotFoundChoice::ChangeIt); });
  connect(btnCancel, &QPushButton::clicked, this, [this] {
    FChoice = TFolderNotFoundChoice::Cancel;
    reject();
  });
}

// An accept with FChoice still at Cancel came from neither button, so it is refused and the form
// stays open.
void TQVFolderNotFoundForm::done(int result) {
  if (result == QDialog::Accepted && FChoice == TFolderNotFoundChoice::Cancel) {
    MsgDlg("You must close the form from either the Create It or Change It buttons.", mtWarning, TMsgDlgButtons{mbOK},
           0);
    return;
  }
  if (result != QDialog::Accepted) FChoice = TFolderNotFoundChoice::Cancel;
  TVNSSecondaryForm::done(result);
}

TQVChangeFolderForm::TQVChangeFolderForm(const std::string& folder, QWidget* parent) : TVNSSecondaryForm(parent) {
  FormCreate();
  setObjectName(QStringLiteral("QVChangeFolderForm"));
  setWindowTitle(QStringLiteral("Change Folder Location"));
  edtDirectory = new QLineEdit(ToQString(folder), this);
  edtDirectory->setObjectName(QStringLiteral("edtDirectory"));
  edtDirectory->setMaxLength(50);
  edtDirectory->setMinimumWidth(320);
  btnBrowse = NewButton(this, "btnBrowse", "...");
  btnBrowse->setFixedWidth(32);
  chkUpdatePreferences = new QCheckBox(QStringLiteral("Update Preferences"), this);
  chkUpdatePreferences->setObjectName(QStringLiteral("chkUpdatePreferences"));
  // Without the permit the box is cleared as well as disabled: done() looks only at isChecked(),
  // so a box left ticked would still store the folder.
  const bool mayUpdate = Permits_Setup();
  chkUpdatePreferences->setChecked(mayUpdate);
  chkUpdatePreferences->setEnabled(mayUpdate);
  QHBoxLayout* buttons = NewOKCancelRow(*this, btnOK, btnCancel);
  auto* layout = new QVBoxLayout(this);
  auto* directory = new QHBoxLayout;
  directory->addWidget(new QLabel(QStringLiteral("Directory:"), this));
  directory->addWidget(edtDirectory, 1);
  directory->addWidget(btnBrowse);
  layout->addLayout(directory);
  layout->addWidget(chkUpdatePreferences);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  connect(btnBrowse, &QPushButton::clicked, this, [this] {
    const std::string chosen = BrowseForFolder("Change Folder Location", ToLatin1(edtDirectory->text()), true);
    // An empty result leaves the typed folder as it was.
    if (!chosen.empty()) edtDirectory->setText(ToQString(WithSeparator(chosen)));
  });
}

// Trims before adding the separator, so " D:/out " gives "D:/out/". Blank text gives an empty
// string, which done() refuses on OK.
std::string TQVChangeFolderForm::Folder() const {
  return WithSeparator(Trim(ToLatin1(edtDirectory->text())));
}

// Cancel skips both the check and the saving. On OK a blank folder keeps the form open and puts
// the focus back in the box.
void TQVChangeFolderForm::done(int result) {
  if (result == QDialog::Accepted) {
    if (Trim(ToLatin1(edtDirectory->text())).empty()) {
      MsgDlg("You must enter a directory name to continue.", mtWarning, TMsgDlgButtons{mbOK}, 0);
      edtDirectory->setFocus();
      return;
    }
    if (chkUpdatePreferences->isChecked()) {
      // Runs inside the export's procedure work and is applied with it.
      TCachedSysOption options;
      options.OwnTransaction = false;
      // Stores Folder() and not the raw text, so the preference has the same form as the folder
      // handed to the caller.
      options.SetSettlementZipFileDir(Folder());
    }
  }
  TVNSSecondaryForm::done(result);
}

TQVCreateSettlementDoneForm::TQVCreateSettlementDoneForm(const std::string& path, QWidget* parent)
    : TVNSSecondaryForm(parent) {
  FormCreate();
  setObjectName(QStringLiteral("QVCreateSettlementDoneForm"));
  setWindowTitle(QStringLiteral("Create Settlement Files - Finished"));
  edtPath = new QLineEdit(ToQString(path), this);
  edtPath->setObjectName(QStringLiteral("edtPath"));
  edtPath->setReadOnly(true);
  edtPath->setMinimumWidth(380);
  btnClose = NewButton(this, "btnClose", "Close");
  btnClose->setDefault(true);
  btnGoToFiles = NewButton(this, "btnGoToFiles", "Go To Files");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Your file export is complete and can be found at:"), this));
  layout->addWidget(edtPath);
  layout->addLayout(ButtonRow({btnGoToFiles, btnClose}));
  layout->setSizeConstraint(QLayout::SetFixedSize);
  connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
  // Only the folder part of the path is opened, and the form stays up afterwards.
  connect(btnGoToFiles, &QPushButton::clicked, this, [this] { ShellOpen(ExtractFilePath(ToLatin1(edtPath->text()))); });
}

// The result of exec() is not needed: done() resets FChoice to Cancel for any ending but an
// accepted one, so Choice() holds the whole answer.
TFolderNotFoundChoice ShowFolderNotFoundForm(const std::string& folder) {
  TQVFolderNotFoundForm form(folder);
  form.exec();
  return form.Choice();
}

// The argument is both the starting text and the result. By the time exec() returns, done() has
// already stored the preference if the box was ticked.
bool ShowChangeFolderForm(std::string& folder) {
  TQVChangeFolderForm form(folder);
  if (form.exec() != QDialog::Accepted) return false;
  folder = form.Folder();
  return true;
}

void ShowCreateSettlementDoneForm(const std::string& path) {
  TQVCreateSettlementDoneForm form(path);
  form.exec();
}
