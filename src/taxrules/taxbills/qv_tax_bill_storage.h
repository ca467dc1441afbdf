#pragma once

class TStorage;

// The storage the editable bill reads and calls procedures through.
TStorage& TaxBillStorage();

// The text of a refused write of a property the bill does not let change.
inline constexpr const char* ReadOnlyPropertyMessage = "Object does not support updates to this property";
