/*
 * Runs the log-in dialog and turns its choices into name=value connection lines. ShowForm fills
 * the boxes from remembered values, shows the dialog and writes the lines only after acceptance.
 * DbAliasService holds the current server name as shared state, and RefreshListBox compares it
 * with the server box to decide whether the database list must be read again. Accepting passes
 * through done, CanCloseWithOk and SaveMRUListsAndValues, so the service is already set to the
 * chosen server when SaveParameters reads it.
 */
#include "admin/screens/ibx_connect_form.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QShowEvent>
#include <filesystem>

#include "admin/screens/connection_parameters.h"
#include "foundation/services/dialogs/cursor_stack.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/files/system_info.h"
#include "foundation/services/metadata/metadata_places.h"
#include "foundation/services/metadata/metadata_services.h"
#include "foundation/services/options/option_files.h"
#include "ground/values/qor_strings_chars.h"
#include "ground/values/text_basics.h"
#include "ui/widgets/forms/combo_box_style.h"
#include "ui/widgets/forms/form_classes.h"
#include "ui/widgets/latin1_text.h"

namespace {

// The registration happens while static objects are initialized, so the form can be created by
// class name without a direct call to this file.
const TFormClassRegistration connectFormRegistration("TQorIbxConnectForm",
                                                     [] { return std::make_unique<TQorIbxConnectForm>(); });

// Returns the control with its own type, so that creating, naming and storing it fit in one
// assignment.
template <class Control>
Control* ConnectFormControl(Control* control, const char* name) {
  control->setObjectName(name);
  return control;
}

void ShowConnectError(const std::exception& error) {
  MsgDlg(error.what(), mtError, TMsgDlgButtons{mbOK}, 0);
}

// Keeps the edit's text in capitals as it is typed.
void KeepUpperCase(QLineEdit* edit) {
  // textEdited fires for the user's typing but not for setText, so the handler does not call
  // itself when it writes the capitals back.
  QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
    const QString upper = text.toUpper();
    if (upper == text) return;
    // setText moves the cursor to the end. Typing b between A and C gives "AbC" with the cursor at
    // 2; without the restore it would jump to 3 and the next letter would land after C.
    const int position = edit->cursorPosition();
    edit->setText(upper);
    edit->setCursorPosition(position);
  });
}

std::string AdministratorName() {
  return TQorOsOptionsService::GetFirebirdSysdba();
}

}  // namespace

