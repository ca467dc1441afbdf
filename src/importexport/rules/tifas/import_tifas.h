#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/services/dialogs/msg_dlg_types.h"
#include "importexport/rules/importer/custom_importer.h"
#include "importexport/rules/results/specials_import_error_exec.h"

// The special-levy import: TIFA base values or district multipliers for the
// parcels an authority covers, read from a fixed-width, comma- or
// tab-separated file or a workbook into IMP_TDET under one batch, then
// checked (run and cancelled) or applied (run and committed) by
// IMP_TIFAS_EXEC or IMP_DISTRICTS_EXEC.
class TVNSImportTIFAs : public TVNSCustomImporter {
 public:
  enum TFileType { ftFixed = 0, ftComma = 1, ftTab = 2, ftExcel = 3 };
  // (importer, question, answer, buttons); the answer is a modal result.
  using TAskQuestion = std::function<void(TVNSImportTIFAs&, const std::string&, TModalResult&, TMsgDlgButtons)>;

  static const char* const ContinueWithErrorsQuestion;

  explicit TVNSImportTIFAs(TStorage& storage);

  int FileType = ftFixed;
  int ParcelStart = 1, ParcelLength = 25;
  int CodeStart = 30, CodeLength = 9;
  int AmountStart = 40, AmountLength = 10;
  std::string ParcelColumn, CodeColumn, AmountColumn;  // workbook columns, before the starts
  std::string FixedCode;
  bool DeleteMissing = true;
  std::string ImportTaxUnit;
  bool DistrictMode = false;
  std::vector<TSpecialsFindingRow>* ErrorList = nullptr;  // the wizard's list, when set
  TSpecialsImportTotals Totals;
  TAskQuestion OnAskQuestion;

  void BuildFileMap() override;
  void HandleAsciiImportError(const TAsciiImportError& error) override;
  void HandleAsciiOnProgress(TAsciiImporter& reader, int64_t bytesConsumed) override;
  void DoImportData(bool isImport) override;
  void PreParseSetup() override;
  void PostParseChecks() override;
  void NoDataAfterParseCheck() override;
  int GetPrimaryRowCount() override;
  int GetTotalPrimaryRowCount() override;
  void AssignToBatch(TCustomImpBatch& row) override;
  void ConvertedParcelNum(const std::string& parcel, std::string& text) override;
  void PostImportCleanup() override;
  TVNSImportTargets GetImpTargetsReqd() override;
  std::string ImporterShortName() const override { return "TVNSImportTIFAs"; }
  virtual TModalResult DoAskQuestion(const std::string& text, TMsgDlgButtons buttons);

  // False when the last check found errors and the user declines to go on.
  bool CanImportData();
  // Deletes this batch's IMP_BATCH row, its staged rows with it.
  void DeleteBatchHeader();
  // The findings of the procedure (QV_IMPORT_ERRORS) into the list.
  void XFerImpErrorsToListView();
  // The parse's findings go to the list as well as to the log: the list is
  // what the wizard shows, the log what the parse counts.
  void LogImportError(const std::string& parcel, const std::string& sourceFile, const std::string& sourceError,
                      const std::string& description, int severity, int64_t line) override;
  void ProcPostProcess(TStorageTrxLogger* logger, const std::vector<TVNSImportErrorRow>& rows) override;
  // A row that a later row of the file replaces: an error against its line.
  void ReportSuperseded(int64_t line, const std::string& message);
  // The lines of the last parse that could not be read.
  int UnreadLines() const { return FUnreadLines; }
  // The column a workbook field reads: its letters or number, else its start;
  // raises EImportSetupError naming the field when the text is no column.
  int ExcelColumn(const std::string& field, const std::string& text, int start) const;
  // Refuses column texts that are not columns before any row is read.
  void CheckExcelColumns() const;

 private:
  void DoTifaImport(bool isImport);
  void DoDistrictImport(bool isImport);
  void RunProcedure(bool isImport, const std::function<void()>& call);
  void AddFinding(TSpecialsFindingRow row, bool isWarning);
  // A finding of the parse as a list row.
  void ListParseFinding(const std::string& parcel, const std::string& sourceFile, const std::string& sourceError,
                        const std::string& description, int severity, int64_t line);
  int StagedRows();

  int FUnreadLines = 0;
};

// A setting of the import that cannot be used; the message is for the user.
class EImportSetupError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
