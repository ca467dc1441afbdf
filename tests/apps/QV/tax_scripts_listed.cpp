/*
 * Takes the word between the fixed prefix and the next space on each matching App.ism line as a
 * key with value "-1"; an unopenable file writes nothing.
 */
#include "tax_scripts_listed.h"

#include <fstream>
#include <string>

#include "foundation/services/options/option_files.h"

void ListTaxScripts() {
  std::ifstream script(std::string(TAX_SOURCE_DIR) + "/schema/options/App.ism");
  const std::string prefix = "assign vns_Schema_Manager.";
  for (std::string line; std::getline(script, line);) {
    if (line.rfind(prefix, 0) != 0) continue;
    const std::string rest = line.substr(prefix.size());
    AppOptionsFile->WriteString("vns Schema Manager", rest.substr(0, rest.find(' ')), "-1");
  }
}
