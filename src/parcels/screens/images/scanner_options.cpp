/*
 * Remembers which scanner to use and how, lets the user change that in a dialog, and scans a page
 * with it. TQorScannerIni reads and writes the options file; the dialog fills its controls from it
 * and writes back only on OK. GetScannerChoice bundles the stored values into the choice that
 * Acquire can take. The dialog and Acquire find the device by the same rule, so a stored choice
 * means the same device in both while the device list is unchanged.
 */
#include "parcels/screens/images/scanner_options.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "foundation/services/dialogs/cursor_stack.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/logging/trace.h"
#include "foundation/services/options/option_files.h"
#include "parcels/screens/images/scanner_settings_dialog.h"
#include "platform/scanning/sane_scanner.h"
#include "ui/widgets/latin1_text.h"

const char* const ScannerLibraryNotFound =
    "TWAIN_32.DLL Library not found, please check the install of your scanner and scanner drivers.";

namespace {

constexpr const char* kSection = "SCANNER OPTIONS";

// The device of the stored name when listed, else the one at the stored position; -1 for none.
int ChosenDevice(const std::vector<TScannerDevice>& devices, int sourceId, const std::string& sourceName) {
  // The name goes first because positions shift when devices come and go. With devices a and b,
  // the stored name b and position 0 give 1; an unlisted name c with position 0 falls back to 0;
  // with position 5 the result is -1.
  for (size_t i = 0; i < devices.size(); ++i)
    if (!sourceName.empty() && devices[i].Name == sourceName) return int(i);
  return sourceId >= 0 && sourceId < int(devices.size()) ? sourceId : -1;
}

}  // namespace

// Without a file of its own it uses the application's options file, which may be null as well.
// Hence the check in every method: reading then gives the default and writing does nothing.
TQorScannerIni::TQorScannerIni(TCustomIniFile* file) : FFile(file ? file : AppOptionsFile.get()) {}

int TQorScannerIni::GetScannerSourceId() { return FFile ? FFile->ReadInteger(kSection, "SOURCE ID", -1) : -1; }

std::string TQorScannerIni::GetScannerSourceName() {
  return FFile ? FFile->ReadString(kSection, "SOURCE NAME", "") : "";
}

bool TQorScannerIni::GetShowUI() { return FFile && FFile->ReadBool(kSection, "SHOW UI", false); }

bool TQorScannerIni::GetShowModal() { return FFile && FFile->ReadBool(kSection, "SHOW MODAL", false); }

void TQorScannerIni::SetScannerSourceId(int value) {
  if (FFile) FFile->WriteInteger(kSection, "SOURCE ID", value);
}

void TQorScannerIni::SetScannerSourceName(const std::string& value) {
  if (FFile) FFile->WriteString(kSection, "SOURCE NAME", value);
}

void TQorScannerIni::SetShowUI(bool value) {
  if (FFile) FFile->WriteBool(kSection, "SHOW UI", value);
}

void TQorScannerIni::SetShowModal(bool value) {
  if (FFile) FFile->WriteBool(kSection, "SHOW MODAL", value);
}

TQorScannerOptionsDialogForm::TQorScannerOptionsDialogForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("QorScannerOptionsDialogForm"));
  setWindowTitle(QStringLiteral("Scanner Options"));
  auto* section = new QGroupBox(QStringLiteral("Scanner Options"), this);
  auto* label = new QLabel(QStringLiteral("Scanner to use:"), section);
  cmbScannerNames = new QComboBox(section);
  cmbScannerNames->setObjectName(QStringLiteral("cmbScannerNames"));
  cmbScannerNames->setMinimumWidth(280);
  label->setBuddy(cmbScannerNames);
  chkShowUI = new QCheckBox(QStringLiteral("Show scanning software user interface"), section);
  chkShowUI->setObjectName(QStringLiteral("chkShowUI"));
  chkShowModal = new QCheckBox(QStringLiteral("Show scanning dialog as modal"), section);
  chkShowModal->setObjectName(QStringLiteral("chkShowModal"));
  auto* sectionLayout = new QVBoxLayout(section);
  sectionLayout->addWidget(label);
  sectionLayout->addWidget(cmbScannerNames);
  sectionLayout->addWidget(chkShowUI);
  sectionLayout->addWidget(chkShowModal);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(section);
  layout->addWidget(buttons);

  // The list has to be filled before the stored scanner can be looked up in it.
  FillScannerList();
  TQorScannerIni options;
  std::vector<TScannerDevice> listed;
  // Rebuilds the device list from the item data, which holds the device names; the visible text
  // may be the model instead.
  for (int i = 0; i < cmbScannerNames->count(); ++i)
    listed.push_back({ToLatin1(cmbScannerNames->itemData(i).toString()), ""});
  const int chosen = ChosenDevice(listed, options.GetScannerSourceId(), options.GetScannerSourceName());
  // When the stored scanner is not found, the first entry is preselected, or nothing (-1) if the
  // list is empty. This is not stored until OK is pressed.
  cmbScannerNames->setCurrentIndex(chosen >= 0 ? chosen : (cmbScannerNames->count() > 0 ? 0 : -1));
  chkShowUI->setChecked(options.GetShowUI());
  chkShowModal->setChecked(options.GetShowModal());
  cmbScannerNames->setFocus();
}

