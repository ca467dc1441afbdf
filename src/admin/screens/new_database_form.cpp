/*
 * Runs a wizard that makes a new database on a chosen server and gives it its first users. The
 * first page takes the server and the names; the second edits user tables held by FDataModule,
 * which are read from that server and read again when another is chosen. OpenData makes the alias
 * and the database and fills the connection parameters, and SaveUsers then needs that connection
 * open. FMadeAlias and FMadeDatabase record how far OpenData came, so that UndoCreate takes back
 * just that much.
 */
#include "admin/screens/new_database_form.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <filesystem>

#include "admin/screens/ibx_user_frame.h"
#include "foundation/services/database/qor_ibx_data_module.h"
#include "foundation/services/dialogs/cursor_stack.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/files/format_text.h"
#include "foundation/services/files/program_info.h"
#include "foundation/services/logging/log_file.h"
#include "foundation/services/metadata/metadata_places.h"
#include "foundation/services/metadata/metadata_services.h"
#include "foundation/services/security/qor_ibx_auth_constants.h"
#include "framework/screens/exception_handlers.h"
#include "ground/values/qor_exceptions.h"
#include "ground/values/qor_strings_chars.h"
#include "ground/values/text_basics.h"
#include "ui/widgets/forms/form_classes.h"
#include "ui/widgets/latin1_text.h"

namespace {

const TFormClassRegistration newDatabaseFormRegistration("TQORNewDatabaseForm",
                                                         [] { return std::make_unique<TQORNewDatabaseForm>(); });

// Takes capitals only, so the caller passes the name in upper case.
bool IsDatabaseNameCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '_';
}

// The program's three groups, its file's base name in upper case with
// "_ADMINS", "_PUBLIC" and "_STAFF", and the security administrators'
// group, so that the first administrator may be given the Security
// Administration right (users, groups, rights and restores) at once.
TStringList ProgramGroupLines() {
  const std::string program = UpperCase(Trim(std::filesystem::path(ProgramFileName()).stem().string()));
  TStringList groups;
  for (const char* suffix : {"_ADMINS", "_PUBLIC", "_STAFF"}) groups.Add(program + suffix + "=N");
  groups.Add(UpperCase(SecurityAdminGroup) + "=N");
  return groups;
}

}  // namespace

