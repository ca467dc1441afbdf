#pragma once

#include "ui/controls/vns_combo_configure.h"

class TStringList;

// The lookup list of VIEW_CODES_UNION: captions "type-and-code   description"
// and the type-and-codes as keys, read again on every Configure.
class TVNSComboViewCodesUnion : public TVNSComboConfigure {
 public:
  using TVNSComboConfigure::Configure;
  void Configure(TStringList& captions, TStringList& keys);
};

// The program's one instance.
TVNSComboViewCodesUnion& ComboViewCodesUnion();
