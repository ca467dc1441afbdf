/*
 * Builds four preference panels and moves their settings between the screen and the stores behind
 * them: the User option file for the updates address, the proxy and SQL tracing, the App option
 * file for the start-up check, and the application options for custom links. A constructor creates
 * the controls, connects the handlers, loads the stored values and then brings the enabled states
 * or rows in line with them. What the user changes stays in the controls until ApplyUpdates writes
 * it. The store a panel uses must be available before the panel is made, because the accessors
 * throw otherwise.
 */
#include "framework/screens/preference_panels.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QFileInfo>
#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "foundation/services/database/sql_trace_settings.h"
#include "foundation/services/dialogs/cursor_stack.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/files/shell_open.h"
#include "foundation/services/logging/log_file.h"
#include "foundation/services/metadata/metadata_services.h"
#include "foundation/services/options/option_files.h"
#include "foundation/services/options/update_settings.h"
#include "ground/values/qor_strings_url.h"
#include "ground/values/text_basics.h"
#include "ui/controls/currency_edits.h"
#include "ui/controls/read_only_buttons.h"
#include "ui/widgets/forms/form_classes.h"
#include "ui/widgets/latin1_text.h"

namespace {

// Borrowed, not owned: nothing here deletes it, so whoever sets it must keep the file alive until
// it is set back to nullptr.
TCustomIniFile* gApplicationOptionsFile = nullptr;

// Names a control and hands back the same pointer with its own type, so a control can be created,
// named and assigned in one expression. Ownership stays with the Qt parent given to the
// constructor.
template <class T>
T* PanelControl(T* control, const char* name) {
  control->setObjectName(QString::fromLatin1(name));
  return control;
}

// The option files and folder services take std::string, so text leaves the edits through this one
// Latin-1 conversion; ToQString is its counterpart on loading.
std::string PanelText(const QLineEdit* edit) {
  return ToLatin1(edit->text());
}

// [Internet] of the User file (the address and the proxy) and of the App
// file (the start-up check).
constexpr const char* PanelInternetSection = "Internet";

// Turns a missing option file into an exception with a readable message instead of a null
// dereference. The reference is taken afresh in each method and not kept in the panel.
TCustomIniFile& PanelUserOptions() {
  if (!UserOptionsFile) throw std::runtime_error("The User option file is not open.");
  return *UserOptionsFile;
}

// Same rule as PanelUserOptions, for the App file that holds the start-up check.
TCustomIniFile& PanelAppOptions() {
  if (!AppOptionsFile) throw std::runtime_error("The App option file is not open.");
  return *AppOptionsFile;
}

// The style sheet keeps the background white in both states; without it a disabled edit would take
// the grey of the platform style.
void PanelSetEditEnabledWhite(QLineEdit* edit, bool enabled) {
  edit->setEnabled(enabled);
  edit->setStyleSheet(QStringLiteral("QLineEdit { background: white; }"));
}

// Ties a class name to a factory and to the static Permits check, so a panel can be made from its
// name and refused before it is constructed. The names are looked up as text and must match the
// strings used by callers.
const TFormClassRegistration PanelRegistrations[] = {
    {"TQorCheckForUpdatesPreferencesPanelForm",
     [] { return std::make_unique<TQorCheckForUpdatesPreferencesPanelForm>(); },
     &TQorCheckForUpdatesPreferencesPanelForm::Permits},
    {"TQorIbxTracePreferencesPanelForm", [] { return std::make_unique<TQorIbxTracePreferencesPanelForm>(); },
     &TQorIbxTracePreferencesPanelForm::Permits},
    {"TQorStartupPreferencesPanelForm", [] { return std::make_unique<TQorStartupPreferencesPanelForm>(); },
     &TQorStartupPreferencesPanelForm::Permits},
    {"TQorWebsiteLinksPanelForm", [] { return std::make_unique<TQorWebsiteLinksPanelForm>(); },
     &TQorWebsiteLinksPanelForm::Permits},
};

}  // namespace

// The first word of an entry is the program and the rest are its arguments; the whole entry is
// passed on to SpawnDetached. An entry may have no arguments, as the last one shows.
const std::vector<std::vector<std::string>> NetworkSettingsPrograms = {
    {"gnome-control-center", "network"}, {"kcmshell6", "kcm_proxy"}, {"kcmshell5", "proxy"},
    {"cinnamon-settings", "network"},    {"nm-connection-editor"}};