// Builds both pages, connects the controls, fills the server list and reads the users last, when
// the server is set and the frame has its tables.
TQORNewDatabaseForm::TQORNewDatabaseForm(QWidget* parent,
                                         TQorNewDatabaseDataModule::TServerAccountsFor serverAccounts)
    : TQorWizardForm(parent), FDataModule(std::move(serverAccounts)) {
  setObjectName("TQORNewDatabaseForm");
  CreatePage = TabSheet;
  CreatePage->setObjectName("CreatePage");
  CreatePage->setWindowTitle("Create a New Database");
  auto* create = new QVBoxLayout(CreatePage);
  create->addWidget(new QLabel("The new database wizard will create a folder on the computer", CreatePage));
  create->addWidget(new QLabel("where all of your data files will be stored.", CreatePage));
  rbCreateNew = new QRadioButton("Create a new database", CreatePage);
  rbCreateNew->setObjectName("rbCreateNew");
  rbCreateNew->setChecked(true);
  // Stays checked but hidden, so the page shows no choice besides creating.
  rbCreateNew->hide();
  auto* fields = new QFormLayout;
  ServersComboBox = new QComboBox(CreatePage);
  ServersComboBox->setObjectName("ServersComboBox");
  // Lets a server outside the list be typed. The box has a line edit only while it is editable,
  // and the connections and the event filter below use it.
  ServersComboBox->setEditable(true);
  btnBrowseForServer = new QPushButton("B&rowse", CreatePage);
  btnBrowseForServer->setObjectName("btnBrowseForServer");
  auto* serverRow = new QHBoxLayout;
  serverRow->addWidget(ServersComboBox, 1);
  serverRow->addWidget(btnBrowseForServer);
  fields->addRow("Enter a name for your database server:", serverRow);
  edtDataBaseName = new QLineEdit(CreatePage);
  edtDataBaseName->setObjectName("edtDataBaseName");
  edtDataBaseName->setMaxLength(30);
  fields->addRow("Enter a name for your database:", edtDataBaseName);
  edtOrganization = new QLineEdit(CreatePage);
  edtOrganization->setObjectName("edtOrganization");
  // As long as the software page's Jurisdiction, which shows the same name.
  edtOrganization->setMaxLength(50);
  fields->addRow("Organization Name:", edtOrganization);
  create->addLayout(fields);
  lblWhere = new QLabel(CreatePage);
  lblWhere->setObjectName("lblWhere");
  lblWhere->setWordWrap(true);
  create->addWidget(lblWhere);
  create->addStretch();

  UserPage = AddPage("UserPage", "User Setup");
  auto* users = new QVBoxLayout(UserPage);
  frameUsers = new TQorIbxUserFrame(UserPage);
  users->addWidget(frameUsers);
  PageControl->setCurrentIndex(0);

  // Next checks the first page's name before it moves on.
  disconnect(NextAction, nullptr, this, nullptr);
  connect(NextAction, &QAction::triggered, this, [this] {
    if (PageControl->currentWidget() == CreatePage && !CanGoToNextPage()) return;
    NextActionExecute();
    // The focus is placed only when the step really ended on the user page.
    if (PageControl->currentWidget() == UserPage) FocusUserPage();
  });
  connect(edtDataBaseName, &QLineEdit::textChanged, this, [this] { FormUpdateUIAction(); });
  connect(ServersComboBox, &QComboBox::currentTextChanged, this, [this] { FormUpdateUIAction(); });
  connect(frameUsers, &TQorIbxUserFrame::Changed, this, [this] { FormUpdateUIAction(); });
  connect(btnBrowseForServer, &QPushButton::clicked, this, [this] { BrowseForServer(); });
  // This signal comes from a user's choice in the list and not from setCurrentIndex, so filling
  // the list below does not read the users; RefreshUserList does that once at the end.
  connect(ServersComboBox, qOverload<int>(&QComboBox::activated), this, [this] { ServerChosen(); });
  connect(ServersComboBox->lineEdit(), &QLineEdit::editingFinished, this, [this] { ServersComboBoxExit(); });
  // The keys reach the box, or its line when sent there.
  ServersComboBox->installEventFilter(this);
  ServersComboBox->lineEdit()->installEventFilter(this);

  TStringList servers;
  const int index = DbAliasService->LoadServerList(servers);
  for (int i = 0; i < servers.Count(); ++i) ServersComboBox->addItem(ToQString(servers[i]));
  ServersComboBox->setCurrentIndex(index);
  try {
    DbAliasService->SetServerName(ToLatin1(ServersComboBox->currentText()));
  } catch (const std::exception& error) {
    // A remembered server that cannot be reached now: another may be chosen.
    LogException(error);
  }

  // The frame works on the data module's own tables through these pointers, so what is edited on
  // the user page is what SaveUsers writes. They must be set before RefreshUserList, which reloads
  // the frame's view.
  frameUsers->SetUserTable(&FDataModule.UsersCDS);
  frameUsers->SetPasswordSH(&FDataModule.PasswordSH);
  frameUsers->SetUserGroupsTable(&FDataModule.GroupUsersCDS);
  frameUsers->AllGroups = ProgramGroupLines();
  FDataModule.SupportGroup = frameUsers->AllGroups.Names(0);
  RefreshUserList();
  FormUpdateUIAction();
}