// Fills the list with one entry per device. If the library is missing or the listing fails, the
// user gets a message and the dialog still opens, with an empty list.
void TQorScannerOptionsDialogForm::FillScannerList() {
  TSaneLibrary library;
  if (!library.LoadLibrary()) {
    MsgDlg(ScannerLibraryNotFound, mtInformation, TMsgDlgButtons{mbOK}, 0);
    return;
  }
  try {
    for (const TScannerDevice& device : library.Devices())
      cmbScannerNames->addItem(ToQString(device.Model.empty() ? device.Name : device.Model), ToQString(device.Name));
  } catch (const std::exception& error) {
    MsgDlg(std::string("Error occurred while selecting the scanner: ") + error.what(), mtError, TMsgDlgButtons{mbOK},
           0);
  }
}

void TQorScannerOptionsDialogForm::accept() {
  TQorScannerIni options;
  const int index = cmbScannerNames->currentIndex();
  // With no scanner listed the index is -1, so OK stores -1 and an empty name.
  options.SetScannerSourceId(index);
  options.SetScannerSourceName(index >= 0 ? ToLatin1(cmbScannerNames->currentData().toString()) : "");
  options.SetShowUI(chkShowUI->isChecked());
  options.SetShowModal(chkShowModal->isChecked());
  QDialog::accept();
}

// Takes the stored values, not the state of the controls, so changes in an open dialog count only
// after OK.
TScannerChoice TQorScannerOptionsDialogForm::GetScannerChoice() {
  TQorScannerIni options;
  return {options.GetScannerSourceId(), options.GetScannerSourceName(), options.GetShowUI(), options.GetShowModal()};
}

int TQorScannerOptionsDialogForm::GetScannerSourceId() { return TQorScannerIni().GetScannerSourceId(); }

std::string TQorScannerOptionsDialogForm::GetScannerSourceName() { return TQorScannerIni().GetScannerSourceName(); }

bool TQorScannerOptionsDialogForm::GetShowUI() { return TQorScannerIni().GetShowUI(); }

bool TQorScannerOptionsDialogForm::GetShowModal() { return TQorScannerIni().GetShowModal(); }

// Scans one page with the device the choice resolves to. NoSuchSource means that no listed device
// matched and is returned without a message. A missing library or an error is shown here and ends
// as NoPicture, as does leaving the settings dialog without going ahead.
TQorScanner::TResult TQorScanner::Acquire(const TScannerChoice& choice, QImage& page, QWidget* owner) {
  // Declared before the device, so it is destroyed after it, also when an exception leaves the
  // block.
  TSaneLibrary library;
  if (!library.LoadLibrary()) {
    MsgDlg(ScannerLibraryNotFound, mtInformation, TMsgDlgButtons{mbOK}, 0);
    return NoPicture;
  }
  try {
    // Declared outside the inner block so that they outlive it. The block ends the busy cursor
    // before the settings dialog opens.
    std::unique_ptr<TSaneDevice> device;
    std::string scannerName;
    {
      THourglassScope busy;
      const std::vector<TScannerDevice> devices = library.Devices();
      const int chosen = ChosenDevice(devices, choice.SourceId, choice.SourceName);
      if (chosen < 0) return NoSuchSource;
      const TScannerDevice& listed = devices[size_t(chosen)];
      scannerName = listed.Model.empty() ? listed.Name : listed.Model;
      device = library.Open(listed.Name);
    }
    // Without ShowUI the scan starts straight away with no settings dialog.
    if (choice.ShowUI && !TQorScannerSettingsDialog(*device, scannerName, owner).Run(choice.ShowModal))
      return NoPicture;
    THourglassScope busy;
    // The callback lets windows repaint during the scan but holds back mouse and keyboard input,
    // so the user cannot start something else meanwhile. If the scan throws, page keeps its
    // earlier content.
    page = device->AcquirePage([] { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    return page.isNull() ? NoPicture : Acquired;
  } catch (const ESaneError& error) {
    // A busy device is a passing state, so it gets a plain notice and no trace entry; other
    // statuses are traced and shown as errors.
    if (error.Status == SaneStatusDeviceBusy) {
      MsgDlg("Scanner not ready or is warming up, please try again in a moment.", mtInformation,
             TMsgDlgButtons{mbOK}, 0);
    } else {
      // The index in this text is the stored position, which can differ from the device used when
      // that was found by name.
      const std::string text = "Twain acquire error: index: " + std::to_string(choice.SourceId) +
                               ", ErrorCode: " + std::to_string(error.Status) + ", Additional: 0";
      Trace(text);
      MsgDlg(text, mtError, TMsgDlgButtons{mbOK}, 0);
    }
  } catch (const std::exception& error) {
    MsgDlg(std::string("Error occurred while acquiring image from scanner: ") + error.what(), mtError,
           TMsgDlgButtons{mbOK}, 0);
  }
  // Reached after a caught error, once its message has been closed.
  return NoPicture;
}
