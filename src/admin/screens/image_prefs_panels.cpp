/*
 * Builds the preference page that chooses how attached images and documents are filed and where
 * the two image folders lie, and connects the tax program's version of it to the stored options.
 * The base constructor makes the controls; SetupAsPreferenceForm then calls the virtual LoadData
 * once, so the derived page runs the base defaults first and puts the stored values over them.
 * Edits stay in the controls until ApplyUpdates writes them. ValidateUpdates and ApplyUpdates do
 * nothing on a page that was not loaded, so controls nobody filled cannot overwrite stored
 * options.
 */
#include "admin/screens/image_prefs_panels.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "admin/screens/panel_helpers.h"
#include "admin/screens/sys_option_panel.h"
#include "ui/controls/combo_edit.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/security/permits.h"
#include "platform/images/image_utils.h"
#include "ui/widgets/forms/form_classes.h"
#include "framework/screens/preference_panels.h"
#include "taxrules/rules/sysoptions/sys_option_kinds.h"

namespace {

// Built during static initialisation. The text is the class name, which the constructor also sets
// as the object name, so a rename has to change both.
const TFormClassRegistration ImagesPrefsRegistration =
    PanelRegistration<TQorImagesPrefsPanelForm>("TQorImagesPrefsPanelForm");
const TFormClassRegistration JXImagePrefsRegistration =
    PanelRegistration<TJXImagePrefsPanelForm>("TJXImagePrefsPanelForm");

// The three buttons come back through the reference parameters. Radio buttons exclude one another
// within one parent, so the separate group boxes let images and documents each keep their own
// choice. A prefix of rbImage gives the object names rbImageCopy, rbImageMove and rbImageLeave.
QGroupBox* NewModeGroup(QWidget* parent, const char* title, QRadioButton*& copy, QRadioButton*& move,
                        QRadioButton*& leave, const char* namePrefix) {
  auto* group = new QGroupBox(QString::fromLatin1(title), parent);
  auto* layout = new QVBoxLayout(group);
  const std::string prefix = namePrefix;
  copy = NewRadioButton(group, (prefix + "Copy").c_str(), "Copy and Rename to Network Share");
  move = NewRadioButton(group, (prefix + "Move").c_str(), "Move to Network Share");
  leave = NewRadioButton(group, (prefix + "Leave").c_str(), "Leave at Original Path");
  for (QRadioButton* button : {copy, move, leave}) layout->addWidget(button);
  return group;
}

TQorComboEdit* NewPathEdit(QWidget* parent, const char* name) {
  auto* edit = new TQorComboEdit(parent);
  edit->setObjectName(name);
  edit->SetShowButton(false);
  edit->setMinimumWidth(200);
  return edit;
}

QPushButton* NewButton(QWidget* parent, const char* name, const char* caption) {
  auto* button = new QPushButton(QString::fromLatin1(caption), parent);
  button->setObjectName(name);
  return button;
}

// Mode 1 checks move, 2 checks leave, and 0 or another number checks copy, so one button is
// checked whatever was stored. ApplyUpdates writes the same numbers back.
void CheckMode(int mode, QRadioButton* copy, QRadioButton* move, QRadioButton* leave) {
  (mode == 1 ? move : mode == 2 ? leave : copy)->setChecked(true);
}

}  // namespace

TQorImagesPrefsPanelForm::TQorImagesPrefsPanelForm() {
  setObjectName("TQorImagesPrefsPanelForm");
  auto* images = NewModeGroup(this, "Images", rbImageCopy, rbImageMove, rbImageLeave, "rbImage");
  auto* documents = NewModeGroup(this, "Documents", rbDocumentCopy, rbDocumentMove, rbDocumentLeave, "rbDocument");

  auto* paths = new QGroupBox("Paths", this);
  auto* grid = new QGridLayout(paths);
  edtCommonPath = NewPathEdit(paths, "edtCommonPath");
  btnBrowseCommon = NewButton(paths, "btnBrowseCommon", "&Browse");
  btnTestCommon = NewButton(paths, "btnTestCommon", "&Test Connection");
  edtSecuredPath = NewPathEdit(paths, "edtSecuredPath");
  btnBrowseSecured = NewButton(paths, "btnBrowseSecured", "B&rowse");
  btnTestSecured = NewButton(paths, "btnTestSecured", "Te&st Connection");
  // Each path takes two grid rows, the label above the edit and its buttons: row 0 fills grid rows
  // 0 and 1, row 1 fills grid rows 2 and 3. The buddy sends the label's Alt key to the edit.
  const auto addPath = [grid, paths](int row, const char* caption, TQorComboEdit* edit, QPushButton* browse,
                                     QPushButton* test) {
    auto* label = new QLabel(QString::fromLatin1(caption), paths);
    label->setBuddy(edit);
    grid->addWidget(label, row * 2, 0, 1, 3);
    grid->addWidget(edit, row * 2 + 1, 0);
    grid->addWidget(browse, row * 2 + 1, 1);
    grid->addWidget(test, row * 2 + 1, 2);
  };
  addPath(0, "&Common Image Path:", edtCommonPath, btnBrowseCommon, btnTestCommon);
  addPath(1, "S&ecured Image Path:", edtSecuredPath, btnBrowseSecured, btnTestSecured);
  // The edits and buttons must exist by now, since ConnectPath takes the pointers by value.
  ConnectPath(edtCommonPath, btnBrowseCommon, btnTestCommon, "Common Image Folder", "images");
  ConnectPath(edtSecuredPath, btnBrowseSecured, btnTestSecured, "Secured Image Folder", "securedimages");

  auto* layout = new QGridLayout(ScrolledPageContent(this));
  layout->addWidget(NewPanelCaption(this, "Images"), 0, 0, 1, 2);
  layout->addWidget(images, 1, 0);
  layout->addWidget(documents, 1, 1);
  layout->addWidget(paths, 2, 0, 1, 2);
  // Row 3 is empty and takes the spare height, which keeps the groups at the top.
  layout->setRowStretch(3, 1);
}

