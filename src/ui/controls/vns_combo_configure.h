#pragma once

#include "ui/controls/combo_reload.h"
#include "foundation/services/observers/vns_observer.h"

// The base of the tax system's lookup-list configurations: a table observer,
// inactive and bound to no table, whose change marks the list for a reload
// and tells the clients. No configuration registers it with a table
// alerter, so lists are read again only when a configuration configures again.
class TVNSComboConfigure : public TQorComboConfigure {
 public:
  TVNSComboConfigure();

  TVNSObserver& Observer() { return FObserver; }

 private:
  TVNSObserver FObserver;
};