// Builds the controls, lays them out, limits them by kind of computer, and connects the signals
// last, so that no handler runs on a half-built form.
TQorIbxConnectForm::TQorIbxConnectForm(QWidget* parent) : TQorSecondaryForm(parent) {
  setObjectName("TQorIbxConnectForm");
  setWindowTitle("Open");
  // With CustomizeWindowHint and only the title hint, the title bar carries no close button; the
  // user leaves through the dialog's buttons or the keyboard.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  FormCreate();

  ServerLabel = ConnectFormControl(new QLabel("Server", this), "ServerLabel");
  ServersComboBox = ConnectFormControl(new QComboBox(this), "ServersComboBox");
  ServerLabel->setBuddy(ServersComboBox);
  ServerBrowseButton = ConnectFormControl(new QPushButton("&Browse", this), "ServerBrowseButton");
  DatabaseLabel = ConnectFormControl(new QLabel("Database", this), "DatabaseLabel");
  IbGdbListBox = ConnectFormControl(new QListWidget(this), "IbGdbListBox");
  // The list sorts itself, so a row number need not match the order in which the service gave the
  // aliases. Rows are therefore passed on together with AliasNames, which reads the list as
  // displayed.
  IbGdbListBox->setSortingEnabled(true);
  DatabaseLabel->setBuddy(IbGdbListBox);
  LocationLabel =
      ConnectFormControl(new QLabel("Location of Selected Database on Specified Server", this), "LocationLabel");
  FdbServerLocationEdit = ConnectFormControl(new QLineEdit(this), "FdbServerLocationEdit");
  NameLabel = ConnectFormControl(new QLabel("&Name", this), "NameLabel");
  UsernameEdit = ConnectFormControl(new QLineEdit(this), "UsernameEdit");
  NameLabel->setBuddy(UsernameEdit);
  KeepUpperCase(UsernameEdit);
  PasswordLabel = ConnectFormControl(new QLabel("&Password", this), "PasswordLabel");
  PasswordEdit = ConnectFormControl(new QLineEdit(this), "PasswordEdit");
  PasswordEdit->setEchoMode(QLineEdit::Password);
  // Kept as typed: the user screens set passwords with their capitals.
  PasswordLabel->setBuddy(PasswordEdit);
  OkButton = ConnectFormControl(new QPushButton("OK", this), "OkButton");
  OkButton->setDefault(true);
  CancelButton = ConnectFormControl(new QPushButton("Cancel", this), "CancelButton");
  DropButton = ConnectFormControl(new QPushButton("Drop", this), "DropButton");

  auto* grid = new QGridLayout(this);
  grid->addWidget(ServerLabel, 0, 0);
  grid->addWidget(ServersComboBox, 0, 1);
  grid->addWidget(ServerBrowseButton, 0, 2);
  grid->addWidget(DatabaseLabel, 1, 0, 1, 3);
  grid->addWidget(IbGdbListBox, 2, 0, 1, 3);
  grid->addWidget(LocationLabel, 3, 0, 1, 3);
  grid->addWidget(FdbServerLocationEdit, 4, 0, 1, 3);
  grid->addWidget(NameLabel, 5, 0);
  grid->addWidget(UsernameEdit, 5, 1, 1, 2);
  grid->addWidget(PasswordLabel, 6, 0);
  grid->addWidget(PasswordEdit, 6, 1, 1, 2);
  auto* buttons = new QHBoxLayout();
  buttons->addWidget(DropButton);
  buttons->addStretch(1);
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  grid->addLayout(buttons, 7, 0, 1, 3);
  grid->setColumnStretch(1, 1);
  QWidget::setTabOrder(ServersComboBox, ServerBrowseButton);
  QWidget::setTabOrder(ServerBrowseButton, IbGdbListBox);
  QWidget::setTabOrder(IbGdbListBox, UsernameEdit);
  QWidget::setTabOrder(UsernameEdit, PasswordEdit);
  QWidget::setTabOrder(PasswordEdit, OkButton);
  QWidget::setTabOrder(OkButton, CancelButton);
  QWidget::setTabOrder(CancelButton, DropButton);

  // Paths are typed and databases dropped only on the maintenance computer.
  FMaintenance = IsMaintenanceComputer();
  FdbServerLocationEdit->setReadOnly(!FMaintenance);
  // A read-only edit still takes focus by Tab or click, so the focus policy is what keeps the user
  // out of it.
  if (!FMaintenance) FdbServerLocationEdit->setFocusPolicy(Qt::NoFocus);
  DropButton->setVisible(FMaintenance);
  DropButton->setEnabled(FMaintenance);
  ControlColors()->SetScreenColor(this);
  resize(460, 420);

  // activated fires only when the user picks an entry, not on setCurrentIndex, so filling the box
  // from code starts no refresh.
  connect(ServersComboBox, qOverload<int>(&QComboBox::activated), this, [this] { RefreshShowingErrors(false); });
  connect(ServerBrowseButton, &QPushButton::clicked, this, [this] { ServerBrowseButtonClick(); });
  connect(IbGdbListBox, &QListWidget::itemClicked, this, [this] { IbGdbListBoxClick(); });
  connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(DropButton, &QPushButton::clicked, this, [this] { DropButtonClick(); });
  // The style goes first because a combo box has a line edit only while it is editable; before
  // that lineEdit gives null and the connection would be skipped.
  AssignComboboxStyle(ServersComboBox, csDropDown);
  if (QLineEdit* edit = ServersComboBox->lineEdit())
    connect(edit, &QLineEdit::editingFinished, this, [this] { ServersComboBoxExit(); });
}

