# Builds the triggers, views and routines the tax schema's scripts make into
# the library, so that the grant run knows every other trigger for one
# planted and a trigger, view or routine of theirs that no script left so.
file(GLOB TAX_SCHEMA_SCRIPTS CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/schema/tax/*.sql")
set(TAX_SCHEMA_TRIGGERS_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/schema_triggers.py")
set(TAX_SCHEMA_TRIGGERS_SOURCE "${PROJECT_BINARY_DIR}/generated/foundation/security/schema_triggers_made.cpp")
add_custom_command(
  OUTPUT "${TAX_SCHEMA_TRIGGERS_SOURCE}"
  COMMAND ${Python3_EXECUTABLE} -B "${TAX_SCHEMA_TRIGGERS_SCRIPT}" "${PROJECT_SOURCE_DIR}/schema/tax"
          "${TAX_SCHEMA_TRIGGERS_SOURCE}"
  DEPENDS ${TAX_SCHEMA_SCRIPTS} "${TAX_SCHEMA_TRIGGERS_SCRIPT}"
  COMMENT "Listing the triggers, views and routines of the tax schema's scripts"
  VERBATIM)
target_sources(tax_foundation_services PRIVATE "${TAX_SCHEMA_TRIGGERS_SOURCE}")
set_source_files_properties("${TAX_SCHEMA_TRIGGERS_SOURCE}" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
