/*
 * Provides the preference pages for the metadata database: folders, aliases, archives and the
 * administrator's password. The base class brings the services to the alias service's server once,
 * before a page first reads from them, then has UpdateView fill the controls at every setup. The
 * folders page copies its fields into the service's model when hidden, validated or applied, while
 * the aliases page reads its grid directly when it validates and applies. The archives page only
 * displays, and the password page writes only when something was typed. Service access goes
 * through one helper that raises when a service does not exist.
 */
#include "admin/screens/metadata_panels.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>

#include "admin/screens/panel_helpers.h"
#include "admin/screens/text_panels.h"
#include "foundation/services/dialogs/cursor_stack.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/metadata/admin_password_store.h"
#include "foundation/services/metadata/db_alias_service.h"
#include "foundation/services/metadata/db_archive_service.h"
#include "foundation/services/metadata/db_folder_service.h"
#include "foundation/services/metadata/metadata_services.h"
#include "foundation/services/metadata/os_options_service.h"
#include "ground/values/date_texts.h"
#include "ground/values/text_basics.h"
#include "ui/widgets/forms/form_classes.h"
#include "ui/widgets/latin1_text.h"

namespace {

// Shared by the connection test and the validation of the folders page, so both report a bad
// folder in the same words.
constexpr const char* UpdatesFolderMessage =
    "The \"Updates\" setting must point to an existing folder.  Update paths must be specified in UNC format "
    "(\\\\server\\share\\folder) or Absolute format (c:\\temp).";

// Turns a service pointer that is still empty into an exception with a readable text instead of a
// null dereference. The reference is valid only as long as the global pointer keeps its object, so
// callers fetch it anew in each method.
template <class TService>
TService& Service(const std::unique_ptr<TService>& service) {
  if (!service) throw std::runtime_error("The metadata services are not started.");
  return *service;
}

QPushButton* MetadataButton(QWidget* parent, const char* name, const char* caption) {
  auto* button = new QPushButton(QString::fromLatin1(caption), parent);
  button->setObjectName(name);
  // In a dialog, push buttons are auto-default and Enter could press one of them; switching that
  // off keeps Enter in a field from opening a browse window or deleting a row.
  button->setAutoDefault(false);
  return button;
}

std::string Text(const QLineEdit* edit) {
  return ToLatin1(edit->text());
}

const TFormClassRegistration MetadataPanelRegistrations[] = {
    PanelRegistration<TQorMavrelMetadataDbFoldersPanelForm>("TQorMavrelMetadataDbFoldersPanelForm"),
    PanelRegistration<TQorMavrelMetadataDbAliasesPanelForm>("TQorMavrelMetadataDbAliasesPanelForm"),
    PanelRegistration<TQorMavrelMetadataDbArchivesPanelForm>("TQorMavrelMetadataDbArchivesPanelForm"),
    PanelRegistration<TQorMavrelMetadataSysdbaPanelForm>("TQorMavrelMetadataSysdbaPanelForm"),
};

}  // namespace

// The base.

TQorMavrelMetadataPanelForm::TQorMavrelMetadataPanelForm(const char* className, const char* title) {
  setObjectName(className);
  // The caption is only created here; each derived constructor puts it at the top of its own
  // layout.
  lblPanelCaption = NewPanelCaption(this, title);
}

bool TQorMavrelMetadataPanelForm::Permits() {
  return PermitsSecurityAdmin();
}

// May be called repeatedly: the services are synchronised once, but the view is refilled from them
// each time.
void TQorMavrelMetadataPanelForm::SetupAsPreferenceForm() {
  if (!FSynced) {
    // The pages work on the alias service's server.
    SyncServicesToAliasServerName();
    FLocalMachine = Service(DbAliasService).ServerNameIsLocalMachine();
    // Set last, so that an exception from the lines above leaves the page unsynchronised: the next
    // setup tries again, and hideEvent writes nothing in the meantime.
    FSynced = true;
  }
  if (TQorSetControlColors* colors = ControlColors()) colors->SetStandardColors(this);
  UpdateView();
  FormUpdateUIAction();
}