bool TQorIbxConnectForm::ShowForm(TStringList& parameters) {
  LoadMRUListsAndValues();
  try {
    DbAliasService->ReloadAliases();
    // Forced, because the aliases were just reloaded and the service may already be on the server
    // shown, in which case an unforced refresh would do nothing.
    RefreshListBox(true);
  } catch (const std::exception&) {
    // The dialog still opens; the database list stays empty.
  }
  setWindowTitle("Welcome to: " + QApplication::applicationDisplayName() + " Log In");
  // A dialog shown a second time must not start with the password of the previous log-in.
  PasswordEdit->clear();
  // Cleared before the dialog runs, so a cancelled log-in gives the caller an empty list instead
  // of old parameters.
  parameters.Clear();
  if (exec() != QDialog::Accepted) return false;
  SaveParameters(parameters);
  return true;
}

// Appends without clearing. The user name goes out in small letters although the box shows
// capitals, while the password goes out exactly as typed.
void TQorIbxConnectForm::SaveParameters(TStringList& parameters) const {
  parameters.Add(std::string(ParamUserName) + "=" + LowerCase(ToLatin1(UsernameEdit->text())));
  parameters.Add(std::string(ParamPassword) + "=" + ToLatin1(PasswordEdit->text()));
  const std::string alias = SelectedAlias();
  // Without a selected alias the caller gets just the user name and password lines.
  if (alias.empty()) return;
  const std::string server = DbAliasService->RawServerName();
  const std::string path = DbAliasService->AliasPath(alias);
  parameters.Add(std::string(ParamAliasHostName) + "=" + server + ":" + alias);
  parameters.Add(std::string(ParamAliasHost) + "=" + DbAliasService->GetServerName());
  parameters.Add(std::string(ParamAliasName) + "=" + alias);
  // With raw server name "srv", alias "tax" and path "/d/tax.fdb" the host name line carries
  // "srv:tax" and this one "srv:/d/tax.fdb". An alias without a path gives an empty value, not a
  // bare "srv:".
  parameters.Add(std::string(ParamDatabaseName) + "=" + (path.empty() ? std::string() : server + ":" + path));
}

void TQorIbxConnectForm::LoadMRUListsAndValues() {
  // The administrator request wins over the remembered name, and without an option file the box
  // starts empty.
  const std::string user = UseAdministratorName ? AdministratorName()
                           : UserOptionsFile    ? UserOptionsFile->ReadString(IbxLoginSection, ParamUserName, "")
                                                : std::string();
  UsernameEdit->setText(ToQString(UpperCase(user)));
  TStringList servers;
  const int index = DbAliasService->LoadServerList(servers);
  ServersComboBox->clear();
  for (int i = 0; i < servers.Count(); ++i) ServersComboBox->addItem(ToQString(servers[i]));
  // The index refers to the order of the loaded list, so it can be set only after all the items
  // are in.
  ServersComboBox->setCurrentIndex(index);
}

void TQorIbxConnectForm::FormStartupActionExecute() {
  TQorSecondaryForm::FormStartupActionExecute();
  // The request lasts for one opening: a later ShowForm falls back on the remembered name unless
  // the opener sets the flag again.
  UseAdministratorName = false;
}

void TQorIbxConnectForm::showEvent(QShowEvent* event) {
  TQorSecondaryForm::showEvent(event);
  // A user name to give first, else the password.
  if (!Trim(ToLatin1(UsernameEdit->text())).empty())
    PasswordEdit->setFocus();
  else
    UsernameEdit->setFocus();
}

void TQorIbxConnectForm::FormUpdateUI() {
  RefreshShowingErrors(false);
}

// The event handlers refresh through this method, because an exception must not escape into Qt's
// event loop. ShowForm calls RefreshListBox directly, since it swallows the error instead.
void TQorIbxConnectForm::RefreshShowingErrors(bool force) {
  try {
    RefreshListBox(force);
  } catch (const std::exception& error) {
    ShowConnectError(error);
  }
}

