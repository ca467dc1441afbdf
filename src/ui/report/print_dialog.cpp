/*
 * Asks where and how a report is to be printed and turns the answers into a PrintChoice. The
 * constructor fills the widgets from the installed printers, the page count and the device
 * registry. The Print to File box then decides which of them count: updateFileRow() enables the
 * file type and name, accept() insists on a name, and choice() picks the printer or the file
 * device. The chosen file type outlives the dialog, so the next one opens with it.
 */
#include "ui/report/print_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "platform/report/device.h"
#include "ui/report/printer_device.h"
#include "ui/widgets/range_spin_box.h"

namespace report {

namespace {

// The file type of the last print to a file in this session.
QString& LastFileDevice() {
  // Lives until the process ends and is not stored on disk. accept() writes it through the
  // returned reference and the constructor reads it.
  static QString name;
  return name;
}

}  // namespace

PrintDialog::PrintDialog(const DeviceRegistry& devices, int copies, int pageCount, QWidget* parent)
    : QDialog(parent), devices_(devices) {
  setWindowTitle(tr("Print"));
  printer_ = new QComboBox(this);
  printer_->setObjectName("printerBox");
  for (const QString& name : InstalledPrinterNames()) printer_->addItem(name);
  QString preferred = QPrinterInfo::defaultPrinterName();
  // A non-editable combo box ignores a text it does not hold, so a default printer missing from
  // the list leaves the first entry chosen.
  if (!preferred.isEmpty()) printer_->setCurrentText(preferred);
  copies_ = new TQorSpinBox(this);
  copies_->setObjectName("copiesBox");
  // The range goes in before the value, because a spin box clamps a value to the range it has at
  // that moment: 1500 copies become 999.
  copies_->setRange(1, 999);
  copies_->setValue(std::max(1, copies));
  // The two radio buttons exclude each other because both have the dialog as parent.
  all_ = new QRadioButton(tr("&All pages"), this);
  all_->setChecked(true);
  range_ = new QRadioButton(tr("Pa&ges"), this);
  from_ = new TQorSpinBox(this);
  to_ = new TQorSpinBox(this);
  // A page count of 0 still gives the valid range 1 to 1. With 12 pages the boxes start at 1 and
  // 12.
  from_->setRange(1, std::max(1, pageCount));
  to_->setRange(1, std::max(1, pageCount));
  to_->setValue(std::max(1, pageCount));
  toFile_ = new QCheckBox(tr("Print to &File"), this);
  toFile_->setObjectName("toFileBox");
  device_ = new QComboBox(this);
  device_->setObjectName("deviceBox");
  // In the registry's order; PDF, the file type asked for most, is chosen
  // unless another was used last.
  for (const DeviceInfo* d : devices_.all()) {
    if (!d->extension.empty()) device_->addItem(QString::fromStdString(d->name));
  }
  // findText() gives -1 for no match. The last used type wins, then PDF, and std::max turns a
  // missing PDF into index 0, the first entry.
  const int last = device_->findText(LastFileDevice());
  device_->setCurrentIndex(last >= 0 ? last : std::max(0, device_->findText(QString::fromLatin1(PdfDeviceName))));
  file_ = new QLineEdit(this);
  file_->setObjectName("fileEdit");
  auto* browse = new QPushButton(tr("&Browse..."), this);

  auto* rangeRow = new QHBoxLayout;
  rangeRow->addWidget(all_);
  rangeRow->addWidget(range_);
  rangeRow->addWidget(from_);
  rangeRow->addWidget(to_);
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(file_, 1);
  fileRow->addWidget(browse);
  auto* form = new QFormLayout;
  form->addRow(tr("&Printer:"), printer_);
  form->addRow(tr("&Copies:"), copies_);
  form->addRow(tr("Page range:"), rangeRow);
  form->addRow(QString(), toFile_);
  form->addRow(tr("&Type:"), device_);
  // A row of two widgets gets no buddy of its own: without one the label
  // would show its ampersand.
  auto* fileLabel = new QLabel(tr("File &name:"), this);
  fileLabel->setBuddy(file_);
  form->addRow(fileLabel, fileRow);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);

  if (printer_->count() == 0) {  // no printer installed: only a file
    printer_->setPlaceholderText(QString::fromLatin1(NoPrinterInstalledMessage));
    printer_->setEnabled(false);
    toFile_->setChecked(true);
    toFile_->setEnabled(false);
  }
  connect(toFile_, &QCheckBox::toggled, this, [this] { updateFileRow(); });
  connect(browse, &QPushButton::clicked, this, [this] {
    const DeviceInfo* d = devices_.find(device_->currentText().toStdString());
    QString name = QFileDialog::getSaveFileName(this, tr("Print to File"), file_->text(),
                                                d ? QString::fromStdString(QtFileFilter(d->filter)) : QString());
    // An empty name means that the file dialog was cancelled; the name already entered stays.
    if (!name.isEmpty()) file_->setText(name);
  });
  connect(buttons, &QDialogButtonBox::accepted, this, &PrintDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &PrintDialog::reject);
  // Needed once by hand: the box may have been ticked before its signal was connected, and a box
  // that starts unticked sends no signal.
  updateFileRow();
  (printer_->isEnabled() ? static_cast<QWidget*>(printer_) : static_cast<QWidget*>(copies_))->setFocus();
}

void PrintDialog::updateFileRow() {
  bool toFile = toFile_->isChecked();
  device_->setEnabled(toFile);
  file_->setEnabled(toFile);
}

void PrintDialog::accept() {
  // Spaces alone count as no name, since choice() trims the name too. The dialog stays open.
  if (toFile_->isChecked() && file_->text().trimmed().isEmpty()) {
    file_->setFocus();
    return;  // a file device needs a name
  }
  // Remembered only when the dialog is accepted, so cancelling leaves the earlier type in place.
  if (toFile_->isChecked()) LastFileDevice() = device_->currentText();
  QDialog::accept();
}

PrintChoice PrintDialog::choice() const {
  PrintChoice c;
  c.toFile = toFile_->isChecked();
  c.printer = c.toFile ? std::string() : printer_->currentText().toStdString();
  c.copies = std::max(1, copies_->value());
  // With pages 3 to 5 chosen the result holds 3 and 5. Otherwise both stay 0, which printPages()
  // reads as the first and the last page.
  if (range_->isChecked()) {
    c.fromPage = from_->value();
    c.toPage = to_->value();
  }
  c.device = c.toFile ? device_->currentText().toStdString() : std::string(PrinterDeviceName);
  // Filled in even when printing to a printer, so callers must go by toFile and not by whether a
  // name is present.
  c.fileName = file_->text().trimmed().toStdString();
  return c;
}

}  // namespace report
