/*
 * Throws when the raw amount is not a multiple of 100: 123450 leaves 50 and is refused, while zero
 * passes.
 */
#include "taxrules/rules/payments/whole_cents.h"

#include "framework/rules/business_rule_errors.h"

void CheckWholeCents(Currency amount) {
  if (amount.Raw() % 100 != 0) throw EVNSBRException("Please enter an amount in whole cents.");
}