// Builds the message shown by InternetOptionsActionExecute when no settings program could be
// started. It reads the environment of this process at the moment of the call, so a change made
// later in the desktop session does not appear.
std::string ProxySourceText() {
  // The variables the download library reads.
  std::string set;
  // A variable that exists but is empty counts as not set. Values pass through
  // AddressWithoutCredentials first, since a proxy address may carry a user name and password that
  // should not appear on the screen.
  for (const char* name :
       {"https_proxy", "HTTPS_PROXY", "http_proxy", "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY"})
    if (const char* value = std::getenv(name); value && *value)
      set += std::string("\n    ") + name + "=" + AddressWithoutCredentials(value);
  // The sentence ends in one of two ways: with no variable found it says the connection is direct,
  // otherwise it lists one indented name=value line for each variable found, in the order of the
  // array above.
  return "No network settings program is installed on this computer.\n\n"
         "Updates are fetched through the proxy server of this panel when \"Use Proxy Server\" is checked. "
         "Otherwise they go through the proxy named by the environment variables https_proxy and http_proxy "
         "of the session that starts the program" +
         (set.empty() ? std::string("; none is set, so the connection is direct.") : "; set now:" + set);
}

// A file set by SetApplicationOptionsFile wins over the service, and the service is not even
// looked at in that case. Without either one the call throws.
TCustomIniFile& ApplicationOptions() {
  if (gApplicationOptionsFile != nullptr) return *gApplicationOptionsFile;
  if (!AppINIOptionsService) throw std::runtime_error("The application options are not available.");
  return AppINIOptionsService->GetINI();
}

// Takes effect at the next call of ApplicationOptions; a reference obtained earlier still points
// to the previous file.
void SetApplicationOptionsFile(TCustomIniFile* file) {
  gApplicationOptionsFile = file;
}

// The two lists are matched by position, not by the number in the key: the title at index i
// belongs to the URL at index i. That holds because ApplyUpdates of the links panel writes a Url
// and a Title key for each stored row.
void GetCustomWebSites(TStringList& urls, TStringList& titles) {
  urls.Clear();
  titles.Clear();
  TStringList lines;
  ApplicationOptions().ReadSectionValues("WebSites", lines);
  for (int i = 0; i < lines.Count(); ++i) {
    std::string key = lines.Names(i);
    // Lower-casing the key makes the search ignore case: WebSite1Url becomes website1url and
    // matches "url". A key with neither word is skipped, and one containing both would go into
    // both lists.
    std::transform(key.begin(), key.end(), key.begin(), AsciiLower);
    if (key.find("url") != std::string::npos) urls.Add(lines.ValueFromIndex(i));
    if (key.find("title") != std::string::npos) titles.Add(lines.ValueFromIndex(i));
  }
}

