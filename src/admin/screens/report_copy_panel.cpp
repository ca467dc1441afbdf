/*
 * Shows the report set-ups of two users and copies one over the other. Choosing a user reads that
 * user's options through ListUser, which fills the matching list and returns the set-up; the
 * source user's set-up is kept in FFromSetup. Copying works on the names in the combos at that
 * moment, reads the source again, asks for confirmation and writes straight to the target user's
 * options. The panel class adds a caption, the permission check and the initial focus around this
 * frame.
 */
#include "admin/screens/report_copy_panel.h"

#include <QGroupBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "admin/screens/panel_helpers.h"
#include "ui/controls/key_value_combo.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/metadata/ini_options_service.h"
#include "foundation/services/metadata/metadata_services.h"
#include "foundation/services/options/option_files.h"
#include "foundation/services/security/permits.h"
#include "foundation/services/security/qor_ibx_auth_constants.h"
#include "ground/values/text_basics.h"
#include "ground/db/database.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ui/widgets/latin1_text.h"
#include "reportframework/rules/report_files.h"
#include "taxrules/rules/lookups/tax_utilities.h"

namespace {

// Constructing this object at program start is what registers the panel, so nothing needs to refer
// to it by name.
const TFormClassRegistration ReportCopyRegistration =
    PanelRegistration<TQorSysPrefReportCopyForm>("TQorSysPrefReportCopyForm");

// Every user code but the restricted accounts, read in a transaction that
// changes nothing.
std::vector<std::string> UserCodes() {
  std::vector<std::string> codes;
  db::Database* open = OpenTaxDatabase();
  // Without an open database the list is empty and both combos stay empty; no error is raised.
  if (open == nullptr) return codes;
  db::Database& database = *open;
  db::Transaction transaction(database);
  // The code is lowered before the comparison, so the accounts in the clause have to be written in
  // lower case to be excluded.
  db::Statement query(database,
                      "Select * from sy_ath_users where Lower(User_Code) not in (" + RestrictedUserClause() +
                          ") order by User_Code",
                      &transaction);
  // Trimmed like the results of FromUser and ToUser, so that a code picked from the list and the
  // same code typed by hand compare equal.
  for (query.Execute(); !query.Eof(); query.Next()) codes.push_back(Trim(query.FieldByName("User_Code").AsString()));
  query.Close();
  transaction.Rollback();
  return codes;
}

TTestQORComboBox* NewUserCombo(QWidget* parent, const char* name) {
  auto* combo = new TTestQORComboBox(parent);
  combo->setObjectName(name);
  // An editable combo can hold a name that is not in its list, so the frame reads the combo's text
  // and not its index.
  combo->setEditable(true);
  return combo;
}

QTreeWidget* NewSetupList(QWidget* parent, const char* name) {
  auto* list = new QTreeWidget(parent);
  list->setObjectName(name);
  list->setColumnCount(2);
  list->setHeaderLabels({"Name", "Value"});
  list->setRootIsDecorated(false);
  list->setSelectionMode(QAbstractItemView::NoSelection);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  return list;
}

TReportFolders ProgramReportFolders() { return {GetReportFilesPath(), GetReportMetadataPath()}; }

}  // namespace

TQorSysPrefReportCopyFrame::TQorSysPrefReportCopyFrame(QWidget* parent) : TQORUIFrame(parent) {
  setObjectName("frameReportCopy");
  cbCopyFromUserName = NewUserCombo(this, "cbCopyFromUserName");
  cbCopyToUserName = NewUserCombo(this, "cbCopyToUserName");
  lvCopyFromUserReports = NewSetupList(this, "lvCopyFromUserReports");
  lvCopyToUserReports = NewSetupList(this, "lvCopyToUserReports");
  btnCopy = new QPushButton("&Copy", this);
  btnCopy->setObjectName("btnCopy");

  // Row 0 holds the label and the combo; the heading and the list below span both columns. The
  // label is the combo's buddy, so its mnemonic moves the focus there; the two boxes use different
  // letters, N and A, to keep the shortcuts apart.
  const auto userBox = [this](const char* title, const char* key, TTestQORComboBox* combo, QTreeWidget* list) {
    auto* box = new QGroupBox(title, this);
    auto* nameLabel = new QLabel(key, box);
    nameLabel->setBuddy(combo);
    auto* layout = new QGridLayout(box);
    layout->addWidget(nameLabel, 0, 0);
    layout->addWidget(combo, 0, 1);
    layout->addWidget(new QLabel("Reports Assigned to", box), 1, 0, 1, 2);
    layout->addWidget(list, 2, 0, 1, 2);
    layout->setColumnStretch(1, 1);
    return box;
  };
  auto* users = new QGridLayout;
  users->addWidget(userBox("Copy from User", "&Name:", cbCopyFromUserName, lvCopyFromUserReports), 0, 0);
  users->addWidget(userBox("Copy to User", "N&ame:", cbCopyToUserName, lvCopyToUserReports), 0, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnCopy);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(users, 1);
  layout->addLayout(buttons);

  // The captions must be in place before a user is listed, since ListUser passes them on to turn
  // tasks into captions. Without an options file the map stays empty.
  if (AppOptionsFile) FClassCaptions = PrimaryTaskCaptions(*AppOptionsFile, SourceAppIs());
  // The users are loaded before the signals are connected, so filling the combos triggers no
  // handlers. The button therefore needs the explicit update at the end of the constructor.
  LoadUsers();
  connect(cbCopyFromUserName, QOverload<int>::of(&QComboBox::activated), this, [this] { cbCopyFromUserNameCloseUp(); });
  connect(cbCopyToUserName, QOverload<int>::of(&QComboBox::activated), this, [this] { cbCopyToUserNameCloseUp(); });
  for (TTestQORComboBox* combo : {cbCopyFromUserName, cbCopyToUserName})
    connect(combo, &QComboBox::currentTextChanged, this, [this] { UpdateCopyButton(); });
  connect(btnCopy, &QPushButton::clicked, this, [this] { btnCopyClick(); });
  UpdateCopyButton();
}