// Carries the entries into the model when the user turns to another page, since the next setup
// refills the controls from there. Before the first synchronisation the controls were never
// filled, and copying them would overwrite the model with blanks.
void TQorMavrelMetadataPanelForm::hideEvent(QHideEvent* event) {
  if (FSynced) UpdateModel();
  TQorCategoryDetailPanelForm::hideEvent(event);
}

// Accepts whatever was entered; pages with rules of their own override this.
bool TQorMavrelMetadataPanelForm::ValidateUpdates() {
  UpdateModel();
  return true;
}

void TQorMavrelMetadataPanelForm::ApplyUpdates() {
  UpdateModel();
}

// Shows the message only for a failed check and returns the flag unchanged, so that a caller can
// combine several checks into one result.
bool TQorMavrelMetadataPanelForm::CheckIsValid(bool valid, const std::string& message) {
  if (!valid) MsgDlg(message, mtError, TMsgDlgButtons{mbOK}, 0);
  return valid;
}

// Folders.

TQorMavrelMetadataDbFoldersPanelForm::TQorMavrelMetadataDbFoldersPanelForm()
    : TQorMavrelMetadataPanelForm("TQorMavrelMetadataDbFoldersPanelForm", "Folders") {
  auto* grid = new QGridLayout;
  // Builds one line of the grid and stores the new widgets through the reference parameters, which
  // are the form's own members.
  const auto row = [&](int index, const char* caption, const char* edit, const char* browse, const char* title,
                       QLineEdit*& editField, QPushButton*& browseField) {
    editField = new QLineEdit(this);
    editField->setObjectName(edit);
    auto* label = new QLabel(QString::fromLatin1(caption), this);
    label->setBuddy(editField);
    browseField = MetadataButton(this, browse, "Browse");
    grid->addWidget(label, index, 0);
    grid->addWidget(editField, index, 1);
    grid->addWidget(browseField, index, 2);
    // The click handler outlives this lambda call, so it captures the pointer by value. The title
    // may be kept as a bare pointer because the callers below pass string literals.
    QLineEdit* target = editField;
    connect(browseField, &QPushButton::clicked, this, [target, title] {
      const std::string folder = BrowseForFolder(title, ToLatin1(target->text()), true);
      // An empty answer leaves the field as it was.
      if (!folder.empty()) target->setText(ToQString(folder));
    });
  };
  row(0, "Aliases", "edtAliases", "btnBrowseAliases", "Aliases Folder", edtAliases, btnBrowseAliases);
  row(1, "Archives", "edtArchives", "btnBrowseArchives", "Archives Folder", edtArchives, btnBrowseArchives);
  row(2, "Updates", "edtUpdates", "btnBrowseUpdates", "Updates Folder", edtUpdates, btnBrowseUpdates);
  row(3, "Reports", "edtReports", "btnBrowseReports", "Reports Folder", edtReports, btnBrowseReports);
  // Takes the service's method as a member pointer and calls it at the click, not now, so the page
  // can be built before the services are started. Updates has no such button, which leaves the
  // fourth column of row 2 empty.
  const auto defaultButton = [&](int index, const char* name, QLineEdit* edit,
                                 std::string (TQorDbFolderService::*folder)() const) {
    QPushButton* button = MetadataButton(this, name, "Default");
    grid->addWidget(button, index, 3);
    connect(button, &QPushButton::clicked, this,
            [edit, folder] { edit->setText(ToQString((Service(DbFolderService).*folder)())); });
    return button;
  };
  btnDefaultAliases = defaultButton(0, "btnDefaultAliases", edtAliases, &TQorDbFolderService::DefaultAliasesFolder);
  btnDefaultArchives =
      defaultButton(1, "btnDefaultArchives", edtArchives, &TQorDbFolderService::DefaultArchivesFolder);
  btnDefaultReports = defaultButton(3, "btnDefaultReports", edtReports, &TQorDbFolderService::DefaultReportsFolder);
  btnTestConnection = MetadataButton(this, "btnTestConnection", "Test Connection");
  connect(btnTestConnection, &QPushButton::clicked, this, [this] { TestConnectionClick(); });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblPanelCaption);
  layout->addLayout(grid);
  auto* test = new QHBoxLayout;
  test->addStretch(1);
  test->addWidget(btnTestConnection);
  layout->addLayout(test);
  layout->addStretch(1);
}