// The handlers are connected to clicked, which Qt emits for user clicks and not for setChecked, so
// loading the values at the end does not run them. That is why the last line calls the check box
// handler itself.
TQorCheckForUpdatesPreferencesPanelForm::TQorCheckForUpdatesPreferencesPanelForm() {
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PanelControl(new QLabel(tr("Check for Updates"), this), "CheckforUpdatesLabel"));
  auto* urlRow = new QHBoxLayout();
  auto* urlLabel = PanelControl(new QLabel(tr("Updates URL:"), this), "UpdatesURLLabel");
  UpdatesURLEdit = PanelControl(new QLineEdit(this), "UpdatesURLEdit");
  urlLabel->setBuddy(UpdatesURLEdit);
  DefaultButton = PanelControl(new QPushButton(tr("&Default"), this), "DefaultButton");
  InternetOptionsButton = PanelControl(new QPushButton(tr("Internet &Options"), this), "InternetOptionsButton");
  // The address on a row of its own, wide enough to read whole; its commands under it.
  layout->addWidget(urlLabel);
  layout->addWidget(UpdatesURLEdit);
  // The stretch comes before the buttons and so pushes them to the right edge of the row.
  urlRow->addStretch(1);
  urlRow->addWidget(DefaultButton);
  urlRow->addWidget(InternetOptionsButton);
  layout->addLayout(urlRow);
  layout->addWidget(PanelControl(new QLabel(tr("Proxies"), this), "ProxiesLabel"));
  UseProxyServerCheckBox = PanelControl(new QCheckBox(tr("Use Proxy Server"), this), "UseProxyServerCheckBox");
  layout->addWidget(UseProxyServerCheckBox);
  auto* proxy = new QFormLayout();
  ProxyServerEdit = PanelControl(new QLineEdit(this), "ProxyServerEdit");
  ProxyPortEdit = NewCountEdit(this, "ProxyPortEdit", 5);
  // A port of zero is shown as an empty field, which stands for no port. The upper limit 65535 is
  // the highest TCP port number.
  ProxyPortEdit->SetBlankIfZero(true);
  ProxyPortEdit->SetHasMinValue(true);
  ProxyPortEdit->SetMaxValue(65535);
  ProxyPortEdit->SetHasMaxValue(true);
  proxy->addRow(PanelControl(new QLabel(tr("Proxy Server:"), this), "ProxyServerLabel"), ProxyServerEdit);
  proxy->addRow(PanelControl(new QLabel(tr("Proxy Port:"), this), "ProxyPortLabel"), ProxyPortEdit);
  layout->addLayout(proxy);
  pnlLocalUNC = PanelControl(new QWidget(this), "pnlLocalUNC");
  auto* local = new QGridLayout(pnlLocalUNC);
  local->setContentsMargins(0, 0, 0, 0);
  lbServerName = PanelControl(new QLabel(pnlLocalUNC), "lbServerName");
  UpdatesUNCPath = PanelControl(new QLineEdit(pnlLocalUNC), "UpdatesUNCPath");
  UpdatesBrowseButton = PanelControl(new QPushButton(tr("Browse"), pnlLocalUNC), "UpdatesBrowseButton");
  TestConnectionButton = PanelControl(new QPushButton(tr("Test Connection"), pnlLocalUNC), "TestConnectionButton");
  local->addWidget(PanelControl(new QLabel(tr("Local Path:"), pnlLocalUNC), "Label1"), 0, 0);
  local->addWidget(lbServerName, 0, 1);
  // The path covers columns 0 and 1, under the caption and the server name, which leaves column 2
  // for the two buttons.
  local->addWidget(UpdatesUNCPath, 1, 0, 1, 2);
  local->addWidget(UpdatesBrowseButton, 1, 2);
  local->addWidget(TestConnectionButton, 2, 2);
  layout->addWidget(pnlLocalUNC);
  layout->addStretch(1);
  connect(UseProxyServerCheckBox, &QCheckBox::clicked, this, [this] { UseProxyServerCheckBoxClick(); });
  connect(DefaultButton, &QPushButton::clicked, this, [this] { DefaultButtonClick(); });
  connect(InternetOptionsButton, &QPushButton::clicked, this, [this] { InternetOptionsActionExecute(); });
  connect(UpdatesBrowseButton, &QPushButton::clicked, this, [this] { UpdatesBrowseButtonClick(); });
  connect(TestConnectionButton, &QPushButton::clicked, this, [this] { TestConnectionButtonClick(); });

  // Fetched after the controls exist but before they are filled; if the User file is not open, the
  // constructor ends here with an exception and Qt's parent ownership cleans up the controls.
  TCustomIniFile& user = PanelUserOptions();
  UpdatesURLEdit->setText(ToQString(GetUpdatesServerAddress()));
  // The server name is set just in this branch. With no open database it stays empty, which hides
  // the local path group below and makes ApplyUpdates skip the folder part.
  if (TaxDatabaseOpen() && DbFolderService) {
    FServerName = DbFolderService->GetServerName();
    // UpdatesFolder is read right after this, so the folder list is loaded first when no suite
    // folder is present yet.
    if (DbFolderService->GetSuiteFolder() == nullptr) DbFolderService->ReloadFolders();
    UpdatesUNCPath->setText(ToQString(DbFolderService->UpdatesFolder()));
  }
  // An empty server name means there is no database folder to edit, so the whole group is hidden
  // instead of showing empty brackets.
  pnlLocalUNC->setVisible(!FServerName.empty());
  lbServerName->setText(QStringLiteral("(%1)").arg(ToQString(FServerName)));
  UseProxyServerCheckBox->setChecked(user.ReadBool(PanelInternetSection, "UseProxyServer", false));
  ProxyServerEdit->setText(ToQString(user.ReadString(PanelInternetSection, "ProxyAddress", "")));
  ProxyPortEdit->setText(ToQString(user.ReadString(PanelInternetSection, "ProxyPort", "")));
  // setChecked does not emit clicked, so the enabled state of the proxy fields has to be set by
  // hand. With the box unchecked this also blanks an address or port that was just loaded.
  UseProxyServerCheckBoxClick();
}