void TQorSysPrefReportCopyFrame::LoadUsers() {
  const std::vector<std::string> codes = UserCodes();
  for (TTestQORComboBox* combo : {cbCopyFromUserName, cbCopyToUserName}) {
    combo->Clear();
    for (const std::string& code : codes) combo->AddItemValuePair(code, code);
    // Qt makes the first item added to an empty combo the current one; index -1 takes that back,
    // so that no user is preselected and copying starts disabled.
    combo->setCurrentIndex(-1);
  }
}

std::string TQorSysPrefReportCopyFrame::FromUser() const { return Trim(ToLatin1(cbCopyFromUserName->currentText())); }

std::string TQorSysPrefReportCopyFrame::ToUser() const { return Trim(ToLatin1(cbCopyToUserName->currentText())); }

void TQorSysPrefReportCopyFrame::UpdateCopyButton() {
  btnCopy->setEnabled(!FromUser().empty() && !ToUser().empty());
}

// Clears the list first, so that an empty name or an absent options service leaves no lines of the
// former user behind and returns an empty set-up. Otherwise the callback fills the local set-up
// from the user's options, and its entries become the rows.
TReportSetup TQorSysPrefReportCopyFrame::ListUser(const TTestQORComboBox* combo, QTreeWidget* list) {
  list->clear();
  TReportSetup setup;
  const std::string user = Trim(ToLatin1(combo->currentText()));
  if (user.empty() || !UserINIOptionsService) return setup;
  WithUserOptions(*UserINIOptionsService, user, [&](TCustomIniFile& options) {
    setup = ListReportSetup(options, FClassCaptions, ProgramReportFolders());
  });
  for (const TReportSetupEntry& entry : setup.Entries)
    new QTreeWidgetItem(list, {ToQString(entry.TaskCaption), ToQString(entry.ReportCaption)});
  for (int column = 0; column < 2; ++column) list->resizeColumnToContents(column);
  return setup;
}

void TQorSysPrefReportCopyFrame::cbCopyFromUserNameCloseUp() {
  // The return value is kept here because it is the source of a copy; the handler for the target
  // user needs just the display and drops it.
  FFromSetup = ListUser(cbCopyFromUserName, lvCopyFromUserReports);
  UpdateCopyButton();
}

void TQorSysPrefReportCopyFrame::cbCopyToUserNameCloseUp() {
  ListUser(cbCopyToUserName, lvCopyToUserReports);
  UpdateCopyButton();
}

void TQorSysPrefReportCopyFrame::btnCopyClick() {
  // Both names are trimmed but compared with their case. This check comes before anything is read
  // or written.
  if (FromUser() == ToUser()) {
    MsgDlg("The copy from user may not be the same as the copy to user.", mtError, TMsgDlgButtons{mbOK}, 0);
    return;
  }
  // Read again because the name may have been typed, or the stored options changed, since the list
  // was last filled. An absent options service also gives an empty set-up, so the check below ends
  // the copy before the service is dereferenced further down.
  FFromSetup = ListUser(cbCopyFromUserName, lvCopyFromUserReports);
  if (FFromSetup.Entries.empty()) {
    MsgDlg("The copy from user does not have any reports assigned to them.", mtError, TMsgDlgButtons{mbOK}, 0);
    return;
  }
  // Any answer other than Yes, closing the box included, leaves the target user untouched.
  if (MsgDlg("Are you sure you wish to copy the reports to this user?  NOTE:  Once this is done, it cannot be "
             "undone even by cancelling the form.",
             mtConfirmation, TMsgDlgButtons{mbYes, mbNo}, 0) != mrYes)
    return;
  // The target's options are changed and written out inside the callback, while the options object
  // is available. This happens at once and does not wait for the dialog's Apply.
  WithUserOptions(*UserINIOptionsService, ToUser(), [&](TCustomIniFile& options) {
    CopyReportSetup(FFromSetup, options);
    options.UpdateFile();
  });
  // Reads the target's options back from the service, so the right-hand list shows what was stored
  // and not merely what was meant to be copied.
  cbCopyToUserNameCloseUp();
  MsgDlg("The report setup has been copied.", mtInformation, TMsgDlgButtons{mbOK}, 0);
}

TQorSysPrefReportCopyForm::TQorSysPrefReportCopyForm()
    : TReportPrefsCaptionPanel("TQorSysPrefReportCopyForm", "Copy Reports To Another User", false) {
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(NewPanelCaption(this, "Copy Reports To Another User"));
  frameReportCopy = new TQorSysPrefReportCopyFrame(this);
  layout->addWidget(frameReportCopy, 1);
}

bool TQorSysPrefReportCopyForm::Permits() {
  return Permits_Copy_Report();
}

bool TQorSysPrefReportCopyForm::SetFocustoFirstControl() {
  // Focus goes to the source user, the first choice a copy needs; true reports that a control took
  // it.
  frameReportCopy->cbCopyFromUserName->setFocus();
  return true;
}
