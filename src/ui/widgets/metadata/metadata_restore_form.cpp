/*
 * Lets the user go from server to alias to recorded backup and restores the chosen one on a worker
 * thread. Each choice refills what depends on it: the server reloads the aliases, the alias
 * reloads the archives, and the archive sets the comment and the state of OK. The alias and
 * archive services hold the current server between calls, so it must be set on them before their
 * lists are read. OK checks permission before it locks the controls and starts the thread.
 */
#include "ui/widgets/metadata/metadata_restore_form.h"

#include <QGridLayout>
#include <QLineEdit>

#include "foundation/services/dialogs/cursor_stack.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/metadata/metadata_places.h"
#include "foundation/services/metadata/metadata_services.h"
#include "foundation/services/security/administrator_log_in.h"
#include "foundation/services/security/backup_restore_log_in.h"
#include "ground/values/date_texts.h"
#include "ui/widgets/forms/combo_box_style.h"
#include "ui/widgets/forms/form_classes.h"
#include "ui/widgets/latin1_text.h"

namespace {

const TFormClassRegistration restoreFormRegistration("TQorMavrelMetadataRestoreForm",
                                          [] { return std::make_unique<TQorMavrelMetadataRestoreForm>(); });

// Keeps the order of the rows, so a row number of the list is also an index into the result.
TStringList ListItems(const QListWidget* list) {
  TStringList items;
  for (int i = 0; i < list->count(); ++i) items.Add(ToLatin1(list->item(i)->text()));
  return items;
}

// Clearing drops the current row, so callers select one again afterwards.
void FillList(QListWidget* list, const TStringList& items) {
  list->clear();
  for (int i = 0; i < items.Count(); ++i) list->addItem(ToQString(items[i]));
}

}  // namespace

TQorMavrelMetadataRestoreForm::TQorMavrelMetadataRestoreForm(QWidget* parent) : TQorArchiveForm(parent) {
  setObjectName("TQorMavrelMetadataRestoreForm");
  setWindowTitle("Restore");
  QWidget* body = Body()->parentWidget();
  ServerLabel = Named(new QLabel("&Server", body), "ServerLabel");
  ServersComboBox = Named(new QComboBox(body), "ServersComboBox");
  // The label's Alt+S now moves the focus to the combo box.
  ServerLabel->setBuddy(ServersComboBox);
  ServerBrowseButton = Named(new QPushButton("&Browse", body), "ServerBrowseButton");
  Label1 = Named(new QLabel("Database to be restored:", body), "Label1");
  IbGdbListBox = Named(new QListWidget(body), "IbGdbListBox");
  Label2 = Named(new QLabel("Available backup files for the selected database:", body), "Label2");
  IbArchivesListBox = Named(new QListWidget(body), "IbArchivesListBox");
  CommentLabel = Named(new QLabel(body), "CommentLabel");
  Label3 = Named(new QLabel("WARNING: All users must be out of the database you are restoring in order for the "
                            "restore to work correctly.",
                            body),
                 "Label3");
  Label3->setWordWrap(true);

  auto* grid = new QGridLayout();
  grid->addWidget(ServerLabel, 0, 0);
  grid->addWidget(ServersComboBox, 0, 1);
  grid->addWidget(ServerBrowseButton, 0, 2);
  grid->addWidget(Label1, 1, 0, 1, 3);
  grid->addWidget(IbGdbListBox, 2, 0, 1, 3);
  grid->addWidget(Label2, 3, 0, 1, 3);
  grid->addWidget(IbArchivesListBox, 4, 0, 1, 3);
  grid->addWidget(CommentLabel, 5, 0, 1, 3);
  grid->addWidget(Label3, 6, 0, 1, 3);
  grid->addWidget(ProgressGradient, 7, 0, 1, 3);
  grid->setColumnStretch(1, 1);
  Body()->addLayout(grid);

  // An error while loading is shown and the dialog still opens, with whatever was filled so far.
  try {
    TStringList servers;
    // The index counts in the order of the loaded list, so the items must be added unsorted for it
    // to pick the right server.
    const int index = DbAliasService->LoadServerList(servers);
    for (int i = 0; i < servers.Count(); ++i) ServersComboBox->addItem(ToQString(servers[i]));
    ServersComboBox->setCurrentIndex(index);
    AssignComboboxStyle(ServersComboBox, csDropDown);
    DbArchiveService->SetServerName(ServerText());
    DbArchiveService->Refresh();
    // Forced, because the alias service may already be on this server, and an unforced call would
    // then leave the lists empty.
    RefreshListBox(true);
  } catch (const std::exception& error) {
    ShowError(error);
  }
  ControlColors()->SetScreenColor(this);
  IbArchivesListBox->setFocus();

  // Sent only for a choice by the user, not for setCurrentIndex(), so code that changes the server
  // has to reload the lists itself.
  connect(ServersComboBox, qOverload<int>(&QComboBox::activated), this, [this] { ReloadListsShowingErrors(); });
  // Only an editable combo box has a line edit; for any other this is null and there is no typed
  // text to follow.
  if (QLineEdit* edit = ServersComboBox->lineEdit())
    connect(edit, &QLineEdit::editingFinished, this, [this] { ServersComboBoxExit(); });
  connect(ServerBrowseButton, &QPushButton::clicked, this, [this] { ServerBrowseButtonClick(); });
  connect(IbGdbListBox, &QListWidget::itemClicked, this, [this] { IbGdbListBoxClick(); });
  connect(IbArchivesListBox, &QListWidget::itemClicked, this, [this] {
    ShowComment();
    FormUpdateUIAction();
  });
  connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
}

