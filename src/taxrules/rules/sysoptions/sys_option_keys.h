#pragma once

#include <string>
#include <vector>

#include "taxrules/rules/sysoptions/sys_option_kinds.h"

class TCustomSysOption;

// One system option key with its accessors. Description is null for a key
// this program only reads; ReadAsText shows the typed getter's answer as the
// setter would store it, and WriteBack stores what the getter answers.
struct TSysOptionKey {
  const char* Key;
  TSysOptionKind Kind;
  const char* Default;
  const char* Description;
  std::string (*ReadAsText)(TCustomSysOption& option);
  void (*WriteBack)(TCustomSysOption& option);
};

// Every key, in the order of the areas.
const std::vector<TSysOptionKey>& SysOptionKeys();
