/*
 * Gives archive rows their default stamp, keeping the clock's header out of mmd_table_rows.h.
 */
#include "foundation/services/metadata/mmd_table_rows.h"

#include "foundation/services/files/local_clock.h"

namespace mmd {

void TCustomDbArchive::SetDefaults() {
  SetArchiveStamp(foundation_clock::LocalNow());
}

}  // namespace mmd
