/*
 * Lets the user choose a folder of delivered files, tick the ones to process and unpack them into
 * a second folder. The file location box holds folder and mask together; leaving it splits the
 * text into FZipLocation and FFileMask and refills the list if either changed. The ticks in the
 * list are the only record of the selection, and CheckedFiles reads them afresh for counting,
 * naming and unpacking. FLoading silences the list's change signal while code alters rows, and
 * OnUpdate tells the owner about changes. UnzipFiles makes no folder check itself, so Validate
 * belongs before it.
 */
#include "importexport/screens/zip_extract_frame.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/services/dialogs/message_dialogs.h"
#include "framework/screens/tool_windows.h"
#include "ground/values/text_basics.h"
#include "importexport/rules/zipextract/delivery_unpacker.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"
#include "ui/widgets/forms/control_colors.h"
#include "ui/widgets/forms/secondary_form.h"
#include "ui/widgets/latin1_text.h"

namespace {

const char* const BrowseTitle = "Extracted Files Folder";

// Brings folders to one form, so they can be compared and joined with a file name: " C:/in "
// becomes "C:/in/". An empty folder stays empty, since a lone slash would mean the root.
std::string WithSlash(std::string folder) {
  folder = Trim(folder);
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace

TVNSZipExtractFrame::TVNSZipExtractFrame(QWidget* parent) : TQORFrame(parent) {
  setObjectName(QStringLiteral("ZipExtractFrame"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* group = new QGroupBox(QStringLiteral("Files"), this);
  group->setObjectName(QStringLiteral("grpFiles"));
  outer->addWidget(group);
  auto* grid = new QGridLayout(group);

  edtZipLocation = new QLineEdit(group);
  edtZipLocation->setObjectName(QStringLiteral("edtZipLocation"));
  btnBrowseZip = new QPushButton(QStringLiteral("Br&owse"), group);
  btnBrowseZip->setObjectName(QStringLiteral("btnBrowseZip"));
  edtExtractLocation = new QLineEdit(group);
  edtExtractLocation->setObjectName(QStringLiteral("edtExtractLocation"));
  btnBrowseExtract = new QPushButton(QStringLiteral("Bro&wse"), group);
  btnBrowseExtract->setObjectName(QStringLiteral("btnBrowseExtract"));
  lvFiles = new QListWidget(group);
  lvFiles->setObjectName(QStringLiteral("lvFiles"));
  cbSelectAll = new QCheckBox(QStringLiteral("Select &All"), group);
  cbSelectAll->setObjectName(QStringLiteral("cbSelectAll"));
  // LoadZipList copies this state to new rows, so files start out ticked.
  cbSelectAll->setChecked(true);

  grid->addWidget(new QLabel(QStringLiteral("File Location:"), group), 0, 0, 1, 2);
  grid->addWidget(edtZipLocation, 1, 0);
  grid->addWidget(btnBrowseZip, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("Move ASCII files to the following location:"), group), 2, 0, 1, 2);
  grid->addWidget(edtExtractLocation, 3, 0);
  grid->addWidget(btnBrowseExtract, 3, 1);
  grid->addWidget(new QLabel(QStringLiteral("Files to process:"), group), 4, 0);
  grid->addWidget(cbSelectAll, 4, 1);
  grid->addWidget(lvFiles, 5, 0, 1, 2);
  grid->setRowStretch(5, 1);

  // The typed folders take effect when the focus leaves their box, which eventFilter watches for.
  edtZipLocation->installEventFilter(this);
  edtExtractLocation->installEventFilter(this);
  connect(btnBrowseZip, &QPushButton::clicked, this, [this] { btnBrowseZipClick(); });
  connect(btnBrowseExtract, &QPushButton::clicked, this, [this] { btnBrowseExtractClick(); });
  // clicked fires for the user's action only. With toggled, clearing the box from code could run
  // this handler and untick every row.
  connect(cbSelectAll, &QCheckBox::clicked, this, [this](bool checked) { cbSelectAllClick(checked); });
  connect(lvFiles, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    // Filling the list and Select All change many rows; without this test each would trigger its
    // own update.
    if (FLoading) return;
    // Unticking one file also clears Select All. Ticking it again does not restore Select All.
    if (item->checkState() != Qt::Checked && cbSelectAll->isChecked()) {
      const QSignalBlocker quiet(cbSelectAll);
      cbSelectAll->setChecked(false);
    }
    RunUpdate();
  });
}

void TVNSZipExtractFrame::LoadOptionLocations() {
  edtZipLocation->setText(ToQString(gGlobalSysOption.GetImportZipFileDir()));
  // Setting text moves no focus, so the exit handler is called by hand to split the text and load
  // the list.
  edtZipLocationExit();
  SetExtractLocation(gGlobalSysOption.GetImportExtractDir());
}

bool TVNSZipExtractFrame::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    if (watched == edtZipLocation) edtZipLocationExit();
    if (watched == edtExtractLocation) edtExtractLocationExit();
  }
  // The event is passed on in every case, because the edit box needs its own focus handling.
  return TQORFrame::eventFilter(watched, event);
}

