/*
 * Loads the view code unions into a caption list and a key list for a combo, through one instance
 * the whole program shares.
 */
#include "reportframework/ui/combo_view_codes_union.h"

#include "foundation/values/string_list.h"
#include "reportframework/core/view_codes_union.h"

void TVNSComboViewCodesUnion::Configure(TStringList& captions, TStringList& keys) {
  ResetRecordCount();
  LoadViewCodesUnions(nullptr, &keys, nullptr, &captions);
}

TVNSComboViewCodesUnion& ComboViewCodesUnion() {
  static TVNSComboViewCodesUnion instance;
  return instance;
}