// A suite without a folder entry shows four blank fields; the entry itself is not added until
// UpdateModel runs.
void TQorMavrelMetadataDbFoldersPanelForm::UpdateView() {
  TQorDbFolderService& service = Service(DbFolderService);
  const TQorDbFolder* folder = service.GetSuiteFolder();
  edtAliases->setText(folder ? ToQString(folder->DefaultAliasFolder) : QString());
  edtArchives->setText(folder ? ToQString(folder->DefaultArchivesFolder) : QString());
  edtUpdates->setText(folder ? ToQString(folder->UpdatesFolder) : QString());
  edtReports->setText(folder ? ToQString(folder->ReportsFolder) : QString());
  // These two buttons work only when the alias server is this machine. Updates and Reports stay
  // available for a remote server as well.
  btnBrowseAliases->setEnabled(LocalMachine());
  btnBrowseArchives->setEnabled(LocalMachine());
}

void TQorMavrelMetadataDbFoldersPanelForm::UpdateModel() {
  TQorDbFolderService& service = Service(DbFolderService);
  TQorDbFolder* folder = service.GetSuiteFolder();
  // Adds the suite's entry on first use. ValidateUpdates relies on it: it calls this method first
  // and then dereferences GetSuiteFolder without a null test.
  if (folder == nullptr) {
    folder = &service.Folders().Add();
    folder->Suite = service.GetSuite();
  }
  // Changes the service's model in memory only; the service's ApplyUpdates is what stores it, and
  // CancelUpdates replaces it by reloading.
  folder->DefaultAliasFolder = Trim(Text(edtAliases));
  folder->DefaultArchivesFolder = Trim(Text(edtArchives));
  folder->UpdatesFolder = Trim(Text(edtUpdates));
  folder->ReportsFolder = Trim(Text(edtReports));
}

void TQorMavrelMetadataDbFoldersPanelForm::TestConnectionClick() {
  THourglassScope hourglass;
  // Judges the text now in the field and leaves the model alone, so a path can be tried before it
  // is accepted.
  if (Service(DbFolderService).IsValidUpdatesFolder(Trim(Text(edtUpdates))))
    MsgDlg("Connection Successful.", mtInformation, TMsgDlgButtons{mbOK}, 0);
  else
    CheckIsValid(false, UpdatesFolderMessage);
}

bool TQorMavrelMetadataDbFoldersPanelForm::ValidateUpdates() {
  UpdateModel();
  const TQorDbFolderService& service = Service(DbFolderService);
  const TQorDbFolder& folder = *service.GetSuiteFolder();
  // Each later check stands to the left of "&& valid", so it runs even after a failure. With bad
  // Updates and Reports folders the user sees both messages in one pass and the result is false;
  // with "valid &&" in front, the first failure would hide the rest.
  bool valid = CheckIsValid(service.IsValidUpdatesFolder(folder.UpdatesFolder), UpdatesFolderMessage);
  valid = CheckIsValid(service.IsValidDefaultAliasFolder(folder.DefaultAliasFolder),
                       "The \"Aliases\" setting must point to an existing folder.  It cannot be set to a UNC path "
                       "or a relative path.") &&
          valid;
  valid = CheckIsValid(service.IsValidArchivesFolder(folder.DefaultArchivesFolder),
                       "The \"Archives\" setting must point to an existing folder.  Archive paths must be specified "
                       "un UNC format (\\\\server\\share\\folder) or Absolute format (c:\\temp).") &&
          valid;
  valid = CheckIsValid(service.IsValidReportsFolder(folder.ReportsFolder),
                       "The \"Reports\" setting must point to an existing folder.  It cannot be set to a relative "
                       "path.") &&
          valid;
  return valid;
}