// Unchecking empties the fields as well as disabling them, so the next ApplyUpdates stores an
// empty address and port together with the false flag. Checking the box again does not bring the
// old values back.
void TQorCheckForUpdatesPreferencesPanelForm::UseProxyServerCheckBoxClick() {
  const bool use = UseProxyServerCheckBox->isChecked();
  PanelSetEditEnabledWhite(ProxyServerEdit, use);
  PanelSetEditEnabledWhite(ProxyPortEdit, use);
  if (use) return;
  ProxyServerEdit->clear();
  ProxyPortEdit->clear();
}

// Changes the edit and nothing else; the default address is stored when ApplyUpdates runs.
void TQorCheckForUpdatesPreferencesPanelForm::DefaultButtonClick() {
  UpdatesURLEdit->setText(ToQString(DefaultUpdatesServer()));
}

// A nonzero result of SpawnDetached is treated like having no program at all: in both cases the
// user gets the explanation of where the proxy comes from.
void TQorCheckForUpdatesPreferencesPanelForm::InternetOptionsActionExecute() {
  const std::vector<std::string> program = FirstInstalledProgram(NetworkSettingsPrograms);
  if (program.empty() || SpawnDetached(program) != 0) MsgDlg(ProxySourceText(), mtInformation, {mbOK}, 0);
}

// An empty result leaves the present path as it is, so leaving the folder dialog without a choice
// changes nothing.
void TQorCheckForUpdatesPreferencesPanelForm::UpdatesBrowseButtonClick() {
  const std::string folder = BrowseForFolder("Updates Folder", PanelText(UpdatesUNCPath), false);
  if (!folder.empty()) UpdatesUNCPath->setText(ToQString(folder));
}

// Checks the text in the edit as it stands, stored or not. A failure is reported by throwing and
// success by a message, so there is no result to test.
void TQorCheckForUpdatesPreferencesPanelForm::TestConnectionButtonClick() {
  THourglassScope hourglass;
  const std::string folder = Trim(PanelText(UpdatesUNCPath));
  // An existing absolute folder passes; a network share is reached through its mount.
  const QFileInfo info(ToQString(folder));
  // The empty text is tested on its own, and a relative path is refused even if it exists, since
  // it would depend on the current folder of the program.
  if (folder.empty() || !info.isAbsolute() || !info.isDir())
    throw std::runtime_error(
        "The \"Updates\" setting must point to an existing folder.  Update paths must be specified in UNC format "
        "(\\\\server\\share\\folder) or Absolute format (c:\\temp).");
  MsgDlg("Connection Successful.", mtInformation, {mbOK}, 0);
}

// The option file is written first and the database folder last, so trouble with the folder cannot
// keep the address and proxy settings from being written.
void TQorCheckForUpdatesPreferencesPanelForm::ApplyUpdates() {
  TCustomIniFile& user = PanelUserOptions();
  user.WriteString(PanelInternetSection, "UpdatesServerAddress", PanelText(UpdatesURLEdit));
  user.WriteString(PanelInternetSection, "ProxyAddress", PanelText(ProxyServerEdit));
  user.WriteString(PanelInternetSection, "ProxyPort", PanelText(ProxyPortEdit));
  user.WriteBool(PanelInternetSection, "UseProxyServer", UseProxyServerCheckBox->isChecked());
  // Matches the condition under which the constructor showed the local path group. Without a
  // server name the path edit was hidden and its text must not reach the folder.
  if (FServerName.empty() || !DbFolderService) return;
  try {
    // This changes the folder object in memory; ApplyUpdates of the service is the step that can
    // store it. Without a suite folder the assignment is skipped but the service is still called.
    if (TQorDbFolder* folder = DbFolderService->GetSuiteFolder()) folder->UpdatesFolder = PanelText(UpdatesUNCPath);
    DbFolderService->ApplyUpdates();
  } catch (const std::exception& error) {
    // The other settings are stored; the user learns that the folder is not.
    LogException(error, "TQorCheckForUpdatesPreferencesPanelForm");
    MsgDlg(std::string("The updates folder could not be stored: ") + error.what(), mtError, {mbOK}, 0);
  }
  // Runs after success and after failure alike, because the folder object was already changed
  // before the attempt to store it. A folder pointer taken earlier should not be used past this
  // point.
  DbFolderService->ReloadFolders();
}

