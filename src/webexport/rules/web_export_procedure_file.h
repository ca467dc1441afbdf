#pragma once

#include <string>
#include <vector>

#include "ground/values/qor_variant.h"

// Writes the rows of a selectable procedure of the tax database to FileName
// in the text exporter's fixed-width form, the arguments bound in order.
// Errors of the database or the file are raised.
void WriteProcedureFile(const std::string& fileName, const std::string& procedure,
                        const std::vector<Variant>& arguments);