void TQorMavrelMetadataDbFoldersPanelForm::ApplyUpdates() {
  // The base copies the fields into the model first; without that the service would store the
  // values of the last copy.
  TQorMavrelMetadataPanelForm::ApplyUpdates();
  // A failure is shown by the dialog, which stays open.
  Service(DbFolderService).ApplyUpdates();
  // Reached only when the write succeeded. After an exception the entered values are still in the
  // model for another attempt.
  Service(DbFolderService).ReloadFolders();
}

void TQorMavrelMetadataDbFoldersPanelForm::CancelUpdates() {
  // Drops what UpdateModel put into the model, for instance when the page was hidden before the
  // dialog was cancelled.
  Service(DbFolderService).ReloadFolders();
}

// Aliases.

TQorMavrelMetadataDbAliasesPanelForm::TQorMavrelMetadataDbAliasesPanelForm()
    : TQorMavrelMetadataPanelForm("TQorMavrelMetadataDbAliasesPanelForm", "Aliases") {
  cxgAliases = new QTableWidget(0, 2, this);
  cxgAliases->setObjectName("cxgAliases");
  cxgAliases->setHorizontalHeaderLabels({"Alias", "Server Path"});
  cxgAliases->horizontalHeader()->setStretchLastSection(true);
  cxgAliases->setColumnWidth(0, 140);
  cxgAliases->setSelectionBehavior(QAbstractItemView::SelectRows);
  cxgAliases->setSelectionMode(QAbstractItemView::SingleSelection);
  btnNew = MetadataButton(this, "btnNew", "&New");
  btnDelete = MetadataButton(this, "btnDelete", "&Delete");
  btnBrowse = MetadataButton(this, "btnBrowse", "&Browse");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton* button : {btnNew, btnDelete, btnBrowse}) buttons->addWidget(button);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblPanelCaption);
  layout->addWidget(cxgAliases, 1);
  layout->addLayout(buttons);
  connect(btnNew, &QPushButton::clicked, this, [this] { NewClick(); });
  connect(btnDelete, &QPushButton::clicked, this, [this] { DeleteClick(); });
  connect(btnBrowse, &QPushButton::clicked, this, [this] { BrowseClick(); });
  // Fires for changes made by code as well as by the user, which is why the methods that fill the
  // grid raise FFilling first.
  connect(cxgAliases, &QTableWidget::cellChanged, this, [this](int row, int column) { AliasCellChanged(row, column); });
  connect(cxgAliases, &QTableWidget::currentCellChanged, this, [this] { FormUpdateUIAction(); });
}

// Appends a row without setting off AliasCellChanged. The former flag is restored rather than
// cleared: called from UpdateView it stays true for the rows still to come, called from NewClick
// it goes back to false.
void TQorMavrelMetadataDbAliasesPanelForm::AddRow(const std::string& alias, const std::string& path) {
  const bool filling = FFilling;
  FFilling = true;
  const int row = cxgAliases->rowCount();
  cxgAliases->insertRow(row);
  auto* aliasItem = new QTableWidgetItem(ToQString(alias));
  // The user role keeps the last accepted name, which AliasCellChanged puts back when the cell is
  // blanked.
  aliasItem->setData(Qt::UserRole, ToQString(alias));
  cxgAliases->setItem(row, 0, aliasItem);
  cxgAliases->setItem(row, 1, new QTableWidgetItem(ToQString(path)));
  FFilling = filling;
}

void TQorMavrelMetadataDbAliasesPanelForm::UpdateView() {
  FFilling = true;
  cxgAliases->setRowCount(0);
  const TQorDbAliases& aliases = Service(DbAliasService).Aliases();
  std::vector<std::pair<std::string, std::string>> rows;
  for (int i = 0; i < aliases.Count(); ++i) rows.emplace_back(aliases.GetItem(i).AliasName, aliases.GetItem(i).Path);
  // Sorts a copy, by alias and then by path, so the service's own order is untouched. The
  // comparison goes by character code, which puts "Z" before "a".
  std::sort(rows.begin(), rows.end());
  for (const auto& [alias, path] : rows) AddRow(alias, path);
  FFilling = false;
  // Selecting a cell also triggers currentCellChanged and so refreshes the buttons.
  if (cxgAliases->rowCount() > 0) cxgAliases->setCurrentCell(0, 0);
}

