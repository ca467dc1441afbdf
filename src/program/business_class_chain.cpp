/*
 * Keeps a chain of routines that register row classes with a storage. Each routine here calls its
 * saved predecessor first, so AssignVNSClasses enters at the newest one but registration runs from
 * the oldest to the newest.
 */
#include "program/business_class_chain.h"

#include "storage/storage.h"
#include "taxperiods/rules/tax_period_row_classes.h"
#include "taxrules/base/row_class_registration.h"

namespace {

TRegisterDAOClasses ChainHead = nullptr;
TRegisterDAOClasses JXPredecessor = nullptr;
TRegisterDAOClasses VNSMainPredecessor = nullptr;

}  // namespace

void AssignVNSClasses(TStorage& storage) {
  if (ChainHead) ChainHead(storage);
}

// The caller must keep the returned routine and call it, or everything joined earlier drops out.
TRegisterDAOClasses JoinDAOClassChain(TRegisterDAOClasses routine) {
  const TRegisterDAOClasses predecessor = ChainHead;
  ChainHead = routine;
  return predecessor;
}

void JXRegisterDAOClasses(TStorage& storage) {
  if (JXPredecessor) JXPredecessor(storage);
  // The denial-list and import-summary business rows are not part of the
  // tax rules yet: their slots keep the generated rows.
}

void VNSMainRegisterDAOClasses(TStorage& storage) {
  if (VNSMainPredecessor) VNSMainPredecessor(storage);
  RegisterTaxRulesRowClasses(storage);
  RegisterTaxPeriodRowClasses(storage);
}

void JoinProgramDAOClasses() {
  // The static runs this once; joining a routine again could make it its own predecessor and
  // recurse without end.
  static const bool joined = [] {
    JXPredecessor = JoinDAOClassChain(JXRegisterDAOClasses);
    VNSMainPredecessor = JoinDAOClassChain(VNSMainRegisterDAOClasses);
    return true;
  }();
  (void)joined;
}

TRegisterDAOClasses DAOClassChainHead() {
  return ChainHead;
}
