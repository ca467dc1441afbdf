/*
 * Runs the handler whatever Active says; TVNSTableAlerter::Change tests that flag beforehand.
 */
#include "foundation/services/observers/vns_observer.h"

void TVNSObserver::Change() {
  if (OnChange) OnChange(*this);
}