// Keeps alias names from becoming blank. If "MAIN" is overwritten with spaces, the cell returns to
// "MAIN" and a message follows; any other text becomes the new name to fall back on. Paths are not
// judged here but in ValidateUpdates.
void TQorMavrelMetadataDbAliasesPanelForm::AliasCellChanged(int row, int column) {
  if (FFilling || column != 0) return;
  QTableWidgetItem* item = cxgAliases->item(row, 0);
  if (item == nullptr) return;
  // Both setText and setData raise cellChanged again, so the flag keeps this method from calling
  // itself.
  FFilling = true;
  if (item->text().trimmed().isEmpty()) {
    item->setText(item->data(Qt::UserRole).toString());
    // Lowered before the message, because the modal box runs its own event loop and changes made
    // after it must be judged again.
    FFilling = false;
    MsgDlg("Alias cannot be blank.", mtError, TMsgDlgButtons{mbOK}, 0);
    return;
  }
  item->setData(Qt::UserRole, item->text());
  FFilling = false;
}

bool TQorMavrelMetadataDbAliasesPanelForm::SetFocustoFirstControl() {
  // An empty grid gets a first row, so there is a cell to type in.
  if (cxgAliases->rowCount() == 0) NewClick();
  cxgAliases->setFocus();
  return true;
}

void TQorMavrelMetadataDbAliasesPanelForm::NewClick() {
  AddRow(NewAliasText, "");
  // AddRow appends without sorting, so the new row is the last one; with three rows before, it is
  // row 3.
  cxgAliases->setCurrentCell(cxgAliases->rowCount() - 1, 0);
  cxgAliases->setFocus();
  FormUpdateUIAction();
}

void TQorMavrelMetadataDbAliasesPanelForm::DeleteClick() {
  const int row = cxgAliases->currentRow();
  if (row < 0) return;
  // The name has to be read before removeRow, which destroys the row's items. The alias leaves the
  // database only when ApplyUpdates passes the collected names on.
  if (const QTableWidgetItem* item = cxgAliases->item(row, 0)) {
    const std::string alias = Trim(ToLatin1(item->text()));
    if (!alias.empty()) FDeletedNames.push_back(alias);
  }
  cxgAliases->removeRow(row);
  FormUpdateUIAction();
}

void TQorMavrelMetadataDbAliasesPanelForm::BrowseClick() {
  const int row = cxgAliases->currentRow();
  if (row < 0) return;
  QTableWidgetItem* pathItem = cxgAliases->item(row, 1);
  const QString path = pathItem ? pathItem->text() : QString();
  // Opens at the current file when the path names one that exists, otherwise in the default
  // aliases folder.
  const QString start = QFileInfo(path).isFile() ? path : ToQString(Service(DbFolderService).DefaultAliasesFolder());
  const QString chosen = QFileDialog::getOpenFileName(
      this, QString(), start, "Firebird Databases (*.fdb *.gdb);;All Files (*)");
  if (chosen.isEmpty()) return;
  // A row may lack a path item; the table takes ownership of the one set here.
  if (pathItem == nullptr) cxgAliases->setItem(row, 1, pathItem = new QTableWidgetItem);
  pathItem->setText(chosen);
}

void TQorMavrelMetadataDbAliasesPanelForm::FormUpdateUI() {
  // currentRow is -1 when no cell is current, and both buttons act on the current row.
  const bool focused = cxgAliases->currentRow() >= 0;
  btnDelete->setEnabled(cxgAliases->rowCount() > 0 && focused);
  btnBrowse->setEnabled(LocalMachine() && focused);
}