// The handlers keep browseTitle and defaultName as bare pointers, so callers must pass text that
// outlives the page, such as string literals.
void TQorImagesPrefsPanelForm::ConnectPath(TQorComboEdit* edit, QPushButton* browse, QPushButton* test,
                                           const char* browseTitle, const char* defaultName) {
  connect(browse, &QPushButton::clicked, this, [this, edit, browseTitle] {
    const std::string folder = BrowseForFolder(browseTitle, edit->Text(), true);
    // An empty answer means no folder was chosen; the edit keeps its text.
    if (folder.empty()) return;
    edit->SetText(WithFolderSeparator(folder));
    UpdateBRFromUI();
  });
  connect(edit, &TQorComboEdit::OnExit, this, [this, edit, defaultName] {
    if (edit->Text().empty()) {
      const std::string updates = SysOptionUpdatesFolder();
      edit->SetText(updates + defaultName + updates.back());
    } else {
      edit->SetText(WithFolderSeparator(edit->Text()));
    }
    UpdateBRFromUI();
  });
  // Tests the text now in the edit, whether stored or not, and changes nothing.
  connect(test, &QPushButton::clicked, this, [edit] {
    if (TQorImageUtils::IsValidImageFolder(edit->Text())) {
      MsgDlg("Connection Successful.", mtInformation, TMsgDlgButtons{mbOK}, 0);
    } else {
      MsgDlg(
          "The image folder must point to an existing folder.  Update paths must be specified in UNC format "
          "(\\\\server\\share\\folder) or Absolute format (c:\\temp).",
          mtError, TMsgDlgButtons{mbOK}, 0);
    }
  });
}

void TQorImagesPrefsPanelForm::SetupAsPreferenceForm() {
  if (FLoaded) return;
  // Set before LoadData, so a second call returns at once and does not replace the user's edits
  // with loaded values.
  FLoaded = true;
  LoadData();
}

// The focus goes to the checked image button, so entering the page does not change the choice.
bool TQorImagesPrefsPanelForm::SetFocustoFirstControl() {
  (rbImageCopy->isChecked() ? rbImageCopy : rbImageMove->isChecked() ? rbImageMove : rbImageLeave)->setFocus();
  return true;
}

void TQorImagesPrefsPanelForm::LoadData() {
  rbImageCopy->setChecked(true);
  rbDocumentMove->setChecked(true);
}

TJXImagePrefsPanelForm::TJXImagePrefsPanelForm() {
  setObjectName("TJXImagePrefsPanelForm");
  // ApplyUpdates stores the options inside StoreSysOptionsInOneWork, so this object is told not to
  // run a transaction of its own.
  FOptions.OwnTransaction = false;
}

bool TJXImagePrefsPanelForm::Permits() {
  return TaxDatabaseOpen() && !Permits_SysAdmin();
}

void TJXImagePrefsPanelForm::LoadData() {
  // The base defaults come first; the calls below then replace both choices and fill the paths.
  TQorImagesPrefsPanelForm::LoadData();
  CheckMode(FOptions.GetCopyModeForImages(), rbImageCopy, rbImageMove, rbImageLeave);
  CheckMode(FOptions.GetCopyModeForDocuments(), rbDocumentCopy, rbDocumentMove, rbDocumentLeave);
  edtCommonPath->SetText(FOptions.GetSysImagePath());
  edtSecuredPath->SetText(FOptions.GetSysSecuredImagePath());
}

bool TJXImagePrefsPanelForm::ValidateUpdates() {
  // The texts are compared as they stand: two equal paths are refused, two blank ones included,
  // while a difference in letter case counts as different folders.
  if (!Loaded() || edtCommonPath->Text() != edtSecuredPath->Text()) return true;
  MsgDlg(
      "Common image path and secured image path may not be set to the same folder.  Please change the paths to "
      "different folders before saving.",
      mtError, TMsgDlgButtons{mbOK}, 0);
  return false;
}

void TJXImagePrefsPanelForm::ApplyUpdates() {
  if (!Loaded()) return;
  StoreSysOptionsInOneWork([this] {
    // Images copy unless move or leave is checked; documents leave unless copy or move is.
    FOptions.SetCopyModeForImages(rbImageMove->isChecked() ? 1 : rbImageLeave->isChecked() ? 2 : 0);
    // The last case differs from the images above: with no document button checked the mode is 2,
    // not 0.
    FOptions.SetCopyModeForDocuments(rbDocumentCopy->isChecked() ? 0 : rbDocumentMove->isChecked() ? 1 : 2);
    FOptions.SetSysImagePath(edtCommonPath->Text());
    FOptions.SetSysSecuredImagePath(edtSecuredPath->Text());
  });
}