void TQorIbxConnectForm::RefreshListBox(bool force) {
  // Unforced calls cost little while the server box agrees with the service, which lets
  // FormUpdateUI and the exit handler call this freely.
  if (!force && DbAliasService->GetServerName() == ServerText()) return;
  THourglassScope busy;
  // Emptied before the server is contacted, so a failure cannot leave the previous server's
  // databases on display under the new name.
  IbGdbListBox->clear();
  FdbServerLocationEdit->clear();
  try {
    DbAliasService->SetServerName(ServerText());
  } catch (const std::exception&) {
    // An unreachable server leaves the list of servers.
    const int index = ServersComboBox->findText(ServersComboBox->currentText());
    // A name typed but not yet listed gives -1 and there is nothing to remove. The exception goes
    // on to the caller, which decides whether to show it.
    if (index >= 0) ServersComboBox->removeItem(index);
    throw;
  }
  TStringList aliases;
  DbAliasService->AssignAliasNamesTo(aliases);
  for (int i = 0; i < aliases.Count(); ++i) IbGdbListBox->addItem(ToQString(aliases[i]));
  LoadSelectedServerAlias();
}

void TQorIbxConnectForm::LoadSelectedServerAlias() {
  // The service answers with a row of the names handed to it, hence the displayed order.
  // setCurrentRow raises no itemClicked, so the path has to be loaded separately below.
  IbGdbListBox->setCurrentRow(DbAliasService->LoadServerSelectedAlias(ServerText(), AliasNames()));
  LoadSelectedServerAliasPath();
}

void TQorIbxConnectForm::LoadSelectedServerAliasPath() {
  const std::string alias = SelectedAlias();
  FdbServerLocationEdit->setText(alias.empty() ? QString() : ToQString(DbAliasService->AliasPath(alias)));
}

// Compares without regard to case or to blanks around the typed text, so retyping a path in
// capitals is no change. With an empty list, any typed path counts as modified.
bool TQorIbxConnectForm::DBPathModified() const {
  const std::string typed = LowerCase(Trim(ToLatin1(FdbServerLocationEdit->text())));
  if (IbGdbListBox->count() == 0) return !typed.empty();
  return typed != LowerCase(DbAliasService->AliasPath(SelectedAlias()));
}

void TQorIbxConnectForm::ServersComboBoxExit() {
  const QString text = ServersComboBox->currentText();
  if (!text.isEmpty() && ServersComboBox->findText(text) < 0) {
    // A typed server joins the list, because ServerNames saves the entries and not the edit text.
    ServersComboBox->addItem(text);
    ServersComboBox->setCurrentIndex(ServersComboBox->count() - 1);
  }
  RefreshShowingErrors(false);
}

void TQorIbxConnectForm::ServerBrowseButtonClick() {
  std::string computer;
  if (!QorInputQuery("Computer", "Computer name:", computer) || Trim(computer).empty()) return;
  const QString name = ToQString(Trim(computer));
  // A new name goes to the top and a known one is not added twice. The index is looked up after
  // the insertion, so the next line selects the right entry in both cases.
  if (ServersComboBox->findText(name) < 0) ServersComboBox->insertItem(0, name);
  ServersComboBox->setCurrentIndex(ServersComboBox->findText(name));
  RefreshShowingErrors(false);
}

void TQorIbxConnectForm::IbGdbListBoxClick() {
  // Remembers the row for this server together with the names it refers to, since the number alone
  // means nothing once the list changes.
  DbAliasService->SaveServerSelectedAlias(ServerText(), AliasNames(), IbGdbListBox->currentRow());
  LoadSelectedServerAliasPath();
}

void TQorIbxConnectForm::DropButtonClick() {
  const std::string alias = SelectedAlias();
  if (!FMaintenance || alias.empty()) return;
  if (MsgDlg("Drop the database '" + alias + "' and delete its alias?  This cannot be undone.", mtConfirmation,
             TMsgDlgButtons{mbYes, mbNo}, 0) != mrYes)
    return;
  try {
    const int row = IbGdbListBox->currentRow();
    // The alias above is remembered before the reload empties the list: dropping row 3 saves the
    // name at row 2. The first row has no neighbour above, so nothing is saved for it.
    if (row > 0 && !DBPathModified())
      DbAliasService->SaveSelectedAlias(ServerText(), ToLatin1(IbGdbListBox->item(row - 1)->text()));
    DbAliasService->DropDatabase(alias);
    DbAliasService->ReloadAliases();
    // Must be forced: the server has not changed, so an unforced refresh would return at once and
    // keep the dropped alias on display.
    RefreshListBox(true);
  } catch (const std::exception& error) {
    ShowConnectError(error);
  }
}

