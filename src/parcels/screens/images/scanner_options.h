#pragma once

#include <QDialog>
#include <QImage>
#include <string>

class QCheckBox;
class QComboBox;
class TCustomIniFile;

// The workstation's scanner in the App option file, section "SCANNER
// OPTIONS": the position of the chosen scanner in the list ("SOURCE ID", -1
// for none), its SANE name ("SOURCE NAME"), whether a scan first shows the
// scanner's settings ("SHOW UI") and whether that dialog is modal ("SHOW
// MODAL"). Without an option file the defaults are read and nothing is written.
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

// The scanner chosen in the options and how it is shown.
struct TScannerChoice {
  int SourceId = -1;
  std::string SourceName;
  bool ShowUI = false;
  bool ShowModal = false;
};

// "Scanner Options": the scanners SANE lists and the two flags.
class TQorScannerOptionsDialogForm : public QDialog {
  Q_OBJECT

 public:
  explicit TQorScannerOptionsDialogForm(QWidget* parent = nullptr);

  // The stored choice, as the frame keeps it.
  static TScannerChoice GetScannerChoice();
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
// listed, else the one at the stored position. With ShowUI the scanner's
// settings show first (over Owner); Cancel there ends it without a picture.
class TQorScanner {
 public:
  enum TResult { Acquired, NoPicture, NoSuchSource };
  TResult Acquire(const TScannerChoice& choice, QImage& page, QWidget* owner = nullptr);
};

// "TWAIN_32.DLL Library not found, please check the install of your scanner and scanner drivers."
extern const char* const ScannerLibraryNotFound;
