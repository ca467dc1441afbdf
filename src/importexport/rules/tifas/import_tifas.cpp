/*
 * Imports special levies from a fixed, delimited or Excel file. Parsing stages rows in IMP_TDET
 * through the reader chosen by file type; DoImportData then runs a stored procedure over the
 * batch, as a trial or for good. Findings from the readers, the checks and the procedure meet in
 * AddFinding, which feeds the list and the counters. CanImportData judges the totals of the latest
 * run, so a trial has to come before it.
 */
#include "importexport/rules/tifas/import_tifas.h"

#include <algorithm>

#include "data/models/prefixed_tables/qv_import_errors.h"
#include "data/models/rows/imp_batch.h"
#include "data/procedures/procedure_results.h"
#include "data/storage/storage.h"
#include "data/storage/work_guards.h"
#include "foundation/services/files/file_names.h"
#include "ground/values/text_basics.h"
#include "importexport/rules/engine/ascii_importer.h"
#include "importexport/rules/tifas/tifa_readers.h"
#include "platform/spreadsheet/qor_excel.h"

namespace {

// The parts of a finding's text cut at "&": message, parcel, code, value.
std::vector<std::string> Parts(const std::string& text, size_t count) {
  // Pads with empty texts up to count, so callers may index that far unchecked. "Bad
  // amount&12-34&SW1" cut for four gives those three parts and an empty value; a text without "&"
  // becomes the first part alone.
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t at; (at = text.find('&', start)) != std::string::npos; start = at + 1)
    parts.push_back(text.substr(start, at - start));
  parts.push_back(text.substr(start));
  parts.resize(std::max(parts.size(), count));
  return parts;
}

// A template because the two procedures return different result types that share these counter
// names.
template <class Result>
void AddCounts(TSpecialsImportTotals& totals, const Result& result) {
  totals.Read += result.NBRREAD;
  totals.Added += result.NBRADDED;
  totals.Updated += result.NBRUPDATED;
  totals.Errors += result.NBRERRORS;
  totals.Blanks += result.NBRBLANK;
  totals.Deleted += result.NBRDELETED;
}

}  // namespace

const char* const TVNSImportTIFAs::ContinueWithErrorsQuestion =
    "Any special levy records having \"ERRORS\" will not be created or updated from this import.  You can continue "
    "to create\\update all other specials or cancel the entire process.  Would you like to continue?";

TVNSImportTIFAs::TVNSImportTIFAs(TStorage& storage) : TVNSCustomImporter(storage) {
  ImporterName = "Import Special Levies";
  Source = "JX";
  ImportFormat = 6;
  ImportOption = "LTIF";
}

void TVNSImportTIFAs::BuildFileMap() {
  TVNSCustomImporter::BuildFileMap();
  // Drops whatever the base class mapped, leaving at most the one entry added below. An unhandled
  // file type leaves the map empty.
  FileMap.clear();
  const TVNSImportReaderClass* reader = FileType == ftFixed                         ? &TVNSTIFAASCIIImporter::Class
                                        : FileType == ftComma || FileType == ftTab ? &TVNSTIFADelimitedImporter::Class
                                        : FileType == ftExcel                      ? &TVNSTIFAExcelImporter::Class
                                                                                   : nullptr;
  if (reader) FileMap.push_back({"*.*", "IMP_TDET", reader});
}

TVNSImportTargets TVNSImportTIFAs::GetImpTargetsReqd() {
  return {TVNSImportTarget::itBillDetails};
}

void TVNSImportTIFAs::AddFinding(TSpecialsFindingRow row, bool isWarning) {
  // The list is optional, but the counters below advance either way.
  if (ErrorList) {
    row.Flag = isWarning ? "Y" : "N";
    ErrorList->push_back(std::move(row));
  }
  if (isWarning) {
    ++Warnings;
  } else {
    ++Errors;
  }
}

void TVNSImportTIFAs::ReportSuperseded(int64_t line, const std::string& message) {
  const std::vector<std::string> parts = Parts(message, 4);
  // The message text comes first in the "&" form but fourth in the finding, hence the reordered
  // indexes. It counts as an error, yet not as an unread line, so PostParseChecks does not refuse
  // the parse for it.
  AddFinding({parts[1], parts[2], parts[3], parts[0], "", std::to_string(line)}, false);
}

void TVNSImportTIFAs::HandleAsciiImportError(const TAsciiImportError& error) {
  const bool split = error.Message.find('&') != std::string::npos;
  std::vector<std::string> parts = Parts(error.Message, 4);
  // A message already cut into parts keeps its wording; a plain one gets the line number appended.
  // The number is also passed in its own field in both cases.
  if (!split && error.LineNbr != 0) parts[0] += ", line " + std::to_string(error.LineNbr);
  // Warnings are left out here, so they do not make PostParseChecks refuse the parse.
  if (!error.IsWarning) ++FUnreadLines;
  AddFinding({parts[1], parts[2], parts[3], parts[0], "", std::to_string(error.LineNbr)}, error.IsWarning);
}

