/*
 * Checks how TVNSTableAlerter matches a received event name to its observers and which of them it
 * tells. TCountingObserver wires a TVNSObserver to a counter, so the tests compare counts after
 * calls to Change.
 */
#include "foundation/services/observers/vns_table_alerter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// An observer that counts the times it is told.
struct TCountingObserver {
  explicit TCountingObserver(const std::string& eventName, bool active = true) {
    Observer.EventName = eventName;
    Observer.Active = active;
    // The callback holds this object's address, so a copied observer would still count into the
    // first one.
    Observer.OnChange = [this](TVNSObserver&) { ++Told; };
  }
  TVNSObserver Observer;
  int Told = 0;
};

TEST(VNSTableAlerterTest, EventNamesAreTrimmedAndLowerCased) {
  TVNSTableAlerter alerter;
  TCountingObserver payments("vns_chg_paym");
  alerter.RegisterObserver(&payments.Observer);
  // The first three become vns_chg_paym once trimmed and lowered; the last two differ in their
  // letters, hence 3.
  for (const char* received : {"vns_chg_paym", "  VNS_CHG_PAYM  ", "Vns_Chg_Paym\n", "vns_chg_paymx", "vns_chg_txmp"})
    alerter.Change(received);
  EXPECT_EQ(payments.Told, 3);
}

TEST(VNSTableAlerterTest, EveryActiveObserverOfTheNameIsToldOnce) {
  TVNSTableAlerter alerter;
  TCountingObserver first("vns_chg_sysoptions"), second("vns_chg_sysoptions"), inactive("vns_chg_sysoptions", false),
      other("vns_chg_ayc");
  for (TCountingObserver* o : {&first, &second, &inactive, &other}) alerter.RegisterObserver(&o->Observer);
  alerter.RegisterObserver(&first.Observer);
  // Four observers, five registrations: the repeated one adds nothing, and first is still told
  // once.
  EXPECT_EQ(alerter.ObserverCount(), 4);

  alerter.Change("vns_chg_sysoptions");
  EXPECT_EQ(first.Told, 1);
  EXPECT_EQ(second.Told, 1);
  EXPECT_EQ(inactive.Told, 0);
  EXPECT_EQ(other.Told, 0);

  alerter.UnRegisterObserver(&first.Observer);
  alerter.Change("vns_chg_sysoptions");
  EXPECT_EQ(first.Told, 1);
  EXPECT_EQ(second.Told, 2);
}

TEST(VNSTableAlerterTest, AnObserverUnregisteredByAnotherDuringTheEventIsNotTold) {
  TVNSTableAlerter alerter;
  TCountingObserver later("vns_chg_si");
  TVNSObserver first;
  first.EventName = "vns_chg_si";
  // Registered ahead of later, so it runs first and removes an observer the same Change has yet to
  // reach.
  first.OnChange = [&](TVNSObserver&) { alerter.UnRegisterObserver(&later.Observer); };
  alerter.RegisterObserver(&first);
  alerter.RegisterObserver(&later.Observer);
  alerter.Change("vns_chg_si");
  EXPECT_EQ(later.Told, 0);
}

}  // namespace
