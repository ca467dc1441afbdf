/*
 * Reads the engine's monitoring tables through an open connection, to list the other user
 * attachments and to test for single-user shutdown; each call runs one query in a short read-only
 * transaction of its own.
 */
#include "ground/db/database_attachments.h"

#include "ground/db/database.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/values/text_basics.h"

namespace db {

std::vector<AttachmentInfo> OtherAttachments(Database& database) {
  Transaction transaction(database);
  // Firebird fixes its monitoring snapshot at a transaction's first read of these tables, so a
  // longer-lived transaction would keep returning old attachments.
  transaction.SetParams({"read_committed", "rec_version", "read"});
  Statement query(database,
                  "select MON$USER, MON$REMOTE_HOST, MON$REMOTE_ADDRESS, MON$REMOTE_PROCESS, MON$REMOTE_OS_USER, "
                  "coalesce(MON$REMOTE_PID, 0) from MON$ATTACHMENTS where MON$SYSTEM_FLAG = 0 and "
                  "MON$ATTACHMENT_ID <> current_connection order by MON$ATTACHMENT_ID",
                  &transaction);
  std::vector<AttachmentInfo> attachments;
  for (query.Execute(); !query.Eof(); query.Next()) {
    AttachmentInfo attachment;
    // MON$USER is a fixed-width CHAR column, padded with blanks that would spoil comparisons.
    attachment.user = Trim(query.Fields(0).AsString());
    attachment.host = Trim(query.Fields(1).AsString());
    attachment.address = Trim(query.Fields(2).AsString());
    attachment.process = Trim(query.Fields(3).AsString());
    attachment.osUser = Trim(query.Fields(4).AsString());
    // The query's coalesce turns a null process id into 0, so 0 means unknown.
    attachment.pid = query.Fields(5).AsInteger();
    attachments.push_back(std::move(attachment));
  }
  query.Close();
  transaction.Commit();
  return attachments;
}

bool InSingleUserShutdown(Database& database) {
  Transaction transaction(database);
  transaction.SetParams({"read_committed", "rec_version", "read"});
  Statement query(database, "select MON$SHUTDOWN_MODE from MON$DATABASE", &transaction);
  query.Execute();
  // Firebird's mode 2 is single-user shutdown; 0 (online), 1 (multi-user) and 3 (full) give false,
  // as does an empty result.
  const bool single = !query.Eof() && query.Fields(0).AsInteger() == 2;
  query.Close();
  transaction.Commit();
  return single;
}

}  // namespace db