// Gives the trimmed rows as they will be validated and stored: rows without a name are skipped,
// and each name appears once.
std::vector<std::pair<std::string, std::string>> TQorMavrelMetadataDbAliasesPanelForm::AliasRows() const {
  std::vector<std::pair<std::string, std::string>> rows;
  for (int row = 0; row < cxgAliases->rowCount(); ++row) {
    const QTableWidgetItem* alias = cxgAliases->item(row, 0);
    const QTableWidgetItem* path = cxgAliases->item(row, 1);
    const std::string name = alias ? Trim(ToLatin1(alias->text())) : std::string();
    if (name.empty()) continue;
    const std::string value = path ? Trim(ToLatin1(path->text())) : std::string();
    // A repeated name keeps its first position but takes the later path: A=c:\1, B=c:\2, A=c:\3
    // gives A=c:\3, B=c:\2. Names differing in case count as different.
    const auto same = std::find_if(rows.begin(), rows.end(), [&](const auto& kept) { return kept.first == name; });
    if (same != rows.end())
      same->second = value;
    else
      rows.emplace_back(name, value);
  }
  return rows;
}

bool TQorMavrelMetadataDbAliasesPanelForm::ValidateUpdates() {
  const TQorDbAliasService& service = Service(DbAliasService);
  bool valid = true;
  // The check comes before "&& valid", so each alias with a bad path gets its own message. An
  // empty grid passes.
  for (const auto& [alias, path] : AliasRows())
    valid = CheckIsValid(service.IsValidAliasPath(path), "The Server Path for Alias \"" + alias +
                                                             "\" must point to an existing file. It cannot be set to "
                                                             "a UNC path or a relative path.") &&
            valid;
  return valid;
}

void TQorMavrelMetadataDbAliasesPanelForm::ApplyUpdates() {
  // Deletes and updates go in one transaction of the metadata database.
  Service(DbAliasService).ApplyAliasEdits(FDeletedNames, AliasRows());
  // Cleared only after the service returned; if it raises, the names are kept and the next attempt
  // deletes them again.
  FDeletedNames.clear();
}

void TQorMavrelMetadataDbAliasesPanelForm::CancelUpdates() {
  Service(DbAliasService).ReloadAliases();
}

// Archives.

TQorMavrelMetadataDbArchivesPanelForm::TQorMavrelMetadataDbArchivesPanelForm()
    : TQorMavrelMetadataPanelForm("TQorMavrelMetadataDbArchivesPanelForm", "Archives") {
  cbAliases = new QComboBox(this);
  cbAliases->setObjectName("cbAliases");
  auto* aliasesLabel = new QLabel("Aliases", this);
  aliasesLabel->setBuddy(cbAliases);
  lvArchives = new QTreeWidget(this);
  lvArchives->setObjectName("lvArchives");
  lvArchives->setHeaderLabels({"Stamp", "Comment", "Stamp"});
  lvArchives->setRootIsDecorated(false);
  // The hidden third column repeats the stamp text of the first.
  lvArchives->setColumnHidden(2, true);
  lvArchives->setColumnWidth(0, 160);
  lblArchivePath = new QLabel(this);
  lblArchivePath->setObjectName("lblArchivePath");
  btnDelete = MetadataButton(this, "btnDelete", "&Delete");
  btnDelete->hide();
  auto* top = new QHBoxLayout;
  top->addWidget(aliasesLabel);
  top->addWidget(cbAliases, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblPanelCaption);
  layout->addLayout(top);
  layout->addWidget(lvArchives, 1);
  layout->addWidget(lblArchivePath);
  connect(cbAliases, &QComboBox::currentTextChanged, this, [this] { AliasChange(); });
  connect(lvArchives, &QTreeWidget::currentItemChanged, this, [this] { ShowArchivePath(); });
}

void TQorMavrelMetadataDbArchivesPanelForm::UpdateView() {
  TStringList names;
  Service(DbAliasService).AssignAliasNamesTo(names);
  QStringList items;
  for (int i = 0; i < names.Count(); ++i) items << ToQString(names[i]);
  items.sort();
  // Clearing and refilling the box would otherwise run AliasChange for passing states; it is
  // called once below, when the first alias is selected. It also runs when there are no aliases,
  // and then empties the list.
  const QSignalBlocker blocker(cbAliases);
  cbAliases->clear();
  cbAliases->addItems(items);
  cbAliases->setCurrentIndex(items.isEmpty() ? -1 : 0);
  AliasChange();
}

