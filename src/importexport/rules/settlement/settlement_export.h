#pragma once

#include <functional>
#include <string>

#include "ground/values/tdatetime.h"
#include "importexport/rules/exporter/ascii_exporter.h"
#include "importexport/rules/settlement/settlement_files.h"

namespace db {
class Database;
}

// What the user chose when the archive's folder is missing.
enum class TFolderNotFoundChoice { CreateIt, ChangeIt, Cancel };

// One run of the settlement or name-change export without its dialog: the
// text files of the chosen type written through the export procedures,
// packed into the archive and deleted. The questions go to the handlers,
// which the dialog answers (Yes/No questions default to the dialog service).
class TSettlementExport {
 public:
  using TConfirm = std::function<bool(const std::string& question)>;
  using TMessage = std::function<void(const std::string& text)>;
  // The folder is missing: the choice, and with ChangeIt the new folder.
  using TFolderNotFound = std::function<TFolderNotFoundChoice(const std::string& folder, std::string& newFolder)>;

  TSettlementExport();

  db::Database* Database = nullptr;
  std::string Key;  // settlement_keys
  bool NameChanges = false;
  std::string Period;
  std::string TaxUnit;  // one of the two is empty
  std::string VillageCode;
  // Accounting or maintenance date range; 0 is no bound.
  TDateTime BeginDate = 0;
  TDateTime EndDate = 0;
  std::string RemapSQL;  // the levy remap expression of the period
  TSettlementFiles Files;
  // The mail hand-off when the archive is made.
  bool EmailWhenDone = false;
  std::string EmailAddress;
  TDateTime Today = 0;  // the server's date, for the mail's subject

  TConfirm Confirm;
  TMessage ShowMessage;
  TFolderNotFound OnFolderNotFound;
  // Called after the steps whatever they made (no archive after a refused
  // replacement, no records or a cancel), before the mail hand-off; never
  // after a failure: the place of the final settlement date.
  std::function<void()> OnStepsEnded;
  // Called once the archive is complete, before the mail hand-off.
  std::function<void(const std::string& archive)> OnArchiveMade;
  // Each text file, then the packing, steps the progress: (step, steps).
  std::function<void(int step, int steps)> OnStep;
  // Each parcel written to the XML file: the parcels written so far.
  std::function<void(int parcels)> OnXmlParcel;
  // The archive check passed: the archive's path in its (possibly new) folder.
  std::function<void(const std::string& archive)> OnArchiveChecked;
  // The packing of the archive: the percent packed.
  std::function<void(int percent)> OnPackProgress;

  TAsciiExporter& Exporter() { return exporter_; }

  // Runs the steps of the type; true when the archive was made.
  bool Run();
  bool Cancelled() const { return cancelled_; }
  void Cancel();

  // The procedure, arguments and record settings of each text file.
  void PrepareSummaryExport(const std::string& fileName);
  void PrepareDetailExport(const std::string& fileName);
  void PrepareNameChangesExport(const std::string& fileName);
  void PrepareCountyExport(const std::string& fileName);

 private:
  bool RunTextSteps();
  // The "XML" type: one XML tax-period file (the names in name-change mode).
  bool RunXmlSteps();
  bool CheckArchive();
  int64_t ExportOne(void (TSettlementExport::*prepare)(const std::string&), const std::string& fileName);
  void PackArchive(const std::vector<std::string>& files);
  void DeleteFiles(const std::vector<std::string>& files);
  bool Ask(const std::string& question);
  void Tell(const std::string& text);
  std::vector<Variant> UnitArguments() const;

  TAsciiExporter exporter_;
  bool* xmlCancel_ = nullptr;  // the running XML export's cancel flag
  std::vector<std::string> produced_;  // the text files this run wrote
  bool cancelled_ = false;
};

// The mail subject of a settlement archive.
std::string SettlementMailSubject(const std::string& period, TDateTime today);