// Here too the handlers hang on clicked, so LoadSQLTrace can set check boxes and radio buttons
// without triggering handlers that would overwrite the path edit.
TQorIbxTracePreferencesPanelForm::TQorIbxTracePreferencesPanelForm() {
  auto* layout = new QVBoxLayout(this);
  ckbEnableSQLTrace = PanelControl(new QCheckBox(tr("Enable Interbase Tracing"), this), "ckbEnableSQLTrace");
  layout->addWidget(ckbEnableSQLTrace);
  gbTraceCategories = PanelControl(new QGroupBox(tr("Trace Categories"), this), "gbTraceCategories");
  auto* grid = new QGridLayout(gbTraceCategories);
  // Holds the address of each member pointer beside its object name and caption, so one loop
  // creates the box and assigns the member. A box missing from this table would leave its member
  // unset, and LoadSQLTrace uses them all.
  struct {
    QCheckBox** box;
    const char* name;
    const char* caption;
  } boxes[] = {
      {&cbPrepared, "cbPrepared", "Prepared Query Statements"}, {&cbExecuted, "cbExecuted", "Executed Query Statements"},
      {&cbServerErrors, "cbServerErrors", "Server Error Messages"}, {&cbAllSQL, "cbAllSQL", "All SQL Statements"},
      {&cbConnect, "cbConnect", "Connect / Disconnect"},          {&cbTransaction, "cbTransaction", "Transactions"},
      {&cbMisc, "cbMisc", "&Miscellaneous"},                      {&cbBlob, "cbBlob", "Blob I/O"},
      {&cbFetches, "cbFetches", "Fetch Statements"},              {&ckbServices, "ckbServices", "Services"},
  };
  int index = 0;
  for (auto& box : boxes) {
    *box.box = PanelControl(new QCheckBox(tr(box.caption), gbTraceCategories), box.name);
    // Fills two columns row by row: index 3 (cbAllSQL) gives row 1, column 1. The order of the
    // table is therefore the order on the screen.
    grid->addWidget(*box.box, index / 2, index % 2);
    ++index;
  }
  layout->addWidget(gbTraceCategories);
  rbOutputtoTrace = PanelControl(new QRadioButton(tr("Send Output to Trace Window"), this), "rbOutputtoTrace");
  rbOutputtoFile = PanelControl(new QRadioButton(tr("Send Output to File"), this), "rbOutputtoFile");
  layout->addWidget(rbOutputtoTrace);
  layout->addWidget(rbOutputtoFile);
  auto* pathRow = new QHBoxLayout();
  lblPathFileName = PanelControl(new QLabel(tr("Path/File Name:"), this), "lblPathFileName");
  edtPathFileName = PanelControl(new QLineEdit(this), "edtPathFileName");
  lblPathFileName->setBuddy(edtPathFileName);
  pathRow->addWidget(lblPathFileName);
  pathRow->addWidget(edtPathFileName, 1);
  layout->addLayout(pathRow);
  layout->addStretch(1);
  connect(ckbEnableSQLTrace, &QCheckBox::clicked, this, [this] { ckbEnableSQLTraceClick(); });
  connect(rbOutputtoFile, &QRadioButton::clicked, this, [this] { rbOutputtoFileClick(); });
  connect(rbOutputtoTrace, &QRadioButton::clicked, this, [this] { rbOutputtoTraceClick(); });
  LoadSQLTrace();
}

// The enabled states depend on whether a database is open, which may have changed since the
// constructor ran, so they are worked out again when the panel is shown.
void TQorIbxTracePreferencesPanelForm::showEvent(QShowEvent* event) {
  TQorCategoryDetailPanelForm::showEvent(event);
  FormUpdateUIAction();
}