// Refills the list but neither writes the edit box nor calls OnUpdate; callers do that where they
// need it.
void TVNSZipExtractFrame::SetZipLocation(const std::string& folder) {
  FZipLocation = WithSlash(folder);
  LoadZipList();
}

void TVNSZipExtractFrame::SetExtractLocation(const std::string& folder) {
  const std::string extract = WithSlash(folder);
  if (extract == FExtractLocation) return;
  FExtractLocation = extract;
  edtExtractLocation->setText(ToQString(extract));
}

void TVNSZipExtractFrame::SetFileMask(const std::string& mask) {
  if (mask == FFileMask) return;
  // Stored before the refill below, which selects files by this mask.
  FFileMask = mask;
  edtZipLocation->setText(ToQString(FZipLocation + FFileMask));
  RefreshZipList();
  RunUpdate();
}

std::string TVNSZipExtractFrame::GetWorkFolder() const {
  return DeliveryWorkFolder(FExtractLocation);
}

void TVNSZipExtractFrame::edtZipLocationExit() {
  std::string folder;
  std::string mask;
  SplitZipLocation(Trim(ToLatin1(edtZipLocation->text())), folder, mask);
  // Refills only on a real change, because a refill discards individual ticks. WithSlash makes
  // C:/in count as equal to the stored C:/in/.
  if (mask != FFileMask || WithSlash(folder) != FZipLocation) {
    FFileMask = mask;
    SetZipLocation(folder);
  }
  RunUpdate();
}

void TVNSZipExtractFrame::edtExtractLocationExit() {
  const std::string text = Trim(ToLatin1(edtExtractLocation->text()));
  if (text != FExtractLocation) SetExtractLocation(text);
}

void TVNSZipExtractFrame::btnBrowseZipClick() {
  const std::string folder = BrowseForFolder(BrowseTitle, FZipLocation, false);
  if (folder.empty()) return;
  FZipLocation = WithSlash(folder);
  // Choosing another folder keeps the current mask.
  edtZipLocation->setText(ToQString(FFileMask.empty() ? FZipLocation : FZipLocation + FFileMask));
  LoadZipList();
  RunUpdate();
}

void TVNSZipExtractFrame::btnBrowseExtractClick() {
  const std::string folder = BrowseForFolder(BrowseTitle, FExtractLocation, false);
  if (!folder.empty()) SetExtractLocation(folder);
}

// Colours set on the frame itself come first; otherwise they are looked up through the parents on
// each call, and the result may be null.
const TQorSetControlColors* TVNSZipExtractFrame::RowColors() const {
  return FColors != nullptr ? FColors : TQorSecondaryForm::FindParentQORSetControlColors(this);
}

// Rebuilds the list from the folder and gives every row the Select All state, so earlier single
// ticks are lost. A blank folder leaves the list empty.
void TVNSZipExtractFrame::LoadZipList() {
  FLoading = true;
  lvFiles->clear();
  if (!Trim(FZipLocation).empty()) {
    const TQorSetControlColors* colors = RowColors();
    for (const std::string& name : DeliveryFiles(FZipLocation, FFileMask)) {
      // Creating the item with the list as parent already appends it, so count() includes it
      // below: the first row sees 1 and gets the odd colour.
      auto* item = new QListWidgetItem(ToQString(name), lvFiles);
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(cbSelectAll->isChecked() ? Qt::Checked : Qt::Unchecked);
      if (colors != nullptr)
        item->setBackground(lvFiles->count() % 2 == 1 ? colors->OddRowColor : colors->EvenRowColor);
    }
  }
  FLoading = false;
}

