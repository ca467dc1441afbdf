/*
 * Refills a combo's captions and keys from the view-code unions on each call, through one shared
 * instance built on first use.
 */
#include "reportframework/screens/combo_view_codes_union.h"

#include "ground/values/string_list.h"
#include "reportframework/rules/view_codes_union.h"

void TVNSComboViewCodesUnion::Configure(TStringList& captions, TStringList& keys) {
  ResetRecordCount();
  LoadViewCodesUnions(nullptr, &keys, nullptr, &captions);
}

TVNSComboViewCodesUnion& ComboViewCodesUnion() {
  static TVNSComboViewCodesUnion instance;
  return instance;
}
