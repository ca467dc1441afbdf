/*
 * Copies two system options into process-wide settings that contacts use from then on. Clearing
 * restores an empty separator and requires street numbers again, so one database's options don't
 * carry over.
 */
#include "taxrules/rules/contacts/contact_name_options.h"

#include "taxrules/rules/contacts/contact.h"
#include "taxrules/rules/contacts/contact_business_rules.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"

void ApplyContactNameOptions(TCustomSysOption& options) {
  TContact::SetNameSeparator(options.GetNameSeparator());
  TContactBusinessRules::SetAllowBlankStreetNumber(options.GetAllowBlankStreetNumber());
}

void ClearContactNameOptions() {
  TContact::SetNameSeparator("");
  TContactBusinessRules::SetAllowBlankStreetNumber(false);
}
