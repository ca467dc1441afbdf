# Builds the metadata database's creation scripts, in their order, into the
# library, so that the program can create "mavrel_metadata.fdb" wherever it runs.
set(MMD_SCHEMA_SCRIPTS "${PROJECT_SOURCE_DIR}/schema/metadata/001-metadata.sql"
    "${PROJECT_SOURCE_DIR}/schema/metadata/002-metadata-writers.sql")
set(MMD_SCHEMA_SOURCE "${PROJECT_BINARY_DIR}/generated/foundation/metadata/metadata_schema_script.cpp")
set(MMD_SCHEMA_TEXT "")
foreach(MMD_SCHEMA_SCRIPT IN LISTS MMD_SCHEMA_SCRIPTS)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${MMD_SCHEMA_SCRIPT}")
  file(READ "${MMD_SCHEMA_SCRIPT}" MMD_SCHEMA_PART)
  string(APPEND MMD_SCHEMA_TEXT "${MMD_SCHEMA_PART}\n")
endforeach()
file(CONFIGURE OUTPUT "${MMD_SCHEMA_SOURCE}" CONTENT
"// Generated from schema/metadata/*.sql; do not edit.
#include \"foundation/services/metadata/metadata_schema.h\"

const char* MetadataSchemaScript() {
  return R\"mmdsql(@MMD_SCHEMA_TEXT@)mmdsql\";
}
" @ONLY)
target_sources(tax_foundation_services PRIVATE "${MMD_SCHEMA_SOURCE}")
