#pragma once

#include <string>
#include <vector>

#include "framework/screens/tool_window_host.h"

using TCallLog = std::vector<std::string>;

// The main window as tool windows and wizards see it, logging each call.
class TFakeMainWindow : public IQorToolWindowHost {
 public:
  void SaveBeforeToolWindowOpen() override { Log.push_back("save before"); }
  void ReloadAfterToolWindowUpdate(int kind) override { Log.push_back("reload " + std::to_string(kind)); }
  TCallLog Log;
};
