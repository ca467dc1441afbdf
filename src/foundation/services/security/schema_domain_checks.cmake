# Builds the domains the tax schema's scripts give a check into the library,
# so that the grant run takes a planted check only from a domain they gave
# none.
file(GLOB TAX_SCHEMA_DOMAIN_SCRIPTS CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/schema/tax/*.sql")
set(TAX_SCHEMA_DOMAIN_CHECKS_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/schema_domain_checks.py")
set(TAX_SCHEMA_DOMAIN_CHECKS_SOURCE "${PROJECT_BINARY_DIR}/generated/foundation/security/schema_domain_checks.cpp")
add_custom_command(
  OUTPUT "${TAX_SCHEMA_DOMAIN_CHECKS_SOURCE}"
  COMMAND ${Python3_EXECUTABLE} -B "${TAX_SCHEMA_DOMAIN_CHECKS_SCRIPT}" "${PROJECT_SOURCE_DIR}/schema/tax"
          "${TAX_SCHEMA_DOMAIN_CHECKS_SOURCE}"
  DEPENDS ${TAX_SCHEMA_DOMAIN_SCRIPTS} "${TAX_SCHEMA_DOMAIN_CHECKS_SCRIPT}"
          "${CMAKE_CURRENT_LIST_DIR}/schema_triggers.py"
  COMMENT "Listing the domains the tax schema's scripts give a check"
  VERBATIM)
target_sources(tax_foundation_services PRIVATE "${TAX_SCHEMA_DOMAIN_CHECKS_SOURCE}")
set_source_files_properties("${TAX_SCHEMA_DOMAIN_CHECKS_SOURCE}" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