std::string TQorMavrelMetadataRestoreForm::ServerText() const {
  return ToLatin1(ServersComboBox->currentText());
}

// Empty when no alias is selected.
std::string TQorMavrelMetadataRestoreForm::SelectedAlias() const {
  const QListWidgetItem* item = IbGdbListBox->currentItem();
  return item ? ToLatin1(item->text()) : std::string();
}

void TQorMavrelMetadataRestoreForm::RefreshListBox(bool forced) {
  // Unforced and with the server unchanged, only the state of the buttons is brought up to date.
  if (forced || ServerText() != DbAliasService->GetServerName()) {
    THourglassScope busy;
    IbGdbListBox->clear();
    const std::string server = ServerText();
    DbAliasService->SetServerName(server);
    TStringList aliases;
    DbAliasService->AssignAliasNamesTo(aliases);
    FillList(IbGdbListBox, aliases);
    DbArchiveService->SetServerName(server);
    // The alias has to be selected before FillArchives, which reads it from the list. Selecting by
    // code sends no itemClicked, hence the direct call.
    IbGdbListBox->setCurrentRow(DbAliasService->LoadServerSelectedAlias(server, aliases));
    FillArchives();
  }
  FormUpdateUIAction();
}

void TQorMavrelMetadataRestoreForm::ReloadListsShowingErrors() {
  try {
    RefreshListBox(true);
  } catch (const std::exception& error) {
    ShowError(error);
  }
}

void TQorMavrelMetadataRestoreForm::ServersComboBoxExit() {
  // The match is exact and minds case, so "Alpha" typed when "alpha" is listed is added as a new
  // last entry.
  if (ServersComboBox->findText(ServersComboBox->currentText()) < 0) {
    ServersComboBox->addItem(ServersComboBox->currentText());
    ServersComboBox->setCurrentIndex(ServersComboBox->count() - 1);
  }
  ReloadListsShowingErrors();
}

void TQorMavrelMetadataRestoreForm::ServerBrowseButtonClick() {
  std::string computer;
  // Cancelling or leaving the name empty changes nothing.
  if (!QorInputQuery("Computer", "Computer name:", computer) || computer.empty()) return;
  const QString name = ToQString(computer);
  if (ServersComboBox->findText(name) < 0) ServersComboBox->insertItem(0, name);
  // Looked up again because the row differs: 0 for a name just inserted, its old row for one
  // already listed.
  ServersComboBox->setCurrentIndex(ServersComboBox->findText(name));
  ReloadListsShowingErrors();
}

