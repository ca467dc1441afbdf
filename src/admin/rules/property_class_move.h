#pragma once

#include <string>

class TStorage;

// Moves the parcels and parcel values of one property class to another: the
// class columns of PARCELS (current and previous class) and of PARCELVALUES
// that hold the old code take the new one. Runs in the storage's open work;
// the tax bills keep their class.
void MovePropertyClass(TStorage& storage, const std::string& oldClass, const std::string& newClass);
