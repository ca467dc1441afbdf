// The benchmarks' local server is this computer's embedded engine, as the
// tests' is, whatever Firebird server the host runs: the port they take for
// this computer's server is one nothing listens on.
#pragma once

#include "foundation/services/metadata/metadata_places.h"

namespace bench {

inline void KeepLocalServerEmbedded() {
  SetLocalServerPort(1);
}

}  // namespace bench
