/*
 * Routes the observer's change callback to OnTableChange on this same object.
 */
#include "ui/controls/vns_combo_configure.h"

TVNSComboConfigure::TVNSComboConfigure() {
  FObserver.Active = false;
  FObserver.OnChange = [this](TVNSObserver& observer) { OnTableChange(observer); };
}