void TQorMavrelMetadataRestoreForm::IbGdbListBoxClick() {
  // Names and row are saved together, so the row fits the list it was taken from.
  DbAliasService->SaveServerSelectedAlias(ServerText(), ListItems(IbGdbListBox), IbGdbListBox->currentRow());
  FillArchives();
  FormUpdateUIAction();
}

void TQorMavrelMetadataRestoreForm::FillArchives() {
  TStringList stamps;
  const int index = DbArchiveService->AssignAliasArchivesNamesTo(SelectedAlias(), stamps);
  FillList(IbArchivesListBox, stamps);
  // With no archives nothing is selected, which clears the comment and keeps OK disabled.
  if (!stamps.IsEmpty()) IbArchivesListBox->setCurrentRow(index);
  ShowComment();
}

void TQorMavrelMetadataRestoreForm::ShowComment() {
  const QListWidgetItem* item = IbArchivesListBox->currentItem();
  // The row's text is the only record of the stamp, so it is parsed back into a date for the
  // search; 0 stands for no selection.
  const TDateTime stamp = item ? StrToDateTime(ToLatin1(item->text())) : 0;
  const TQorDbArchive* archive = DbArchiveService->Archives().FindAliasNameArchiveStamp(SelectedAlias(), stamp);
  // An archive that is not found clears the label, so no comment of an earlier choice remains.
  CommentLabel->setText(archive ? ToQString(archive->Comment) : QString());
}

void TQorMavrelMetadataRestoreForm::FormUpdateUI() {
  OKButton->setEnabled(!ThreadRunning() && IbArchivesListBox->currentItem() != nullptr);
}

void TQorMavrelMetadataRestoreForm::OKButtonClick() {
  TStringList servers;
  for (int i = 0; i < ServersComboBox->count(); ++i) servers.Add(ToLatin1(ServersComboBox->itemText(i)));
  // Saved before the checks below, so the server list is kept even when the restore does not go
  // ahead.
  DbAliasService->SaveServerList(servers, ServersComboBox->currentIndex());
  const std::string aliasName = SelectedAlias();
  const QListWidgetItem* archive = IbArchivesListBox->currentItem();
  if (!archive || !DbArchiveService->CanRestoreBackup(aliasName)) return;
  const TDateTime stamp = StrToDateTime(ToLatin1(archive->text()));
  // Over a database that is there, only a security administrator of it may
  // restore, and on a server the restore runs with his log-in.
  const std::string target = ServerDatabaseName(ServerText(), DbAliasService->AliasPath(aliasName));
  std::optional<db::ServiceLogin> administrator;
  // The assignment runs only when the restore would replace a database. For a new one
  // administrator stays empty and the restore goes on; a refused log-in ends here.
  if (RestoreReplacesDatabase(target) && !(administrator = AdministratorAllowsRestore(target))) return;
  THourglassScope busy;
  try {
    // Done before the controls are disabled, so an error leaves the dialog ready for another try.
    DbArchiveService->SetServerName(ServerText());
  } catch (const std::exception& error) {
    ShowError(error);
    return;
  }
  for (QWidget* control : std::initializer_list<QWidget*>{OKButton, CancelButton, ServersComboBox, ServerBrowseButton,
                                                          IbGdbListBox, IbArchivesListBox})
    control->setEnabled(false);
  // Must stand before StartThread, so that it is in place while the thread is made; it is
  // destroyed when this function returns, even if the thread is still running.
  const TBackupRestoreLogInScope logIn(administrator);
  // The maker runs at once and may use the locals, but the callback captures only this, as it may
  // run after they are gone.
  StartThread([&] {
    return std::make_unique<TQORRestoreThread>(*DbArchiveService, aliasName, stamp,
                                               [this](TQorArchiveThread& thread) { ThreadTerminate(thread); });
  });
}

void TQorMavrelMetadataRestoreForm::ThreadTerminate(TQorArchiveThread& thread) {
  // The closing words say where the restore put the database, from what it reports.
  const auto* restore = dynamic_cast<const TQORRestoreThread*>(&thread);
  // For another kind of thread the cast gives null and the plain finished message is used.
  EndThread(thread, restore ? RestoreClosingWords(restore->Outcome(), RestoreFinishedMessage) : RestoreFinishedMessage,
            thread.ErrorMessage());
}
