#pragma once

#include <memory>

#include <QWidget>

#include "framework/screens/category_detail_form.h"
#include "reportframework/rules/report_email_settings.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class TQORTestCurrencyEditv3;

// "Report Email Settings": the SMTP server, account, password (twice), port
// and the "Require Login" and "CC To Self" choices of the user's report mail.
class TQorPrefsReportEmailFrame : public QWidget {
 public:
  explicit TQorPrefsReportEmailFrame(QWidget* parent = nullptr);

  void LoadData();
  // Copies the controls into the settings; a port text that is no port is
  // refused in words before anything is copied.
  void SaveDataFromUI();
  void SaveData();
  // Raises the settings' messages as one detailed error; a changed server
  // gives the restart notice.
  bool ValidateData();
  void btnTestConnectionClick();

  TQorPrefsReportEmailExec& Settings() { return *FSettings; }

  QLineEdit* edtSmtpServer;
  QLineEdit* edtSmtpUser;
  QLineEdit* edtSmtpPassword1;
  QLineEdit* edtSmtpPassword2;
  TQORTestCurrencyEditv3* edtPortNumberInt;
  QCheckBox* ckbUseTLSYnBool;
  QCheckBox* ckbCCToSelf;
  QPushButton* btnTestConnection;

 private:
  std::unique_ptr<TQorPrefsReportEmailExec> FSettings;
  bool FServerChanged = false;
};

// The preference panel of the report mail settings.
class TQorPrefsReportEmailForm : public TQorCategoryDetailPanelForm {
 public:
  explicit TQorPrefsReportEmailForm(QWidget* owner = nullptr);

  // App [Reports] ShowEmailPrefForm (true when absent), an open database,
  // and a user who is not the system administrator.
  static bool Permits();

  void ApplyUpdates() override;
  bool ValidateUpdates() override;

  TQorPrefsReportEmailFrame* frameReportEmail;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool FLoaded = false;
};

// Registers the panel under "TQorPrefsReportEmailForm" for the preference
// trees and installs the e-mail dialog shown before every report mail;
// removes the report mail folders kept from a day ago or longer.
void InstallReportMail();