// Saves the server list however the wizard ended, cancelled or finished. The error is caught
// because an exception leaving a destructor would end the program.
TQORNewDatabaseForm::~TQORNewDatabaseForm() {
  try {
    TStringList servers;
    for (int i = 0; i < ServersComboBox->count(); ++i) servers.Add(ToLatin1(ServersComboBox->itemText(i)));
    DbAliasService->SaveServerList(servers, ServersComboBox->currentIndex());
  } catch (const std::exception& error) {
    LogException(error);
  }
}

// The one form in which a server is compared and handed on: trimmed, with an empty box and the
// shown local name both turned into LocalServerName. So "  SRV1 " and "SRV1" count as the same
// server.
std::string TQORNewDatabaseForm::ServerText() const {
  const std::string server = Trim(ToLatin1(ServersComboBox->currentText()));
  return server.empty() || server == LocalServerShownName ? std::string(LocalServerName) : server;
}

bool TQORNewDatabaseForm::eventFilter(QObject* watched, QEvent* event) {
  // While the drop-down list is open, Enter is left to it for choosing an entry.
  if ((watched == ServersComboBox || watched == ServersComboBox->lineEdit()) && event->type() == QEvent::KeyPress &&
      !ServersComboBox->view()->isVisible()) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // The server is taken as when the box is left; Next stays for the page's end.
      ServersComboBoxExit();
      edtDataBaseName->setFocus(Qt::TabFocusReason);
      // Answering true ends the key press here, so it does not go on to press a default button.
      return true;
    }
  }
  return TQorWizardForm::eventFilter(watched, event);
}

void TQORNewDatabaseForm::FocusUserPage() {
  if (frameUsers->UserListView->topLevelItemCount() > 0)
    frameUsers->UserListView->setFocus(Qt::TabFocusReason);
  else
    frameUsers->InsertButton->setFocus(Qt::TabFocusReason);
}

void TQORNewDatabaseForm::accept() {
  // RefusedRow answers the text to show, or an empty one when no row is refused. After a refusal
  // the wizard stays open with its rows as typed.
  if (const std::string refused = FDataModule.RefusedRow(); !refused.empty()) {
    MsgDlg(refused, mtInformation, TMsgDlgButtons{mbOK}, 0);
    return;
  }
  TQorWizardForm::accept();
}

void TQORNewDatabaseForm::SelectCreateNew() {
  rbCreateNew->setChecked(true);
}

void TQORNewDatabaseForm::RefreshUserList() {
  frameUsers->ClearUserListView();
  try {
    // Cleared before the read and set after it, so after a failed read no server counts as read
    // and ServerChosen tries again, even for the same name.
    FReadServer.reset();
    FDataModule.GetUsersFromIBSecurity(ServerText());
    FReadServer = ServerText();
  } catch (const std::exception& error) {
    // An unreachable server leaves the list as it was.
    LogException(error);
    ForgetRefusedPassword(error);
  }
  // Runs after a failed read as well, because the view was emptied at the start.
  frameUsers->ReloadUserListView();
  FormUpdateUIAction();
}

void TQORNewDatabaseForm::ServersComboBoxExit() {
  // The text is matched exactly and with its case, so a name already listed is not added again,
  // while "srv1" beside "SRV1" becomes an entry of its own.
  const QString typed = ServersComboBox->currentText().trimmed();
  if (!typed.isEmpty() && ServersComboBox->findText(typed) < 0) ServersComboBox->addItem(typed);
  // The server typed is the one chosen, which the list remembers.
  if (!typed.isEmpty()) ServersComboBox->setCurrentIndex(ServersComboBox->findText(typed));
  // An emptied box names this computer, as "<local>" does, and shows it.
  if (typed.isEmpty()) ServersComboBox->setEditText(LocalServerShownName);
  // Comes last, as it reads the server from the text settled above.
  ServerChosen();
}

void TQORNewDatabaseForm::ServerChosen() {
  // The users of the server read last, typed ones among them, stay as they are.
  if (FReadServer != ServerText()) RefreshUserList();
}

