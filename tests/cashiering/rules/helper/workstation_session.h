#pragma once

#include <memory>

class TQorIbxAuthDataModule;

// Opens the program's storage as USER on DATABASE (with PASSWORD when it is
// not empty), its tax rows registered and its rights module the one the rules
// ask; answers the rights module.
std::unique_ptr<TQorIbxAuthDataModule> OpenWorkstation(const char* database, const char* user, const char* password);
// Closes what OpenWorkstation opened.
void CloseWorkstation(std::unique_ptr<TQorIbxAuthDataModule> rights);
