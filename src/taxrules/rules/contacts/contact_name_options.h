#pragma once

class TCustomSysOption;

// Hands the county's name options to the contact rules: the separator of
// every Nameline1 and owner name ("VNS.NAME_SEPARATOR") and whether a street
// of the index may come without a number ("VNS.NAMES.ALLOWBLANKSTRNUM").
void ApplyContactNameOptions(TCustomSysOption& options);
// The options' defaults, for while no database is open.
void ClearContactNameOptions();