void TQorMavrelMetadataDbArchivesPanelForm::AliasChange() {
  lblArchivePath->clear();
  lvArchives->clear();
  const TQorDbArchiveService& service = Service(DbArchiveService);
  const std::string alias = ToLatin1(cbAliases->currentText());
  const TQorDbArchives& archives = service.Archives();
  for (int i = 0; i < archives.Count(); ++i) {
    const TQorDbArchive& archive = archives.GetItem(i);
    // The service holds archives of other suites too, so both the suite and the alias have to
    // match.
    if (archive.Suite != service.GetSuite() || archive.AliasName != alias) continue;
    const QString stamp = ToQString(DateTimeToStr(archive.ArchiveStamp));
    new QTreeWidgetItem(lvArchives, {stamp, ToQString(archive.Comment), stamp});
  }
  // A list without archives gets one blank row, which ShowArchivePath recognises by its empty
  // stamp.
  if (lvArchives->topLevelItemCount() == 0) new QTreeWidgetItem(lvArchives, QStringList{"", "", ""});
  lvArchives->sortItems(0, Qt::AscendingOrder);
}

// Finds the selected archive by alias and stamp, reading the stamp back from the row's text. The
// label is cleared first, so it stays blank for the placeholder row, for no selection and for an
// archive that is not found.
void TQorMavrelMetadataDbArchivesPanelForm::ShowArchivePath() {
  lblArchivePath->clear();
  const QTreeWidgetItem* item = lvArchives->currentItem();
  if (item == nullptr || item->text(0).isEmpty()) return;
  const TQorDbArchiveService& service = Service(DbArchiveService);
  TDateTime stamp = 0;
  try {
    stamp = StrToDateTime(ToLatin1(item->text(0)));
  } catch (const std::exception&) {
    // A stamp text that cannot be parsed falls back to the present time instead of raising, and
    // the lookup goes on with that.
    stamp = ArchiveStampNow();
  }
  if (const TQorDbArchive* archive =
          service.Archives().FindAliasNameArchiveStamp(ToLatin1(cbAliases->currentText()), stamp))
    lblArchivePath->setText(ToQString(archive->ArchivePath));
}

// The administrator's password.

TQorMavrelMetadataSysdbaPanelForm::TQorMavrelMetadataSysdbaPanelForm()
    : TQorMavrelMetadataPanelForm("TQorMavrelMetadataSysdbaPanelForm", "System Database Administrator") {
  edtPassword = new QLineEdit(this);
  edtPassword->setObjectName("edtPassword");
  // What is typed is masked, and UpdateView reports only whether a password is kept, without
  // putting it into this field.
  edtPassword->setEchoMode(QLineEdit::Password);
  edtPassword->setFont(QFont("Monospace"));
  auto* label = new QLabel("Password", this);
  label->setBuddy(edtPassword);
  lblKept = new QLabel(this);
  lblKept->setObjectName("lblKept");
  auto* row = new QHBoxLayout;
  row->addWidget(label);
  row->addWidget(edtPassword, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblPanelCaption);
  layout->addLayout(row);
  layout->addWidget(lblKept);
  layout->addStretch(1);
}

void TQorMavrelMetadataSysdbaPanelForm::UpdateView() {
  // Asks by the server's raw name, so the answer concerns the current alias server alone.
  const bool kept = KeptAdminPassword(Service(DbAliasService).RawServerName()).has_value();
  lblKept->setText(kept ? "A password is kept for this server; type a new one to replace it."
                        : "No password is kept for this server.");
}

void TQorMavrelMetadataSysdbaPanelForm::ApplyUpdates() {
  const std::string password = ToLatin1(edtPassword->text());
  // An empty field means no change: the kept password remains, and this page offers no way to
  // remove it.
  if (password.empty()) return;
  TQorOsOptionsService& options = Service(OsOptionsService);
  options.FirebirdSysdbaPassword = password;
  // The flag is set along with the password, before the service applies its options.
  options.KeepFirebirdSysdbaPassword = true;
  // A failure is shown by the dialog, which stays open.
  options.ApplyUpdates();
  // Emptied only after a successful write, so a failed one leaves the entry for another try and a
  // second Apply does not write it again. UpdateView then brings the notice up to date.
  edtPassword->clear();
  UpdateView();
}
