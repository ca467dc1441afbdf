#pragma once

#include <chrono>
#include <functional>

#include "ground/db/event_dispatcher.h"

namespace db::testing {

// Runs the dispatcher's work as it comes until `done` answers true or `limit`
// passes; answers `done` at the end.
bool DispatchUntil(EventDispatcher& dispatcher, std::chrono::milliseconds limit, const std::function<bool()>& done);

}  // namespace db::testing
