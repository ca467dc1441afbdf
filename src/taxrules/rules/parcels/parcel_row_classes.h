#pragma once

class TStorage;

// The parcel rules' row classes for the parcel tables and views.
void RegisterParcelRowClasses(TStorage& storage);
