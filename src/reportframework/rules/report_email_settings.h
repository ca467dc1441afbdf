#pragma once

#include <string>

#include "ground/values/string_list.h"

class TCustomIniFile;

// The report mail settings of the logged-in user: section "RTMEmailSettings"
// of the suite's user options ("**"). The SMTP password is never kept there:
// it goes to a file of the user's alone, under "<server>|<account>"; the
// "Password" key stays empty, and a scrambled one found there is moved once.
class TQorPrefsReportEmailExec {
 public:
  // Over the user's suite options (none without a database: nothing loads or saves).
  explicit TQorPrefsReportEmailExec(bool loadNow = false);
  TQorPrefsReportEmailExec(TCustomIniFile& options, bool loadNow);

  void LoadData();
  void SaveData();
  // The messages that refuse the settings; empty when they may be saved.
  void ValidateData(TStringList& messages) const;

  // Sends the test mail with these settings; false with the reason in
  // ErrorText when it could not go.
  bool TestConnection(std::string& errorText) const;

  // $XDG_CONFIG_HOME/mavrel/report_mail_passwords.
  static std::string PasswordFileName();

  int PortNumber = 0;
  std::string Password;
  std::string ServerName;
  bool RequireLogin = false;  // stored as "UseTLS"
  std::string UserAccount;
  std::string PasswordRepeat;
  std::string PasswordFirst;
  bool CCToSelf = false;

 private:
  std::string SecretKey() const { return ServerName + "|" + UserAccount; }

  TCustomIniFile* FOptions = nullptr;
};

inline constexpr const char* PortNumberNotAPort = "The port number must be a whole number from 0 to 65535.";

// Reads a port number typed as text (blanks around it allowed); false, with
// port untouched, when the text is no whole number from 0 to 65535.
bool ReadPortNumberText(const std::string& text, int& port);

inline constexpr const char* ReportEmailSection = "RTMEmailSettings";
