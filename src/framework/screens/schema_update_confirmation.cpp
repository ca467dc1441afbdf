/*
 * Decides whether an outdated database may be updated now, and words the messages.
 * ConfirmSchemaUpdate first turns away any user but the administrator, then asks the administrator
 * to confirm unless the database was not opened by the user.
 */
#include "framework/screens/schema_update_confirmation.h"

#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/metadata/os_options_service.h"
#include "ground/values/qor_strings_chars.h"
#include "ground/values/text_basics.h"

namespace {

// The text must contain both marks, or replace throws std::out_of_range. %1 is filled first, so
// its text must not contain "%2"; revision texts never do.
std::string ReplaceRevisionMarks(std::string text, const std::string& from, const std::string& to) {
  text.replace(text.find("%1"), 2, from);
  text.replace(text.find("%2"), 2, to);
  return text;
}

}  // namespace

std::string SchemaRevisionText(const TSchemaUpdateRevisions& revisions, bool current) {
  const int revision = current ? revisions.Current : revisions.New;
  // Patches show only when the revisions are equal: 12 to 14 reads "12" and "14", while 12 patch 3
  // to 12 patch 5 reads "12 patch 3" and "12 patch 5".
  if (revisions.Current != revisions.New) return std::to_string(revision);
  return std::to_string(revision) + " patch " + std::to_string(current ? revisions.CurrentPatch : revisions.NewPatch);
}

bool ConfirmSchemaUpdate(const std::string& currentUser, const TSchemaUpdateRevisions& revisions, bool openedByUser,
                         bool& askAdministratorLogIn) {
  askAdministratorLogIn = false;
  // Only when both revisions are 0 do the messages leave out the numbers; 0 to 14 is still
  // numbered.
  const bool numbered = revisions.Current != 0 || revisions.New != 0;
  const std::string from = SchemaRevisionText(revisions, true);
  const std::string to = SchemaRevisionText(revisions, false);
  // Letter case and surrounding blanks do not matter. This check comes before openedByUser, so
  // other users are refused for a new database too.
  if (LowerCase(Trim(currentUser)) != LowerCase(TQorOsOptionsService::GetFirebirdSysdba())) {
    const std::string message =
        numbered ? ReplaceRevisionMarks("Your data must be updated from revision %1 to revision %2 before it can be "
                                        "used within this application.\r\rYou must login as SYSDBA in order to "
                                        "update your data.",
                                        from, to)
                 : "Your data must be updated before it can be used within this application.\r\rYou must login as "
                   "SYSDBA in order to update your data.";
    MsgDlg(message, mtConfirmation, TMsgDlgButtons{mbOK}, 0);
    askAdministratorLogIn = true;
    return false;
  }
  if (!openedByUser) return true;
  const std::string question =
      numbered ? ReplaceRevisionMarks("Your data must be updated from revision %1 to revision %2 before it can be "
                                      "used within this application.\r\rYou should always backup your data before "
                                      "performing an update.\r\rWould you like to update your data now?",
                                      from, to)
               : "Your data must be updated before it can be used within this application.\r\rYou should always "
                 "backup your data before performing an update.\r\rWould you like to update your data now?";
  // Any answer but Yes counts as no.
  return MsgDlg(question, mtConfirmation, TMsgDlgButtons{mbYes, mbNo}, 0) == mrYes;
}
