/*
 * Turns each whole-database operation into one request to the engine's service manager. The calls
 * share a fixed order: split the name, claim the database, trace, attach a session, fill a
 * parameter block, start the service, then move its data or output. The server part of the name
 * picks where the session attaches, and the path part goes into the request. Nothing but the login
 * and the trace hook is kept between calls.
 */
#include "ground/db/database_services.h"

#include <ibase.h>

#include "ground/db/database_error.h"
#include "ground/db/database_location.h"
#include "ground/db/detail/service_session.h"
#include "ground/db/engine_file_claim.h"

namespace db {

using detail::ParameterBlock;
using detail::ServiceSession;

void DatabaseServices::Trace(const std::string& text) const {
  // Without a hook set, tracing does nothing.
  if (trace_) trace_(TraceFlag::Service, text);
}

void DatabaseServices::Backup(const std::string& database, const std::string& backupFile,
                              const ServiceOutput& verbose) {
  DatabaseLocation location = SplitDatabaseName(database);
  // Declared before the session and therefore destroyed after it, so the claim outlasts the
  // service attachment even when an exception leaves the method. Keep this order in the other
  // calls too.
  const auto claim = ClaimLocalDatabase(database);
  Trace("Backup " + database + " to " + backupFile);
  ServiceSession session(login_, location.server, database);
  ParameterBlock request(Firebird::IXpbBuilder::SPB_START);
  request.Tag(isc_action_svc_backup);
  // Only the path is sent, because the engine that receives the request is already the one on
  // location.server.
  request.String(isc_spb_dbname, location.path);
  request.String(isc_spb_bkp_file, backupFile);
  if (verbose) request.Tag(isc_spb_verbose);
  session.Start(request);
  // The output is read even when no verbose receiver was given, since starting a service does not
  // wait for its work to end.
  session.ReadLines(verbose);
}

void DatabaseServices::Restore(const std::string& backupFile, const std::string& database, bool replace,
                               const ServiceOutput& verbose, int pageSize) {
  DatabaseLocation location = SplitDatabaseName(database);
  const auto claim = ClaimLocalDatabase(database);
  Trace("Restore " + backupFile + " to " + database);
  ServiceSession session(login_, location.server, database);
  ParameterBlock request(Firebird::IXpbBuilder::SPB_START);
  request.Tag(isc_action_svc_restore);
  request.String(isc_spb_bkp_file, backupFile);
  request.String(isc_spb_dbname, location.path);
  request.Int(isc_spb_options, replace ? isc_spb_res_replace : isc_spb_res_create);
  // With 0, the default, no page size is sent and the choice stays with the engine.
  if (pageSize > 0) request.Int(isc_spb_res_page_size, pageSize);
  if (verbose) request.Tag(isc_spb_verbose);
  session.Start(request);
  session.ReadLines(verbose);
}

void DatabaseServices::Backup(const std::string& database, std::ostream& out) {
  DatabaseLocation location = SplitDatabaseName(database);
  const auto claim = ClaimLocalDatabase(database);
  Trace("Backup " + database + " to a stream");
  ServiceSession session(login_, location.server, database);
  ParameterBlock request(Firebird::IXpbBuilder::SPB_START);
  request.Tag(isc_action_svc_backup);
  request.String(isc_spb_dbname, location.path);
  // The name "stdout" makes the service send the backup back through the session instead of
  // writing a file. No verbose tag is set here, as progress lines would share that channel with
  // the backup data.
  request.String(isc_spb_bkp_file, "stdout");
  session.Start(request);
  session.ReadOutput(out);
}

void DatabaseServices::Restore(std::istream& in, const std::string& database, bool replace) {
  DatabaseLocation location = SplitDatabaseName(database);
  const auto claim = ClaimLocalDatabase(database);
  Trace("Restore a stream to " + database);
  ServiceSession session(login_, location.server, database);
  ParameterBlock request(Firebird::IXpbBuilder::SPB_START);
  request.Tag(isc_action_svc_restore);
  // The counterpart of "stdout": the service takes the backup from the data that WriteInput sends
  // it after the start.
  request.String(isc_spb_bkp_file, "stdin");
  request.String(isc_spb_dbname, location.path);
  request.Int(isc_spb_options, replace ? isc_spb_res_replace : isc_spb_res_create);
  session.Start(request);
  session.WriteInput(in);
}

void DatabaseServices::Shutdown(const std::string& database, int timeoutSeconds, ShutdownMode mode,
                                ShutdownState state) {
  DatabaseLocation location = SplitDatabaseName(database);
  const auto claim = ClaimLocalDatabase(database);
  Trace("Shutdown " + database);
  ServiceSession session(login_, location.server, database);
  ParameterBlock request(Firebird::IXpbBuilder::SPB_START);
  request.Tag(isc_action_svc_properties);
  request.String(isc_spb_dbname, location.path);
  // The target state and the way to get there are separate parameters: this byte says what the
  // database still admits afterwards, the tag chosen below says how the present users are treated.
  const unsigned char target = state == ShutdownState::Single ? isc_spb_prp_sm_single : isc_spb_prp_sm_full;
  // The mode is a single byte in the request, hence Bytes with length 1 and not Int, which writes
  // a four-byte number.
  request.Bytes(isc_spb_prp_shutdown_mode, &target, 1);
  // The mode chooses the tag and the timeout is its value, so one of the three is sent. With the
  // default arguments the request holds the full shutdown mode and isc_spb_prp_force_shutdown with
  // 5 seconds.
  switch (mode) {
    case ShutdownMode::Forced:
      request.Int(isc_spb_prp_force_shutdown, timeoutSeconds);
      break;
    case ShutdownMode::DenyNewAttachments:
      request.Int(isc_spb_prp_attachments_shutdown, timeoutSeconds);
      break;
    case ShutdownMode::DenyNewTransactions:
      request.Int(isc_spb_prp_transactions_shutdown, timeoutSeconds);
      break;
  }
  session.Start(request);
  session.ReadLines({});
}

void DatabaseServices::BringOnline(const std::string& database) {
  DatabaseLocation location = SplitDatabaseName(database);
  const auto claim = ClaimLocalDatabase(database);
  Trace("Bring on line " + database);
  ServiceSession session(login_, location.server, database);
  ParameterBlock request(Firebird::IXpbBuilder::SPB_START);
  request.Tag(isc_action_svc_properties);
  request.String(isc_spb_dbname, location.path);
  // The explicit length matters: the value is one zero byte, which would count as an empty text if
  // its length were taken from the string.
  request.Bytes(isc_spb_prp_online_mode, "\x00", 1);  // isc_spb_prp_sm_normal
  // Both calls are inside the try, so the refusal is recognised whether it comes at the start or
  // while the output is read.
  try {
    session.Start(request);
    session.ReadLines({});
  } catch (const EDatabaseError& error) {
    // The engine refuses "normal" as a new mode for a database that is on
    // line already; that is what the caller wants.
    if (error.GdsCode() != isc_bad_shutdown_mode) throw;
  }
}

}  // namespace db
