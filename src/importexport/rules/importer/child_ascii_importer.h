#pragma once

#include <memory>
#include <string>

#include "ground/values/currency.h"
#include "importexport/rules/engine/ascii_importer.h"
#include "importexport/rules/importer/import_targets.h"
#include "importexport/rules/importer/staged_row_writer.h"
#include "importexport/rules/standard/fixed_record.h"

class TVNSCustomImporter;

// The total staged for a levy line whose file carries none: the load sums
// the parcel's levy lines in its place.
inline const Currency kLevyNotTotalled = Currency::FromUnits(-99999999);

// The base of every file reader of an importer: a text importer that writes
// in the importer's storage and knows its parent importer. Rows a reader adds
// to the storage's collections are written when its line ends (CommitWork),
// inside the parse's one transaction (new staged rows through prepared
// inserts, any other edit through the unit of work); a failing line drops
// its own rows, and so does a roll line that stages a value below zero.
class TVNSChildASCIIImporter : public TAsciiImporter {
 public:
  TVNSChildASCIIImporter();
  ~TVNSChildASCIIImporter() override;

  TVNSCustomImporter* GetParent() const { return FParent; }
  void SetParent(TVNSCustomImporter* parent) { FParent = parent; }
  int FileYear = 0;

  // A summary of the open file; empty in the base.
  virtual void GetContent(std::string& text) { text.clear(); }
  // Whether the open file suits the reader; the base takes the server
  // date's year as the file's and answers true.
  virtual bool Compatible();
  // Compatible around opening the file when it is not open; any failure answers false.
  bool CompatibleContent();
  virtual void WarningOnSelection(std::string& text) { text.clear(); }
  // WarningOnSelection around opening the file; any failure gives an empty text.
  void WarningOnSelectionWithOpen(std::string& text);

  void CommitWork() override;
  void RollbackWork() override;

  // The plain reader: a staging table emptied before a parse, never read.
  static const TVNSImportReaderClass PlainClass;

 protected:
  void RollbackLine() override;
  // Whether the staged summaries and levy lines are a roll's, whose values,
  // rates, levied and paid amounts below zero refuse their line.
  virtual bool StagesRollValues() const { return true; }
  // The parent's storage; raises EAssertionFailed without a parent.
  TVNSCustomImporter& Parent() const;
  // The line read as a record of the layout, whose length is then that of
  // a whole line of the file.
  TFixedRecord Record(const TRecordLayout& layout, const std::string& line);

 private:
  TVNSCustomImporter* FParent = nullptr;
  std::unique_ptr<TStagedRowWriter> FStagedRows;
};
