/*
 * Keeps one process-wide pointer to the registered main window, without owning it.
 */
#include "framework/screens/tool_window_host.h"

namespace {
IQorToolWindowHost* gQorToolWindowHost = nullptr;
}

IQorToolWindowHost* QorMainWindow() {
  return gQorToolWindowHost;
}

void SetQorMainWindow(IQorToolWindowHost* host) {
  gQorToolWindowHost = host;
}