// Stores the choices and sets the service to the chosen server. Errors are left to CanCloseWithOk,
// which then keeps the dialog open.
void TQorIbxConnectForm::SaveMRUListsAndValues() {
  if (FMaintenance && DBPathModified()) {
    const std::string path = Trim(ToLatin1(FdbServerLocationEdit->text()));
    std::error_code ignored;
    // The error_code form does not throw; a path that is missing, unreadable or a folder simply
    // gets no alias.
    if (std::filesystem::is_regular_file(path, ignored)) {
      // For "/data/tax20.fdb" and a UserName of "ann" the alias is "Tmp-ann-tax20"; stem drops the
      // folder and the last extension.
      const std::string alias = "Tmp-" + UserName() + "-" + std::filesystem::path(path).stem().string();
      DbAliasService->UpdateAlias(alias, path, true);
      DbAliasService->SaveSelectedAlias(ServerText(), alias);
    }
  }
  if (UserOptionsFile) {
    const std::string typed = ToLatin1(UsernameEdit->text());
    // An administrator log-in does not replace a name already remembered: with "clerk" stored, it
    // stays "clerk". When nothing is stored yet, even the administrator's name is written.
    if (UserOptionsFile->ReadString(IbxLoginSection, ParamUserName, "").empty() ||
        UpperCase(Trim(typed)) != UpperCase(Trim(AdministratorName())))
      UserOptionsFile->WriteString(IbxLoginSection, ParamUserName, LowerCase(typed));
  }
  DbAliasService->SaveServerList(ServerNames(), ServersComboBox->currentIndex());
  DbAliasService->SetServerName(ServerText());
  SyncServicesToAliasServerName();
}

bool TQorIbxConnectForm::CanCloseWithOk() {
  // The embedded engine of this computer takes no password; a refused close
  // remembers nothing.
  const std::string server = LowerCase(Trim(ServerText()));
  const bool localServer = IsEmbeddedServerName(server);
  // Only the administrator is stopped for a missing password, and one made of blanks counts as
  // missing. Other users pass here with an empty password.
  if (!localServer && Trim(ToLatin1(PasswordEdit->text())).empty() &&
      LowerCase(Trim(ToLatin1(UsernameEdit->text()))) == LowerCase(AdministratorName())) {
    MsgDlg(SysdbaPasswordNeededMessage, mtError, TMsgDlgButtons{mbOK}, 0);
    return false;
  }
  try {
    SaveMRUListsAndValues();
  } catch (const std::exception& error) {
    ShowConnectError(error);
    return false;
  }
  return true;
}

// QDialog's accept and reject both end here. Returning without the base call leaves the window
// open and exec still running, which is how a refused OK keeps the user in the dialog.
void TQorIbxConnectForm::done(int result) {
  if (result == QDialog::Accepted && !CanCloseWithOk()) return;
  TQorSecondaryForm::done(result);
}

std::string TQorIbxConnectForm::ServerText() const {
  return ToLatin1(ServersComboBox->currentText());
}

std::string TQorIbxConnectForm::SelectedAlias() const {
  const QListWidgetItem* item = IbGdbListBox->currentItem();
  return item ? ToLatin1(item->text()) : std::string();
}

// Names in displayed order, so that position i matches row i of the list.
TStringList TQorIbxConnectForm::AliasNames() const {
  TStringList names;
  for (int i = 0; i < IbGdbListBox->count(); ++i) names.Add(ToLatin1(IbGdbListBox->item(i)->text()));
  return names;
}

TStringList TQorIbxConnectForm::ServerNames() const {
  TStringList names;
  for (int i = 0; i < ServersComboBox->count(); ++i) names.Add(ToLatin1(ServersComboBox->itemText(i)));
  return names;
}
