#pragma once

#include <QDialog>
#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace report {

class DeviceRegistry;

// What the print dialog returns.
struct PrintChoice {
  std::string printer;  // empty: printing to a file
  int copies = 1;
  int fromPage = 0;  // 0 and 0: all pages
  int toPage = 0;
  bool toFile = false;
  std::string device;  // the file device
  std::string fileName;
};

// Our print dialog: printer, copies, page range, and "Print to File" with
// a device and a file name. Without an installed printer only Print to
// File is offered.
class PrintDialog : public QDialog {
  Q_OBJECT
 public:
  // Copies 0 or less start at 1.
  PrintDialog(const DeviceRegistry& devices, int copies, int pageCount, QWidget* parent = nullptr);
  PrintChoice choice() const;
  // For tests: the printers it offers.
  QComboBox* printerBox() const { return printer_; }
  QCheckBox* toFileBox() const { return toFile_; }
  QComboBox* deviceBox() const { return device_; }
  QLineEdit* fileEdit() const { return file_; }
  QSpinBox* copiesBox() const { return copies_; }

 public slots:
  void accept() override;

 private:
  void updateFileRow();
  const DeviceRegistry& devices_;
  QComboBox* printer_;
  QSpinBox* copies_;
  QRadioButton* all_;
  QRadioButton* range_;
  QSpinBox* from_;
  QSpinBox* to_;
  QCheckBox* toFile_;
  QComboBox* device_;
  QLineEdit* file_;
};

}  // namespace report
