#include "importexport/rules/importer/child_ascii_importer.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "ground/values/assertion_failed.h"
#include "ground/values/tdatetime.h"
#include "ground/values/text_basics.h"
#include "importexport/rules/importer/custom_importer.h"
#include "data/models/rows/imp_contact.h"
#include "data/models/rows/imp_legal.h"
#include "data/models/rows/imp_tdet.h"
#include "data/models/rows/imp_tsum.h"
#include "data/storage/storage.h"

const TVNSImportReaderClass TVNSChildASCIIImporter::PlainClass =
    ReaderClassOf<TVNSChildASCIIImporter>("TVNSChildASCIIImporter");

TVNSCustomImporter& TVNSChildASCIIImporter::Parent() const {
  if (!FParent) throw EAssertionFailed("Reader without an importer");
  return *FParent;
}

bool TVNSChildASCIIImporter::Compatible() {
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
    text.clear();
  }
}

namespace {

// A levy line below zero is staged, and named in a warning.
std::vector<std::string> NegativeLevies(const TCustomModels& levyLines) {
  std::vector<std::string> warnings;
  for (int i = 0; i < levyLines.Count(); ++i) {
    const auto* line = static_cast<const TCustomImpTdet*>(levyLines.GetItem(i));
    if (line->GetTaxlevied() < Currency())
      warnings.push_back(Trim(line->GetParcelnbr()) + " Negative levy: Tax Code: " + Trim(line->GetTaxnumber()) +
                         " Total=$" + line->GetTaxlevied().ToString());
  }
  return warnings;
}

}  // namespace

TVNSChildASCIIImporter::TVNSChildASCIIImporter() = default;
TVNSChildASCIIImporter::~TVNSChildASCIIImporter() = default;

void TVNSChildASCIIImporter::CommitWork() {
  TStorage& storage = Parent().Storage();
  struct TStaged {
    const char* Table;
    TCustomModels& Snapshot;
    TCustomModels& Working;
  };
  const TStaged staged[] = {{"IMP_TSUM", *storage.ImpTsumSnapshot, *storage.ImpTsumWorking},
                            {"IMP_TDET", *storage.ImpTdetSnapshot, *storage.ImpTdetWorking},
                            {"IMP_LEGAL", *storage.ImpLegalSnapshot, *storage.ImpLegalWorking},
                            {"IMP_CONTACT", *storage.ImpContactSnapshot, *storage.ImpContactWorking}};
  // Rows read back (a line combined into an earlier one) go through the unit of work.
  const bool newRowsOnly =
      std::all_of(std::begin(staged), std::end(staged), [](const TStaged& s) { return s.Snapshot.Count() == 0; });
  int inserts = 0;
  for (const TStaged& s : staged) inserts += s.Working.Count();
  const std::vector<std::string> negativeLevies = NegativeLevies(*storage.ImpTdetWorking);
  const bool othersHeld = storage.HeldRows() > inserts;
  // A line that writes one new row needs no savepoint: the insert fails whole.
  if (!newRowsOnly || inserts > 1 || othersHeld) TakeLineSavepoint();
  if (newRowsOnly) {
    if (!FStagedRows) FStagedRows = std::make_unique<TStagedRowWriter>(*Database, WorkTransaction());
    for (const TStaged& s : staged) {
      FStagedRows->InsertAll(s.Table, s.Working);
      s.Working.Clear();
    }
  }
  // Most lines leave nothing else: the walk over every table's writer costs more than the line.
  if (othersHeld)
    storage.WriteUpdatesInWork();
  else if (storage.ModelHeap().Count() > 0)
    storage.ClearModels();
  for (const std::string& warning : negativeLevies) HandleRowError(warning, true);
}

void TVNSChildASCIIImporter::RollbackWork() {
  Parent().Storage().ClearModels();
}

void TVNSChildASCIIImporter::RollbackLine() {
  TAsciiImporter::RollbackLine();
  Parent().Storage().ClearModels();
}