void TVNSImportTIFAs::HandleAsciiOnProgress(TAsciiImporter& reader, int64_t bytesConsumed) {
  auto* workbook = dynamic_cast<TVNSTIFAExcelImporter*>(&reader);
  // Workbook progress is measured in rows, so the byte count is passed on only for the other
  // readers.
  if (!workbook) return TVNSCustomImporter::HandleAsciiOnProgress(reader, bytesConsumed);
  Progress(reader.LineNbr(), workbook->RowCount(),
           BaseName(reader.FileName) + " (line " + std::to_string(reader.LineNbr()) + ")");
}

// A typed column text takes precedence, and the numeric start is used only when the text is blank.
// Either must give at least 1, or EImportSetupError names the field and the entry.
int TVNSImportTIFAs::ExcelColumn(const std::string& field, const std::string& text, int start) const {
  if (Trim(text).empty()) {
    if (start < 1) throw EImportSetupError("The " + field + " column " + std::to_string(start) + " is not a column.");
    return start;
  }
  const int column = TQorExcel::ColumnNumber(Trim(text));
  if (column < 1) throw EImportSetupError("The " + field + " column \"" + text + "\" is not a column.");
  return column;
}

void TVNSImportTIFAs::CheckExcelColumns() const {
  // The returned numbers are dropped; the calls are made for the exception, and the first bad
  // column ends the check.
  ExcelColumn("Parcel", ParcelColumn, ParcelStart);
  ExcelColumn("Code", CodeColumn, CodeStart);
  ExcelColumn("Amount", AmountColumn, AmountStart);
}

void TVNSImportTIFAs::PreParseSetup() {
  // Each parse counts its own unreadable lines: a corrected file after a bad one loads.
  FUnreadLines = 0;
}

void TVNSImportTIFAs::PostParseChecks() {
  // A line that could not be read refuses the parse: its rows are not staged.
  if (FUnreadLines > 0)
    LogImportError("", "", "", std::to_string(FUnreadLines) + " line(s) of the file could not be read", 100, 0);
}

void TVNSImportTIFAs::NoDataAfterParseCheck() {
  if (GetTotalPrimaryRowCount() == 0) LogImportError("", "", "", "No import data found matching selected options", 100, 0);
}

int TVNSImportTIFAs::StagedRows() {
  auto query = Storage().GetNewQuery();
  query->SetSql("select count(*) from IMP_TDET where BatchID = " + std::to_string(BatchID));
  query->Execute();
  const int count = query->Fields(0).AsInteger();
  query->Close();
  return count;
}

int TVNSImportTIFAs::GetPrimaryRowCount() {
  return StagedRows();
}

int TVNSImportTIFAs::GetTotalPrimaryRowCount() {
  return StagedRows();
}

void TVNSImportTIFAs::AssignToBatch(TCustomImpBatch& row) {
  TVNSCustomImporter::AssignToBatch(row);
  // Runs the eleven setters through member pointers, giving each flag "Y". The base assignment
  // comes first so that it cannot overwrite these values.
  for (auto set : {&TCustomImpBatch::SetImportnewparcelsyn, &TCustomImpBatch::SetOwnernamesyn,
                   &TCustomImpBatch::SetPropertyaddressyn, &TCustomImpBatch::SetTbillnamesyn,
                   &TCustomImpBatch::SetValuesdatayn, &TCustomImpBatch::SetCappedyn, &TCustomImpBatch::SetAcresyn,
                   &TCustomImpBatch::SetLegaldescsyn, &TCustomImpBatch::SetSchooldistrictyn,
                   &TCustomImpBatch::SetPropertyclassyn, &TCustomImpBatch::SetMborreplaceyn})
    (row.*set)("Y");
  row.SetAsofdate(Asofdate);
  row.SetPreqaagtouse("C");
  row.SetPreqaagimportmavrel("I");
}

void TVNSImportTIFAs::ConvertedParcelNum(const std::string& parcel, std::string& text) {
  text = Trim(parcel);
}

void TVNSImportTIFAs::PostImportCleanup() {
  DeleteBatchHeader();
}

void TVNSImportTIFAs::DeleteBatchHeader() {
  RemoveBatch();  // the staged rows go with the batch row
}

TModalResult TVNSImportTIFAs::DoAskQuestion(const std::string& text, TMsgDlgButtons buttons) {
  // Without a handler the answer stays mrNone. CanImportData accepts only mrYes, so an import with
  // errors is then refused.
  TModalResult answer = mrNone;
  if (OnAskQuestion) OnAskQuestion(*this, text, answer, buttons);
  return answer;
}

