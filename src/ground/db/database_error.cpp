/*
 * Sorts a failed engine call by the codes kept in the error, so a caller can choose its reaction
 * without parsing text. Each code test compares the one stored GDS code with a fixed list. An
 * error built from a message alone holds code 0 and an empty exception name, so it matches none of
 * them. ServerNotReached builds a new error around an existing one and hands its codes on.
 */
#include "ground/db/database_error.h"

#include "ground/values/text_basics.h"

namespace db {

bool EDatabaseError::IsException(std::string_view name) const {
  // The emptiness test comes first so that an error without an exception name matches nothing, not
  // even an empty name.
  return !details_.exceptionName.empty() && SameText(details_.exceptionName, name);
}

bool EDatabaseError::IsUpdateConflict() const {
  constexpr intptr_t kDeadlock = 335544336;
  constexpr intptr_t kLockConflict = 335544345;
  constexpr intptr_t kUpdateConflict = 335544451;
  return details_.gdsCode == kDeadlock || details_.gdsCode == kLockConflict || details_.gdsCode == kUpdateConflict;
}

bool EDatabaseError::IsUniqueViolation() const {
  constexpr intptr_t kNoDuplicate = 335544349;
  constexpr intptr_t kUniqueKeyViolation = 335544665;
  return details_.gdsCode == kNoDuplicate || details_.gdsCode == kUniqueKeyViolation;
}

bool EDatabaseError::IsConnectionLost() const {
  constexpr intptr_t kLost[] = {
      335544528,  // isc_shutdown: database shut down
      335544506,  // isc_shutinprog: shutdown in progress
      335544856,  // isc_att_shutdown: connection shut down
      335544648,  // isc_conn_lost: connection lost to pipe server
      335544721,  // isc_network_error: unable to complete network request
      335544726,  // isc_net_read_err
      335544727,  // isc_net_write_err
      335544741,  // isc_lost_db_connection
  };
  // The codes of IsNetworkError are all in this list too, so whatever passes there passes here.
  // The reverse does not hold: 335544528 (shutdown) gives true here and false there.
  for (const intptr_t code : kLost)
    if (details_.gdsCode == code) return true;
  return false;
}

bool EDatabaseError::IsNetworkError() const {
  constexpr intptr_t kNetwork[] = {
      335544648,  // isc_conn_lost
      335544721,  // isc_network_error
      335544726,  // isc_net_read_err
      335544727,  // isc_net_write_err
  };
  for (const intptr_t code : kNetwork)
    if (details_.gdsCode == code) return true;
  return false;
}

EDatabaseError EDatabaseError::ServerNotReached(const EDatabaseError& error, const std::string& server,
                                                const std::string& nothingDone) {
  // The details are copied whole, so IsConnectionLost and IsNetworkError answer as they did for
  // the original error. Code that must tell a failed open from a lost connection has to ask
  // IsServerNotReached as well.
  EDatabaseError reached("The database server " + server +
                             " cannot be reached: no database server answers there (it is not running, the name or "
                             "port is not its own, or the network or a firewall keeps this computer from it).  " +
                             nothingDone + "\n" + error.what(),
                         error.details_);
  reached.notReached_ = true;
  return reached;
}

bool EDatabaseError::IsNoPermission() const {
  constexpr intptr_t kNoPrivilege = 335544352;
  return details_.gdsCode == kNoPrivilege;
}

}  // namespace db
