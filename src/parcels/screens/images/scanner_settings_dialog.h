#pragma once

#include <QDialog>
#include <map>
#include <string>
#include <vector>

#include "platform/scanning/sane_scanner.h"

class QPushButton;

// The scanner's own settings, built from the options its backend describes:
// one control per option (a check box, a number with its range, a list, a
// text or a button), greyed while the option is inactive or cannot be set.
// Each change goes to the scanner at once, since the backend may round it or
// turn other options on or off; "Scan" takes the page with the settings.
class TQorScannerSettingsDialog : public QDialog {
  Q_OBJECT

 public:
  TQorScannerSettingsDialog(TSaneDevice& device, const std::string& scannerName, QWidget* parent = nullptr);

  // Shows the dialog, modally or beside the program's other windows, until
  // it closes; true for "Scan". Beside them, closing the owner's window
  // cancels the dialog, and the window closes after the caller has returned.
  bool Run(bool modal);

  // The control of the named option; nullptr when the scanner has none.
  QWidget* Control(const std::string& optionName) const;

  QPushButton* ScanButton;

 private:
  QWidget* NewControl(const TScannerOption& option);
  // Writes the option to the scanner, then shows every option as it now stands.
  void Apply(TScannerOption option);
  void Refresh();

  TSaneDevice& FDevice;
  std::vector<TScannerOption> FOptions;
  std::map<int, QWidget*> FControls;  // by option number
};