// Puts the controls back to the stored state, dropping unsaved changes. The categories are loaded
// even when tracing is off, while the output choice and path are loaded just when it is on.
void TQorIbxTracePreferencesPanelForm::LoadSQLTrace() {
  TSqlTraceSettings settings(PanelUserOptions());
  ckbEnableSQLTrace->setChecked(settings.EnableSQLTrace());
  cbPrepared->setChecked(settings.PrepareQueryFlag());
  cbExecuted->setChecked(settings.ExecuteQueryFlag());
  cbServerErrors->setChecked(settings.ServerErrorsFlag());
  cbAllSQL->setChecked(settings.AllSQLFlag());
  cbConnect->setChecked(settings.ConnectDisconnectFlag());
  cbTransaction->setChecked(settings.TransactionsFlag());
  cbMisc->setChecked(settings.MiscFlag());
  cbBlob->setChecked(settings.BlobIOFlag());
  cbFetches->setChecked(settings.FetchesFlag());
  ckbServices->setChecked(settings.ServicesFlag());
  // Qt ignores setChecked(false) on the checked button of an exclusive group, so getting to
  // "neither chosen" goes through SetRadioChecked.
  SetRadioChecked(rbOutputtoFile, false);
  SetRadioChecked(rbOutputtoTrace, false);
  edtPathFileName->clear();
  if (settings.EnableSQLTrace()) {
    // If both output flags were stored, the file wins. If neither was, both radio buttons stay
    // unchecked.
    if (settings.SendOutputtoFile()) {
      rbOutputtoFile->setChecked(true);
      edtPathFileName->setText(ToQString(settings.SQLTracePathFileName()));
    } else if (settings.SendOutputtoTraceWindow()) {
      rbOutputtoTrace->setChecked(true);
    }
  }
  FormUpdateUIAction();
}

// Switching tracing on picks file output as the starting choice; switching it off clears both
// outputs and the path.
void TQorIbxTracePreferencesPanelForm::ckbEnableSQLTraceClick() {
  if (ckbEnableSQLTrace->isChecked()) {
    rbOutputtoFile->setChecked(true);
    // Called directly because setChecked above does not emit clicked, and this handler is what
    // fills in the stored path.
    rbOutputtoFileClick();
  } else {
    SetRadioChecked(rbOutputtoFile, false);
    SetRadioChecked(rbOutputtoTrace, false);
    edtPathFileName->clear();
  }
  FormUpdateUIAction();
}

// The path comes from the User options at each click, not from what the edit held before, since
// choosing the trace window empties the edit.
void TQorIbxTracePreferencesPanelForm::rbOutputtoFileClick() {
  edtPathFileName->setText(ToQString(TSqlTraceSettings(PanelUserOptions()).SQLTracePathFileName()));
  FormUpdateUIAction();
}

void TQorIbxTracePreferencesPanelForm::rbOutputtoTraceClick() {
  edtPathFileName->clear();
  FormUpdateUIAction();
}

// Tracing can be edited only while no database is open. The master check box is locked by an open
// database; the other controls also need that box to be checked.
void TQorIbxTracePreferencesPanelForm::FormUpdateUI() {
  const bool enabled = ckbEnableSQLTrace->isChecked() && !TaxDatabaseOpen();
  ckbEnableSQLTrace->setEnabled(!TaxDatabaseOpen());
  gbTraceCategories->setEnabled(enabled);
  rbOutputtoFile->setEnabled(enabled);
  rbOutputtoTrace->setEnabled(enabled);
  // Tests for "not trace window" rather than "file", so the path also stays editable when neither
  // radio button is chosen.
  const bool toFile = enabled && !rbOutputtoTrace->isChecked();
  lblPathFileName->setEnabled(toFile);
  edtPathFileName->setEnabled(toFile);
  if (rbOutputtoTrace->isChecked()) edtPathFileName->clear();
}

// The section is erased before anything is written, so no stale flag survives. With tracing off
// the method stops there, and the categories and path are gone from the file as well.
void TQorIbxTracePreferencesPanelForm::SaveSQLTrace() {
  TCustomIniFile& user = PanelUserOptions();
  user.EraseSection("InterbaseTrace");
  if (!ckbEnableSQLTrace->isChecked()) return;
  TSqlTraceSettings settings(user);
  settings.SetEnableTraceFlag(true);
  settings.SetPrepareQueryFlag(cbPrepared->isChecked());
  settings.SetExecuteQueryFlag(cbExecuted->isChecked());
  settings.SetServerErrorsFlag(cbServerErrors->isChecked());
  settings.SetAllSQLFlag(cbAllSQL->isChecked());
  settings.SetConnectDisconnectFlag(cbConnect->isChecked());
  settings.SetTransactionsFlag(cbTransaction->isChecked());
  settings.SetMiscFlag(cbMisc->isChecked());
  settings.SetBlobIOFlag(cbBlob->isChecked());
  settings.SetFetchesFlag(cbFetches->isChecked());
  settings.SetServicesFlag(ckbServices->isChecked());
  // At most one output is written; the path is stored for file output alone. With neither button
  // chosen, the section holds the trace flag and the categories but no target.
  if (rbOutputtoTrace->isChecked()) {
    settings.SetSendOutputtoTraceFlag();
  } else if (rbOutputtoFile->isChecked()) {
    settings.SetSendOutputtoFileFlag();
    settings.SetTracePathFileName(PanelText(edtPathFileName));
  }
}

