#pragma once

// The text of a refused write of a property the bill does not let change.
inline constexpr const char* ReadOnlyPropertyMessage = "Object does not support updates to this property";
