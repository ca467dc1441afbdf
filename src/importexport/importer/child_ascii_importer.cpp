/*
 * Links a record reader to its importer, through which it reaches the storage. The two content
 * checks may be called with the file open or closed: they open it only when needed and close only
 * what they opened.
 */
#include "importexport/importer/child_ascii_importer.h"

#include "foundation/values/assertion_failed.h"
#include "foundation/values/tdatetime.h"
#include "importexport/importer/custom_importer.h"
#include "storage/storage.h"

TVNSCustomImporter& TVNSChildASCIIImporter::Parent() const {
  if (!FParent) throw EAssertionFailed("Reader without an importer");
  return *FParent;
}

bool TVNSChildASCIIImporter::Compatible() {
  // This base check turns no file down; its effect is to keep the year of the storage's current
  // date in FileYear.
  FileYear = DecodeDate(Parent().Storage().CurrentDate()).year;
  return true;
}

bool TVNSChildASCIIImporter::CompatibleContent() {
  const bool opened = !File().IsOpen();
  try {
    if (opened) FileOpen();
    const bool compatible = Compatible();
    if (opened) FileClose();
    return compatible;
  } catch (const std::exception&) {
    // A failure while opening or checking counts as "not compatible" and does not reach the
    // caller.
    if (opened) FileClose();
    return false;
  }
}

void TVNSChildASCIIImporter::WarningOnSelectionWithOpen(std::string& text) {
  const bool opened = !File().IsOpen();
  try {
    if (opened) FileOpen();
    WarningOnSelection(text);
    if (opened) FileClose();
  } catch (const std::exception&) {
    if (opened) FileClose();
    // Drops whatever warning was written before the failure.
    text.clear();
  }
}

void TVNSChildASCIIImporter::CommitWork() {
  Parent().Storage().WriteUpdatesInWork();
}

void TVNSChildASCIIImporter::RollbackWork() {
  Parent().Storage().ClearModels();
}

void TVNSChildASCIIImporter::RollbackLine() {
  TAsciiImporter::RollbackLine();
  Parent().Storage().ClearModels();
}
