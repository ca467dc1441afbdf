#include "taxrules/rules/payments/concurrent_change.h"

#include "framework/rules/business_rule_errors.h"
#include "ground/db/database_error.h"

void RunExplainingConflicts(const std::function<void()>& change) {
  try {
    change();
  } catch (const db::EDatabaseError& error) {
    if (!error.IsUpdateConflict()) throw;
    throw EVNSBRException("This tax bill was changed at another workstation; look it up again and retry.");
  }
}
