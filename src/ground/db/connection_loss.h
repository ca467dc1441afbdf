#pragma once

namespace db {

class Database;

// Whether a call on the database since it was opened met the loss of its
// connection (EDatabaseError::IsConnectionLost: shut out by a restore, the
// database shut down, the server gone): what a caller made of that error,
// wrapped in words of its own, may no longer say so.
bool ConnectionLost(Database& database);

}  // namespace db
