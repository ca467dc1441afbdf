#pragma once

#include <string>

#include "foundation/services/observers/cached_custom_model.h"

class TClasse;
class TCustomViewDistinctstreet;

// The property classes (a TViewClasses list of VIEW_CLASSES rows as TClasse,
// by class), reloaded after "vns_chg_clas".
TCachedCustomModel& gCachedViewClasses();
// The distinct streets (VIEW_DISTINCTSTREETS rows) in byte order of
// COMPLETENAME, reloaded after "vns_chg_si".
TCachedCustomModel& gCachedViewDistinctStreets();

// The distinct street whose complete name is exactly the text, found by
// halving in the order the list is kept in; null when none.
const TCustomViewDistinctstreet* FindDistinctStreet(const std::string& completeName);

// The kept property class of that code (cut to its 3 characters), found with
// the list's FindItemPK; null when none. Reads the list when it is due.
const TClasse* FindCachedClass(const std::string& propertyClass);
