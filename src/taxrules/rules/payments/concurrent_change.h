#pragma once

#include <functional>

// Runs `change`; when another workstation changed or holds the same tax bill
// rows, the engine's conflict comes out as EVNSBRException with a message the
// clerk can act on. Every other error passes unchanged.
void RunExplainingConflicts(const std::function<void()>& change);
