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
  // Each row toggle flips its flag and check mark and shows or hides its
  // row; the grid moves the rows below and the body.
  void ehFromClick();
  void ehAttachClick();
  void ehReplyToClick();
  void ehBCCClick();
  void ehFileNameClick();
  void ehAdvancedClick();
  // The preview-in-the-mail-client flag and its check mark.
  void ehPreviewClick();
  // Empties every row and the body and forgets the log-in.
  void ehNewClick();
  void ehCloseClick();
  // "Insert Attachment": the chosen files appended to the attachments row.
  void AttachButtonClick();
  // "File Name": the chosen name into the file-name row.
  void ReportButtonClick();

  bool ShowAttachments() const { return FShowAttachments; }
  bool ShowBCC() const { return FShowBCC; }
  bool ShowFrom() const { return FShowFrom; }
  bool ShowReplyTo() const { return FShowReplyTo; }
  bool ShowFileName() const { return FShowFileName; }
  bool ShowAdvanced() const { return FShowAdvanced; }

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
  void BuildDialog(const std::vector<std::string>& formats);
  QLineEdit* AddRow(QGridLayout* grid, const char* name, const char* caption, QWidget* extra = nullptr);
  QAction* AddToggle(QMenu* menu, const char* caption, bool& flag, const std::vector<QWidget*>& row);

  int FRows = 0;
  bool FShowAttachments = false;
  bool FShowBCC = false;
  bool FShowFrom = false;
  bool FShowReplyTo = false;
  bool FShowFileName = false;
  bool FShowAdvanced = false;
  std::string FHost;
  std::string FUserName;
  std::string FPassword;
};

// The report mail's dialog, shown before every report mail (QV's start-up
// installs it, with the report mail settings panel).
bool ShowReportEmailDialog(TReportEmailMessage& message, const std::vector<std::string>& formats);
