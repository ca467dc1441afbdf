#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ui/widgets/forms/secondary_form.h"

class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace report {
class Device;
}

// Where the log viewer prints: the report engine's "Printer" device unless
// replaced (tests print to a file).
using TLogPrintDeviceMaker = std::function<std::unique_ptr<report::Device>()>;
TLogPrintDeviceMaker SetLogPrintDeviceMaker(TLogPrintDeviceMaker maker);

// "Log": the program's log file, read-only in a fixed-width font, to empty,
// print and copy; the log, the App or the User option file is sent to support
// as an ".eml" draft or as a mail attachment.
class TQorLogForm : public TQorSecondaryForm {
 public:
  enum class TChosenFile { Log, App, User };

  explicit TQorLogForm(QWidget* parent = nullptr);

  void EmptyButtonClick();
  void PrintButtonClick();
  // The send menu's two commands, on the chosen file.
  void IncludeFileInEmail();
  void AttachFileToEmail();
  void ChooseFile(TChosenFile file) { FChosen = file; }
  std::string ChosenFileName() const;

  QPlainTextEdit* LogMemo;
  QPushButton* CloseButton;
  QPushButton* EmptyButton;
  QPushButton* PrintButton;
  QPushButton* MailButton;
  QPushButton* AppIniButton;
  QPushButton* UserIniButton;
  QMenu* SendMenu;
  QMenu* CopyMenu;

 private:
  QPushButton* SendButton(const char* name, const char* caption, TChosenFile file);
  void ShowCopyMenu(const QPoint& at);

  TChosenFile FChosen = TChosenFile::Log;
};

// The log viewer, shown modally (File > Administration > Error Log).
void ShowQorLogForm();