// Loads the stored state last and then updates the interface, since the location edit follows the
// check box.
TQorStartupPreferencesPanelForm::TQorStartupPreferencesPanelForm() {
  auto* layout = new QVBoxLayout(this);
  gbUpdate = PanelControl(new QGroupBox(tr("Updates"), this), "gbUpdate");
  auto* group = new QGridLayout(gbUpdate);
  ckbCheckatStartup = PanelControl(new QCheckBox(tr("Check at Startup"), gbUpdate), "ckbCheckatStartup");
  edtUpdateLocation = PanelControl(new QLineEdit(gbUpdate), "edtUpdateLocation");
  btnUpdateLocation = PanelControl(new QPushButton(QStringLiteral("..."), gbUpdate), "btnUpdateLocation");
  btnUpdateLocation->setFixedWidth(25);
  group->addWidget(ckbCheckatStartup, 0, 0, 1, 3);
  group->addWidget(PanelControl(new QLabel(tr("Location of:"), gbUpdate), "lblLocationOf"), 1, 0);
  group->addWidget(edtUpdateLocation, 1, 1);
  group->addWidget(btnUpdateLocation, 1, 2);
  layout->addWidget(gbUpdate);
  layout->addStretch(1);
  connect(ckbCheckatStartup, &QCheckBox::clicked, this, [this] { FormUpdateUIAction(); });
  connect(btnUpdateLocation, &QPushButton::clicked, this, [this] { btnUpdateLocationClick(); });
  TCustomIniFile& app = PanelAppOptions();
  ckbCheckatStartup->setChecked(app.ReadBool(PanelInternetSection, "CheckforUpdates", false));
  edtUpdateLocation->setText(ToQString(AutoUpdateLocation()));
  FormUpdateUIAction();
}

void TQorStartupPreferencesPanelForm::showEvent(QShowEvent* event) {
  TQorCategoryDetailPanelForm::showEvent(event);
  FormUpdateUIAction();
}

// The location is made read-only and taken out of the tab order instead of being disabled.
// Unchecking the box empties it, so ApplyUpdates then stores an empty location.
void TQorStartupPreferencesPanelForm::FormUpdateUI() {
  const bool check = ckbCheckatStartup->isChecked();
  edtUpdateLocation->setReadOnly(!check);
  edtUpdateLocation->setFocusPolicy(check ? Qt::StrongFocus : Qt::NoFocus);
  edtUpdateLocation->setBackgroundRole(check ? QPalette::Base : QPalette::Button);
  if (!check) edtUpdateLocation->clear();
  btnUpdateLocation->setEnabled(check);
}

// Folder names are stored with a closing slash: /data/new becomes /data/new/, while a result that
// already ends in one is kept. The empty test must come first because back() on an empty string is
// undefined.
void TQorStartupPreferencesPanelForm::btnUpdateLocationClick() {
  const std::string folder = BrowseForFolder("", Trim(PanelText(edtUpdateLocation)), true);
  if (folder.empty()) return;
  edtUpdateLocation->setText(ToQString(folder.back() == '/' ? folder : folder + "/"));
  edtUpdateLocation->setFocus();
}

void TQorStartupPreferencesPanelForm::ApplyUpdates() {
  TCustomIniFile& app = PanelAppOptions();
  app.WriteBool(PanelInternetSection, "CheckforUpdates", ckbCheckatStartup->isChecked());
  app.WriteString(PanelInternetSection, "UpdateLocation", PanelText(edtUpdateLocation));
}

