#pragma once

#include <exception>
#include <string>

#include "foundation/services/metadata/metadata_places.h"
#include "foundation/services/metadata/metadata_service.h"

// The server's operating-system settings (its one OS_OPTIONS row) and the
// database administrator's password.
//
// The password is never read from or written to the metadata database: it
// is kept, only when the administrator asks for it, in the user's own
// password file (admin_password_store.h), and otherwise asked for through
// the dialog service when an operation needs it. The local server (the
// embedded engine) needs none.
class TQorOsOptionsService : public TQorMetadataService {
 public:
  void ServerNameChanged() override;
  void Refresh() { ServerNameChanged(); }
  // Keeps or forgets the administrator's password as KeepFirebirdSysdbaPassword
  // says and empties the password column of the server's OS_OPTIONS row.
  void ApplyUpdates();

  static std::string GetFirebirdSysdba() { return FirebirdSysdbaName; }
  // Path with the folder separator appended unless it ends in it already.
  std::string PathWithFolderSeparator(const std::string& path) const;

  // The administrator's password for an operation on this server: none on
  // the local server, else the one set or kept, else the one answered in the
  // run under way (TAdministratorPasswordRun), else asked for (cancelling the
  // question raises EAbort, an empty answer EQorDetailedException).
  std::string AdministratorPassword();

  std::string PathSeparator;
  std::string FolderSeparator;
  bool EolUsesCr = false;
  bool EolUsesLf = false;
  std::string CommonDocsFolder;
  std::string CommonAppdataFolder;
  std::string FirebirdHomeFolder;
  std::string FirebirdSysdbaPassword;
  // Whether ApplyUpdates keeps FirebirdSysdbaPassword in the password file.
  bool KeepFirebirdSysdbaPassword = false;
};

// While one lives (a run of the new-database wizard), the administrator's
// password answered for a server is asked for once: every operation of the
// run on that server takes the same answer. It is held in memory only and
// forgotten with the run. Runs do not nest.
class TAdministratorPasswordRun {
 public:
  TAdministratorPasswordRun();
  ~TAdministratorPasswordRun();
  TAdministratorPasswordRun(const TAdministratorPasswordRun&) = delete;
  TAdministratorPasswordRun& operator=(const TAdministratorPasswordRun&) = delete;

  // Forgets the answer for the server (raw name), which the server refused,
  // so that the next operation asks again.
  static void Forget(const std::string& rawServerName);
};

// Whether the error is a server's refusal of a user name and password.
bool IsLogInRefused(const std::exception& error);