bool TVNSImportTIFAs::CanImportData() {
  // Tests the error count returned by the procedure, not the Errors counter that parse findings
  // also raise.
  if (Totals.Errors < 1) return true;
  return DoAskQuestion(ContinueWithErrorsQuestion, {mbYes, mbNo}) == mrYes;
}

void TVNSImportTIFAs::DoImportData(bool isImport) {
  // Cleared for each run; otherwise the import would add its counts to those of the trial.
  Totals = {};
  if (DistrictMode) {
    DoDistrictImport(isImport);
  } else {
    DoTifaImport(isImport);
  }
}

// Shared frame of both procedures: opens the work, runs the call, lists its findings, then
// applies. A trial takes the same path but skips Apply.
void TVNSImportTIFAs::RunProcedure(bool isImport, const std::function<void()>& call) {
  const int rows = GetPrimaryRowCount();
  Progress(0, rows, "Parcels (0/" + std::to_string(rows) + ")");
  TProcedureWork work(Storage(), true);
  call();
  // Findings are read while the work is still open and before the Apply decision, so a trial lists
  // them just as an import does.
  XFerImpErrorsToListView();
  // The last progress call comes before the commit: a Cancel there cancels
  // the work, and once committed the import is done whatever is pressed.
  Progress(rows, rows, "Parcels (" + std::to_string(rows) + "/" + std::to_string(rows) + ")");
  if (isImport) work.Apply();
}

void TVNSImportTIFAs::DoTifaImport(bool isImport) {
  RunProcedure(isImport, [&] {
    // The fixed code is cut to five characters and the tax unit to three; shorter texts pass
    // unchanged, and empty ones too, since substr(0, n) accepts an empty string.
    AddCounts(Totals, *Storage().ImpTifasExec(BatchID, -1, "", FixedCode.substr(0, 5), DeleteMissing ? "Y" : "N",
                                              ImportTaxUnit.substr(0, 3)));
  });
}

void TVNSImportTIFAs::DoDistrictImport(bool isImport) {
  RunProcedure(isImport, [&] {
    AddCounts(Totals, *Storage().ImpDistrictsExec(BatchID, -1, "", FixedCode.substr(0, 5), DeleteMissing ? "Y" : "N",
                                                  ImportTaxUnit.substr(0, 3)));
  });
}

void TVNSImportTIFAs::XFerImpErrorsToListView() {
  TQvImportErrors* errors = Storage().TQvImportErrors_ByCreateAll();
  for (int i = 0; i < errors->Count(); ++i) {
    const TCustomQvImportError& error = *errors->GetItem(i);
    const std::vector<std::string> parts = Parts(error.GetSourceerror(), 2);
    AddFinding(
        {error.GetParcelnbr(), parts[0], parts[1], error.GetDescription(), "", std::to_string(error.GetSourceline())},
        error.GetSeverity() < 100);
  }
  // Comes after the loop because the error references point into this collection; their texts have
  // been handed to AddFinding by then.
  Storage().ClearSpecificModel(errors);
}

void TVNSImportTIFAs::ListParseFinding(const std::string& parcel, const std::string& sourceFile,
                                       const std::string& sourceError, const std::string& description, int severity,
                                       int64_t line) {
  const std::vector<std::string> parts = Parts(sourceError, 2);
  std::string message = description;
  if (!Trim(sourceFile).empty()) message += " in " + sourceFile;
  if (line != 0) message += ", line " + std::to_string(line);
  // "N" as everywhere in the list: the row of an error is not staged.
  AddFinding({parcel, parts[0], parts[1], message, "", std::to_string(line)}, severity < 100);
}

void TVNSImportTIFAs::LogImportError(const std::string& parcel, const std::string& sourceFile,
                                     const std::string& sourceError, const std::string& description, int severity,
                                     int64_t line) {
  // Without a logger the finding goes to the error table, listed from there.
  if (Logger()) ListParseFinding(parcel, sourceFile, sourceError, description, severity, line);
  // The base call runs in both cases; the listing above is an addition to it, not a replacement.
  TVNSCustomImporter::LogImportError(parcel, sourceFile, sourceError, description, severity, line);
}

void TVNSImportTIFAs::ProcPostProcess(TStorageTrxLogger*, const std::vector<TVNSImportErrorRow>& rows) {
  // Lists rows handed over in bulk through the same formatter as single findings, so both read
  // alike and raise the same counters.
  for (const TVNSImportErrorRow& row : rows)
    ListParseFinding(row.ParcelNbr, row.SourceFile, row.SourceError, row.Description, row.Severity, row.SourceLine);
}
