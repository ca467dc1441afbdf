#pragma once

#include <QDialog>
#include <QImage>
#include <string>

class QCheckBox;
class QComboBox;
class TCustomIniFile;

// The workstation's scanner in the App option file, section "SCANNER
// OPTIONS": the position of the chosen scanner in the list ("SOURCE ID", -1
// for none), its SANE name ("SOURCE NAME"), and the two display flags, kept
// and shown though SANE offers no driver dialog to apply them to. Without an
// option file the defaults are read and nothing is written.
class TQorScannerIni {
 public:
  explicit TQorScannerIni(TCustomIniFile* file = nullptr);

  int GetScannerSourceId();
  std::string GetScannerSourceName();
  bool GetShowUI();
  bool GetShowModal();
  void SetScannerSourceId(int value);
  void SetScannerSourceName(const std::string& value);
  void SetShowUI(bool value);
  void SetShowModal(bool value);

 private:
  TCustomIniFile* FFile;
};

// "Scanner Options": the scanners SANE lists and the two flags.
class TQorScannerOptionsDialogForm : public QDialog {
  Q_OBJECT

 public:
  explicit TQorScannerOptionsDialogForm(QWidget* parent = nullptr);

  static int GetScannerSourceId();
  static std::string GetScannerSourceName();
  static bool GetShowUI();
  static bool GetShowModal();

  QComboBox* cmbScannerNames;
  QCheckBox* chkShowUI;
  QCheckBox* chkShowModal;

  // OK: the choice is written, then the dialog closes.
  void accept() override;

 private:
  void FillScannerList();
};

// The scanner of the chosen source: one page, or a message saying why none
// came. The source is the listed device of the stored name when it is still
// listed, else the one at the stored position.
class TQorScanner {
 public:
  enum TResult { Acquired, NoPicture, NoSuchSource };
  TResult Acquire(int sourceId, const std::string& sourceName, QImage& page);
};

// "TWAIN_32.DLL Library not found, please check the install of your scanner and scanner drivers."
extern const char* const ScannerLibraryNotFound;