void TVNSZipExtractFrame::RefreshZipList() {
  if (!Trim(FZipLocation).empty()) LoadZipList();
}

void TVNSZipExtractFrame::cbSelectAllClick(bool checked) {
  // Keeps the row signals quiet, so the owner gets one update at the end instead of one for each
  // file.
  FLoading = true;
  for (int row = 0; row < lvFiles->count(); ++row) lvFiles->item(row)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
  FLoading = false;
  RunUpdate();
}

std::vector<std::string> TVNSZipExtractFrame::CheckedFiles() const {
  std::vector<std::string> files;
  for (int row = 0; row < lvFiles->count(); ++row)
    if (lvFiles->item(row)->checkState() == Qt::Checked) files.push_back(ToLatin1(lvFiles->item(row)->text()));
  return files;
}

bool TVNSZipExtractFrame::GetIsFileSelected() const {
  return GetFileCount() > 0;
}

int TVNSZipExtractFrame::GetFileCount() const {
  return static_cast<int>(CheckedFiles().size());
}

// n counts ticked files from 0, not rows. With A, B and C listed and B unticked, 1 gives C; a
// number out of range gives an empty string.
std::string TVNSZipExtractFrame::GetFileName(int n) const {
  const std::vector<std::string> files = CheckedFiles();
  return n >= 0 && n < static_cast<int>(files.size()) ? files[static_cast<std::size_t>(n)] : std::string();
}

void TVNSZipExtractFrame::RunUpdate() {
  if (OnUpdate) OnUpdate();
}

void TVNSZipExtractFrame::ShowFieldError(const std::string& message, QWidget* field) {
  MsgDlg(message, mtError, {mbOK}, 0);
  // A hidden or disabled field cannot usefully take the focus, so then only the message is shown.
  if (field->isEnabled() && field->isVisible()) field->setFocus();
}

bool TVNSZipExtractFrame::Validate() {
  const std::string extractText = Trim(ToLatin1(edtExtractLocation->text()));
  const std::string failure = CheckDeliveryFolders(extractText, FZipLocation);
  if (failure.empty()) return true;
  // The field is picked by the wording of the message, so these texts must match those
  // CheckDeliveryFolders returns; any other message leads to the extract box.
  const bool aboutZip = failure == "ZIP folder does not exist." || failure.starts_with("The File Location");
  ShowFieldError(failure, aboutZip ? static_cast<QWidget*>(edtZipLocation) : edtExtractLocation);
  return false;
}

void TVNSZipExtractFrame::UnzipFiles() {
  const std::vector<std::string> files = CheckedFiles();
  TQorProgressForm progress(window());
  // The progress window appears only when something is ticked, but the unpacking call below is
  // made even with an empty list.
  if (!files.empty()) {
    progress.ProgressLabel->setText(QStringLiteral("Scanning for files"));
    progress.ProgressBar->setRange(0, static_cast<int>(files.size()));
    progress.ProgressBar->setValue(0);
    progress.show();
  }
  const TDeliveryUnpack unpack =
      UnpackDelivery(FZipLocation, files, FExtractLocation, [&progress](int position, int maximum, const std::string& text) {
        progress.ProgressBar->setRange(0, maximum);
        progress.ProgressBar->setValue(position);
        progress.ProgressLabel->setText(ToQString(text));
        // The work runs on the screen's own thread, so pending events must be handled here for the
        // window to repaint and a click on cancel to be noticed. The return value then reports
        // whether to go on.
        QApplication::processEvents();
        return !progress.Cancelled();
      });
  progress.close();
  if (unpack.Warnings.empty()) return;
  std::string text;
  // Puts a line break between warnings but none before the first, so they appear together in one
  // message.
  for (const std::string& warning : unpack.Warnings) text += (text.empty() ? "" : "\n") + warning;
  MsgWarning(text);
}
