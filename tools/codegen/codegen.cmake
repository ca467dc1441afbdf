# tax_generate(<out-var> FAMILIES <family>...)
# Runs tools/codegen/generate.py at build time for the named families and sets
# <out-var> to the files it writes below ${PROJECT_BINARY_DIR}/generated.
# The files are regenerated whenever the catalogue or the generator changes;
# the list of files is asked of the generator when CMake configures.
set(TAX_CODEGEN_DIR "${CMAKE_CURRENT_LIST_DIR}")
set(TAX_CATALOGUE_DIR "${PROJECT_SOURCE_DIR}/schema/catalogue")
set(TAX_GENERATED_DIR "${PROJECT_BINARY_DIR}/generated")

function(tax_generate out_var)
  cmake_parse_arguments(ARG "" "" "FAMILIES" ${ARGN})
  file(GLOB_RECURSE generator_files CONFIGURE_DEPENDS
    "${TAX_CODEGEN_DIR}/*.py" "${TAX_CODEGEN_DIR}/templates/*.in")
  file(GLOB catalogue_files CONFIGURE_DEPENDS "${TAX_CATALOGUE_DIR}/*.txt")
  set(family_args)
  foreach(family IN LISTS ARG_FAMILIES)
    list(APPEND family_args --family ${family})
  endforeach()

  execute_process(
    COMMAND ${Python3_EXECUTABLE} -B "${TAX_CODEGEN_DIR}/generate.py" --catalogue "${TAX_CATALOGUE_DIR}"
            --list-outputs ${family_args}
    OUTPUT_VARIABLE listed ERROR_VARIABLE errors RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "The schema catalogue does not load:\n${errors}")
  endif()
  # The output list may depend on the catalogue: configure again when it changes.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${catalogue_files} ${generator_files})
  string(STRIP "${listed}" listed)
  string(REPLACE "\n" ";" listed "${listed}")
  list(TRANSFORM listed PREPEND "${TAX_GENERATED_DIR}/")

  string(REPLACE ";" ", " family_names "${ARG_FAMILIES}")
  add_custom_command(
    OUTPUT ${listed}
    COMMAND ${Python3_EXECUTABLE} -B "${TAX_CODEGEN_DIR}/generate.py" --catalogue "${TAX_CATALOGUE_DIR}"
            --out "${TAX_GENERATED_DIR}" ${family_args}
    DEPENDS ${catalogue_files} ${generator_files}
    COMMENT "Generating ${family_names} from the schema catalogue"
    VERBATIM)
  set(${out_var} ${listed} PARENT_SCOPE)
endfunction()
