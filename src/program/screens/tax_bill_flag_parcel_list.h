#pragma once

// Lets the flag batch wizard load its parcel lists into SY_TEMP_DATA through
// the report framework's key lists. QV's main form installs it.
void InstallTaxBillFlagParcelLists();
