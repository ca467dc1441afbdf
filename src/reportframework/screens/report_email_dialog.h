#pragma once

#include <string>
#include <vector>

#include "ui/widgets/forms/secondary_form.h"
#include "reportframework/rules/report_mail.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

// "Mavrel Software Email": the report mail before it goes. To, CC and
// Subject show; From, BCC, Reply To, further attachments and the report's
// file name are shown through the Options menu; the advanced panel (file
// type and "Delete File") is shown at first; Connection > Login edits the
// server's log-in. Send refuses a mail without a
// recipient or a file name and stays open.
class TQorEmailDialogForm : public TQorSecondaryForm {
 public:
  TQorEmailDialogForm(const std::vector<std::string>& formats, QWidget* parent = nullptr);

  // Settings into the controls; a format not offered selects the first PDF one.
  void SetEmailSettings(const TReportEmailMessage& message);
  // The controls into the settings.
  void UpdateEmailSettings(TReportEmailMessage& message) const;
  // False, after telling the user, when the mail cannot go.
  bool ValidateEmail() const;
  void ehSendClick();
  // Connection > Login: the server's host, user name and password (masked),
  // taken back on OK.
  void ehLoginClick();

  QLineEdit* edtFrom;
  QLineEdit* edtTo;
  QLineEdit* edtCC;
  QLineEdit* edtBCC;
  QLineEdit* edtSubject;
  QLineEdit* edtAttachments;
  QLineEdit* edtReplyTo;
  QLineEdit* edtFileName;
  QPushButton* btnAttach;
  QPushButton* btnReport;
  QPlainTextEdit* memBody;
  QWidget* pnlAdvanced;
  QComboBox* cbFileType;
  QCheckBox* ckbDeleteFile;
  QAction* actSend;
  QAction* actFrom;
  QAction* actAttach;
  QAction* actBCC;
  QAction* actReplyTo;
  QAction* actFileName;
  QAction* actAdvanced;
  QAction* actPreview;
  QAction* actLogin;

 private:
  QLineEdit* AddRow(QGridLayout* grid, const char* name, const char* caption, QWidget* extra = nullptr);
  QAction* AddToggle(QMenu* menu, const char* caption, const std::vector<QWidget*>& row);
  void NewMessage();

  int FRows = 0;
  std::string FHost;
  std::string FUserName;
  std::string FPassword;
};

// The report mail's dialog, shown before every report mail (QV's start-up
// installs it, with the report mail settings panel).
bool ShowReportEmailDialog(TReportEmailMessage& message, const std::vector<std::string>& formats);
