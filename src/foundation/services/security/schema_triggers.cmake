# Builds the names of the triggers the tax schema's scripts make into the
# library, so that the grant run knows every other trigger for one planted.
file(GLOB TAX_SCHEMA_SCRIPTS CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/schema/tax/*.sql")
set(TAX_SCHEMA_TRIGGER_NAMES "")
foreach(script IN LISTS TAX_SCHEMA_SCRIPTS)
  file(READ "${script}" text)
  string(REGEX MATCHALL "\n(CREATE|RECREATE|ALTER)( OR ALTER)? TRIGGER [A-Z0-9_$]+" statements "\n${text}")
  foreach(statement IN LISTS statements)
    string(REGEX REPLACE ".* TRIGGER " "" name "${statement}")
    list(APPEND TAX_SCHEMA_TRIGGER_NAMES "${name}")
  endforeach()
endforeach()
list(REMOVE_DUPLICATES TAX_SCHEMA_TRIGGER_NAMES)
list(SORT TAX_SCHEMA_TRIGGER_NAMES)
list(JOIN TAX_SCHEMA_TRIGGER_NAMES "\",\n    \"" TAX_SCHEMA_TRIGGER_LINES)
set(TAX_SCHEMA_TRIGGERS_SOURCE "${PROJECT_BINARY_DIR}/generated/foundation/security/schema_triggers.cpp")
file(CONFIGURE OUTPUT "${TAX_SCHEMA_TRIGGERS_SOURCE}" CONTENT
"// Generated from the trigger statements of schema/tax/*.sql; do not edit.
#include \"foundation/services/security/schema_triggers.h\"

const std::set<std::string>& SchemaTriggerNames() {
  static const std::set<std::string> names = {
    \"@TAX_SCHEMA_TRIGGER_LINES@\"};
  return names;
}
" @ONLY)
target_sources(tax_foundation_services PRIVATE "${TAX_SCHEMA_TRIGGERS_SOURCE}")