void TQORNewDatabaseForm::BrowseForServer() {
  std::string computer;
  // A cancelled question and a blank name both leave the box unchanged.
  if (!QorInputQuery("Computer", "Computer name:", computer) || Trim(computer).empty()) return;
  const QString name = ToQString(Trim(computer));
  if (ServersComboBox->findText(name) < 0) ServersComboBox->insertItem(0, name);
  // The index is looked up again because a name inserted at the top moves the others down by one.
  ServersComboBox->setCurrentIndex(ServersComboBox->findText(name));
}

// Checks an upper case copy and leaves the typed name alone: "Tax 2024" passes, "Tax-2024" stops
// at the hyphen. An empty name would pass the loop; FormUpdateUI keeps Next disabled for it.
bool TQORNewDatabaseForm::CanGoToNextPage() {
  const std::string name = UpperCase(Trim(ToLatin1(edtDataBaseName->text())));
  for (char c : name) {
    if (!IsDatabaseNameCharacter(c)) {
      MsgDlg(DatabaseNameCharactersMessage, mtInformation, TMsgDlgButtons{mbOK}, 0);
      edtDataBaseName->setFocus();
      return false;
    }
  }
  return true;
}

void TQORNewDatabaseForm::FormUpdateUI() {
  TQorWizardForm::FormUpdateUI();
  // An update that comes before the name box exists ends after the base class's part.
  if (!edtDataBaseName) return;
  if (lblWhere) lblWhere->setText(ToQString(WhereText()));
  if (PageControl->currentWidget() == CreatePage) {
    // The name must hold more than blanks. The button and the action are set alike, so neither
    // offers a step the other refuses.
    NextButton->setEnabled(!Trim(ToLatin1(edtDataBaseName->text())).empty());
    NextAction->setEnabled(NextButton->isEnabled());
    FinishButton->setEnabled(false);
  } else {
    // Finish needs at least one user and at least one group entry, so the new database does not
    // start without them.
    FinishButton->setEnabled(FDataModule.UsersCDS.RecordCount() > 0 && FDataModule.GroupUsersCDS.Count() > 0);
  }
}

std::string TQORNewDatabaseForm::WhereText() const {
  const std::string server = ServerText();
  const std::string name = ToLatin1(edtDataBaseName->text());
  // The embedded engine gets its own text, since no server or administrator's password is
  // involved. Otherwise a name "Tax" on SRV1 reads: The database "Tax" will be made on the
  // database server of SRV1. A blank name leaves out the quoted part.
  if (IsEmbeddedServerName(server))
    return "No database server runs on this computer: the database will be a file of this computer, in " +
           MavrelDataFolder() + ", opened by this computer's own database engine. Only the programs of this " +
           "computer's user can use it, and it checks no password. For a database that several workstations " +
           "share, enter the name of the computer where the database server runs.";
  const std::string shown = IsLocalServerName(server) ? "this computer (" + LocalServerAddress() + ")" : server;
  return "The database " + (Trim(name).empty() ? std::string() : "\"" + name + "\" ") +
         "will be made on the database server of " + shown + ", with its administrator's password.";
}

void TQORNewDatabaseForm::ForgetRefusedPassword(const std::exception& error) const {
  // Other errors, such as a server that does not answer, say nothing about the password and leave
  // it remembered.
  if (IsLogInRefused(error)) TAdministratorPasswordRun::Forget(ServerText());
}