// KeepOneEmptyRow runs on cellChanged, so a fresh row appears as soon as a URL is entered in the
// last one.
TQorWebsiteLinksPanelForm::TQorWebsiteLinksPanelForm() {
  auto* layout = new QVBoxLayout(this);
  lblCustomWebsites = PanelControl(new QLabel(tr("Custom Links"), this), "lblCustomWebsites");
  cxgWebSites = PanelControl(new QTableWidget(0, 2, this), "cxgWebSites");
  cxgWebSites->setProperty("columnNames", QStringList{"cxgWebSites_URL", "cxgWebSites_Title"});
  cxgWebSites->setHorizontalHeaderLabels({tr("URL"), tr("Title")});
  cxgWebSites->horizontalHeader()->setStretchLastSection(true);
  cxgWebSites->setColumnWidth(0, 220);
  cxgWebSites->setTabKeyNavigation(true);
  lblCustomWebsites->setBuddy(cxgWebSites);
  layout->addWidget(lblCustomWebsites);
  layout->addWidget(cxgWebSites, 1);
  connect(cxgWebSites, &QTableWidget::cellChanged, this, [this] { KeepOneEmptyRow(); });
  LoadWebSites();
}

void TQorWebsiteLinksPanelForm::showEvent(QShowEvent* event) {
  TQorCategoryDetailPanelForm::showEvent(event);
  FormUpdateUIAction();
}

// Row count follows the URLs; surplus titles are ignored and a missing title is shown as empty
// text.
void TQorWebsiteLinksPanelForm::LoadWebSites() {
  TStringList urls, titles;
  GetCustomWebSites(urls, titles);
  // setItem would emit cellChanged and run KeepOneEmptyRow in the middle of loading. The block
  // lasts to the end of the method, so the call there is made directly.
  const QSignalBlocker block(cxgWebSites);
  cxgWebSites->setRowCount(urls.Count());
  for (int i = 0; i < urls.Count(); ++i) {
    cxgWebSites->setItem(i, 0, new QTableWidgetItem(ToQString(urls.Strings(i))));
    const std::string title = i < titles.Count() ? titles.Strings(i) : std::string();
    cxgWebSites->setItem(i, 1, new QTableWidgetItem(ToQString(title)));
  }
  KeepOneEmptyRow();
}

// A new link is typed into the empty row at the end.
void TQorWebsiteLinksPanelForm::KeepOneEmptyRow() {
  // Looks at the URL column alone. A cell without an item or with blanks counts as empty: no rows
  // gives one new row, two rows with a filled last URL give a third, and a title alone adds
  // nothing. Inserting a row creates no item, so cellChanged does not call this again.
  const int rows = cxgWebSites->rowCount();
  const QTableWidgetItem* last = rows == 0 ? nullptr : cxgWebSites->item(rows - 1, 0);
  if (rows == 0 || (last != nullptr && !last->text().trimmed().isEmpty())) cxgWebSites->insertRow(rows);
}

bool TQorWebsiteLinksPanelForm::SetFocustoFirstControl() {
  cxgWebSites->setFocus();
  // Row 0 exists at this point because loading ends with KeepOneEmptyRow.
  if (cxgWebSites->currentRow() < 0) cxgWebSites->setCurrentCell(0, 0);
  return true;
}

// Rewrites the whole section from the table, so a link removed from the table disappears from the
// options too.
void TQorWebsiteLinksPanelForm::ApplyUpdates() {
  TCustomIniFile& options = ApplicationOptions();
  options.EraseSection("WebSites");
  // Rows added by KeepOneEmptyRow have no items until something is typed, so a missing item has to
  // read as empty text.
  auto cell = [this](int row, int column) {
    const QTableWidgetItem* item = cxgWebSites->item(row, column);
    return item == nullptr ? std::string() : ToLatin1(item->text());
  };
  for (int row = 0; row < cxgWebSites->rowCount(); ++row) {
    const std::string url = cell(row, 0);
    if (Trim(url).empty()) continue;
    std::string title = cell(row, 1);
    if (Trim(title).empty()) title = url;
    // The key uses the table row, not a running count: with links in rows 0 and 2 and an empty row
    // 1, the keys are WebSite1Url and WebSite3Url. Reading goes by order, so the gap closes on the
    // next load.
    const std::string key = "WebSite" + std::to_string(row + 1);
    options.WriteString("WebSites", key + "Url", url);
    options.WriteString("WebSites", key + "Title", title);
  }
  QApplication::processEvents();
  options.UpdateFile();
}
