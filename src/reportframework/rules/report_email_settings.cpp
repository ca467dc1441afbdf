/*
 * Loads, checks, saves and tries out a user's mail settings, which are split between two stores:
 * the plain values go to a section of the user options, the password to a secrets file. The
 * password's key is built from ServerName and UserAccount, so both must be set before it is looked
 * up or stored. SaveData does not check anything itself; ValidateData has to be run first.
 * TestConnection works with the values now in the object, saved or not.
 */
#include "reportframework/rules/report_email_settings.h"

#include <cctype>
#include <cstdint>

#include "foundation/services/files/system_info.h"
#include "foundation/services/files/user_secrets_file.h"
#include "foundation/services/metadata/metadata_services.h"
#include "foundation/services/options/custom_ini_file.h"
#include "ground/values/number_texts.h"
#include "ground/values/qor_strings_scrambler.h"
#include "ground/values/text_basics.h"
#include "reportframework/rules/report_mail.h"

namespace {

TCustomIniFile* SuiteUserOptions() {
  return SuiteUserINIOptionsService ? &SuiteUserINIOptionsService->GetINI() : nullptr;
}

// The "|" joins server and account in the key, so it may not occur in either: server "a|b" with
// account "c" and server "a" with account "b|c" would both give "a|b|c".
bool UsableInSecretKey(const std::string& text) {
  return text.find_first_of("|=\r\n") == std::string::npos;
}

}  // namespace

TQorPrefsReportEmailExec::TQorPrefsReportEmailExec(bool loadNow) : FOptions(SuiteUserOptions()) {
  if (loadNow) LoadData();
}

// Only the address of the options is kept, so they must outlive this object.
TQorPrefsReportEmailExec::TQorPrefsReportEmailExec(TCustomIniFile& options, bool loadNow) : FOptions(&options) {
  if (loadNow) LoadData();
}

std::string TQorPrefsReportEmailExec::PasswordFileName() {
  return XdgConfigHome() + "mavrel/report_mail_passwords";
}

void TQorPrefsReportEmailExec::LoadData() {
  if (!FOptions) return;
  // Server and account are read before the password because SecretKey() is built from them.
  ServerName = FOptions->ReadString(ReportEmailSection, "HostServer", "");
  UserAccount = FOptions->ReadString(ReportEmailSection, "Username", "");
  PortNumber = FOptions->ReadInteger(ReportEmailSection, "PortNumber", 0);
  RequireLogin = FOptions->ReadBool(ReportEmailSection, "UseTLS", false);
  CCToSelf = FOptions->ReadBool(ReportEmailSection, "CCToSelf", false);
  const TUserSecretsFile secrets(PasswordFileName());
  const std::string scrambled = FOptions->ReadString(ReportEmailSection, "Password", "");
  if (!scrambled.empty()) {
    // A password of the old kind: moved to the user's file once, then erased.
    Password = DecryptString(scrambled);
    // The password goes into the secrets file before the old entry is blanked, so if Keep raises,
    // the scrambled one is still there for the next load.
    if (UsableInSecretKey(ServerName) && UsableInSecretKey(UserAccount)) secrets.Keep(SecretKey(), Password);
    FOptions->WriteString(ReportEmailSection, "Password", "");
    FOptions->UpdateFile();
  } else {
    Password = UsableInSecretKey(ServerName) && UsableInSecretKey(UserAccount)
                   ? secrets.Find(SecretKey()).value_or("")
                   : std::string();
  }
  // Both entry fields start out equal to the loaded password, so unchanged settings pass the
  // comparison in ValidateData.
  PasswordFirst = PasswordRepeat = Password;
}

void TQorPrefsReportEmailExec::SaveData() {
  if (!FOptions) return;
  FOptions->WriteString(ReportEmailSection, "HostServer", ServerName);
  FOptions->WriteString(ReportEmailSection, "Username", UserAccount);
  FOptions->WriteString(ReportEmailSection, "Password", "");
  FOptions->WriteInteger(ReportEmailSection, "PortNumber", PortNumber);
  FOptions->WriteBool(ReportEmailSection, "UseTLS", RequireLogin);
  FOptions->WriteBool(ReportEmailSection, "CCToSelf", CCToSelf);
  const TUserSecretsFile secrets(PasswordFileName());
  // An empty password removes the entry instead of storing an empty one; LoadData reads a missing
  // entry as empty, so the result is the same.
  if (Password.empty())
    secrets.Forget(SecretKey());
  else
    secrets.Keep(SecretKey(), Password);
  FOptions->UpdateFile();
}

// All checks run, so several messages can come back at once. Port 0 is accepted as long as the
// server name is blank.
void TQorPrefsReportEmailExec::ValidateData(TStringList& messages) const {
  messages.Clear();
  if (!Trim(ServerName).empty() && PortNumber == 0) messages.Add("You must enter a port number other than zero.");
  if (PasswordFirst != PasswordRepeat)
    messages.Add("The passwords for the smtp server do not match, please retype passwords.");
  if (!UsableInSecretKey(ServerName) || !UsableInSecretKey(UserAccount))
    messages.Add("The server name and the user account may not hold \"|\", \"=\" or a line break.");
  if (Password.find_first_of("\r\n") != std::string::npos) messages.Add("The password may not hold a line break.");
}

// A standard exception from the sending becomes the error text; on success errorText is left as it
// was.
bool TQorPrefsReportEmailExec::TestConnection(std::string& errorText) const {
  try {
    SendTestReportMail(*this);
    return true;
  } catch (const std::exception& error) {
    errorText = error.what();
    return false;
  }
}

// " 587 " gives 587 and "65535" is accepted, while "65536", "-1" and "+25" are refused. As the
// first character must be a digit, no negative value gets through and only the upper bound needs a
// test.
bool ReadPortNumberText(const std::string& text, int& port) {
  const std::string trimmed = Trim(text);
  int64_t value = 0;
  // Digits only: no sign.
  if (trimmed.empty() || !std::isdigit(static_cast<unsigned char>(trimmed.front())) ||
      !TryParseInteger(trimmed, value) || value > 65535)
    return false;
  port = static_cast<int>(value);
  return true;
}