bool TQORNewDatabaseForm::OpenData(TStringList& params) {
  THourglassScope hourglass;
  // The name and the buttons stay disabled after a failure until UndoCreate enables them again.
  edtDataBaseName->setEnabled(false);
  FinishButton->setEnabled(false);
  CancelButton->setEnabled(false);
  // The alias and the file keep the name as typed (case and inner spaces);
  // edge blanks go, as the alias service finds aliases by trimmed names.
  const std::string alias = Trim(ToLatin1(edtDataBaseName->text()));
  // The server is set before the aliases are reloaded, so the check for a taken name looks at the
  // chosen server.
  DbAliasService->SetServerName(ServerText());
  SyncServicesToAliasServerName();
  // Another workstation may have made one since the list was read.
  DbAliasService->ReloadAliases();
  if (DbAliasService->AliasExists(alias, false))
    throw EQorDetailedException(
        foundation_text::FormatText(DatabaseNameTakenMessage, alias.c_str(), DbAliasService->GetServerName().c_str()),
        "DB_ALIASES holds the alias.");
  // Noted after the check and before the creation: a name already taken throws with nothing noted,
  // so UndoCreate leaves that alias alone, while a creation that fails halfway still gets its
  // alias removed.
  FMadeAlias = alias;
  try {
    DbAliasService->CreateDatabase(alias);
  } catch (const std::exception& error) {
    ForgetRefusedPassword(error);
    throw;
  }
  // Set only once the creation has succeeded; UndoCreate drops a database only when this is true.
  FMadeDatabase = true;
  const std::string server = DbAliasService->RawServerName();
  params.Clear();
  // The server and the file path are joined by a colon, as in "SRV1:/data/tax.fdb"; ALIASHOSTNAME
  // below joins the server and the alias in the same way.
  params.Add("DATABASENAME=" + server + ":" + DbAliasService->AliasPath(alias));
  params.Add("USERNAME=" + TQorOsOptionsService::GetFirebirdSysdba());
  params.Add("PASSWORD=" + DbAliasService->LoadServerOptions().AdministratorPassword());
  params.Add("ALIASNAME=" + alias);
  params.Add("ALIASHOST=" + DbAliasService->GetServerName());
  params.Add("ALIASHOSTNAME=" + server + ":" + alias);
  return true;
}

void TQORNewDatabaseForm::SaveUsers() {
  THourglassScope hourglass;
  if (!QorIbxDataModule || !QorIbxDataModule->Connected())
    throw std::runtime_error("The new database is not open: its users cannot be saved.");
  db::Database& database = QorIbxDataModule->IBDatabase();
  // The users go into the new database first, then to the server's accounts, and the rights
  // follow. An error in either of the first two steps leaves the method before any right is
  // granted.
  FDataModule.SaveUsers(database);
  try {
    FDataModule.SyncUsersToIBSecurity(ServerText());
  } catch (const std::exception& error) {
    ForgetRefusedPassword(error);
    throw;
  }
  // The security administrators restore with their own log-in.
  if (!IsEmbeddedServerName(ServerText())) FDataModule.GrantRestoreRight(database);
  // Privileges that cannot be granted are said (and granted by the next
  // save of the rights); the database keeps its users and its name.
  RunHandlingErrors([&] { FDataModule.GrantDbRights(database); });
  // Reached even when granting the privileges failed, as that error was handled above.
  SaveOrganizationName(ToLatin1(edtOrganization->text()));
}

void TQORNewDatabaseForm::UndoCreate() {
  // Both notes are copied and cleared before anything is removed, so a second call, or one after a
  // failed removal, does not remove again.
  const std::string alias = FMadeAlias;
  const bool database = FMadeDatabase;
  FMadeAlias.clear();
  FMadeDatabase = false;
  edtDataBaseName->setEnabled(true);
  CancelButton->setEnabled(true);
  FormUpdateUIAction();
  // OpenData stopped before it noted a name, so enabling the controls was all there was to do.
  if (alias.empty()) return;
  DbAliasService->ReloadAliases();
  // Only a database this run made is dropped; a file that was there before
  // (which made the creation fail) is left alone.
  if (database)
    DbAliasService->DropDatabase(alias);
  else
    DbAliasService->DeleteAlias(alias, true);
  // Brings the alias list up to date after the removal, so the same name can be tried again.
  DbAliasService->ReloadAliases();
}
