/*
 * Both steps of adding a bill throw std::logic_error at once, before the bill or mode is touched.
 */
#include <stdexcept>
#include <string>

#include "taxrules/taxbills/qv_tax_bill_business_rules.h"

void TQVTaxBillBusinessRules::BeginNew() {
  throw std::logic_error("Adding a bill is not available yet");
}

void TQVTaxBillBusinessRules::CommitNew(const std::string&, const std::string&) {
  throw std::logic_error("Adding a bill is not available yet");
}
