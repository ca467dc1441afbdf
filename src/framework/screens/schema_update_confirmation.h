#pragma once

#include <string>

// The schema revisions of an open database and of the program's scripts.
struct TSchemaUpdateRevisions {
  int Current = 0;
  int New = 0;
  int CurrentPatch = 0;
  int NewPatch = 0;
};

// "12" or, when the revisions are equal, "12 patch 3": the current and new texts.
std::string SchemaRevisionText(const TSchemaUpdateRevisions& revisions, bool current);

// Asks whether an outdated database is updated now. Only SYSDBA may update,
// not a security administrator: anyone else is told to log in as SYSDBA, the answer
// is false and AskAdministratorLogIn is set. Right after a new database is
// made (OpenedByUser false) the administrator is not asked.
bool ConfirmSchemaUpdate(const std::string& currentUser, const TSchemaUpdateRevisions& revisions, bool openedByUser,
                         bool& askAdministratorLogIn);
