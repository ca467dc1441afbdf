/*
 * Takes a tax roll from its staged rows to loaded bills, and loads a format's configuration data
 * as a separate step. After the parse the levy map is applied to the staged lines and the
 * summaries are checked against them; the data step stops at once when the parse has counted
 * errors. Import and validation share LoadChunks but put the work boundaries in different places:
 * around the whole load, or around each call. BatchID ties the staged rows to the later calls, and
 * both logged steps release the logger on failure as well as on success.
 */
#include "importexport/rules/bills/custom_import_bills.h"

#include <algorithm>
#include <memory>

#include "data/models/rows/assessmentyearcontrol.h"
#include "data/models/rows/imp_batch.h"
#include "data/models/rows/taxunitcontrol.h"
#include "data/procedures/procedure_results.h"
#include "data/storage/model_frame.h"
#include "data/storage/storage.h"
#include "data/storage/work_guards.h"
#include "foundation/services/files/file_names.h"
#include "foundation/services/logging/trace.h"
#include "framework/rules/business_rule_errors.h"
#include "ground/db/database_error.h"
#include "ground/db/statement.h"
#include "ground/values/currency.h"
#include "ground/values/null_values.h"
#include "ground/values/text_basics.h"
#include "importexport/rules/codemaps/import_mapping.h"
#include "importexport/rules/engine/ascii_importer.h"
#include "importexport/rules/importer/child_ascii_importer.h"
#include "taxrules/rules/assessmentyears/cached_ayc.h"
#include "taxrules/rules/taxperiods/tax_period_codes.h"

namespace {

constexpr int kChunkParcels = 200;
constexpr int kInvalidMapSeverity = 100;

std::string JoinFrom(const std::vector<std::string>& parts, size_t first) {
  std::string joined;
  for (size_t i = first; i < parts.size(); ++i) joined += (i > first ? "/" : "") + parts[i];
  return joined;
}

}  // namespace

bool IsChangedElsewhere(const db::EDatabaseError& error) {
  return error.IsUpdateConflict() || error.IsUniqueViolation();
}

std::string RollChangedElsewhereText(const std::string& taxUnit, const std::string& villageCode,
                                     const std::string& taxPeriod, bool isImport) {
  // A village code wins over the tax unit, the same choice DoImportData makes for the clear-down,
  // so the message names the owner whose bills were being replaced.
  const std::string owner = Trim(villageCode).empty() ? "unit " + Trim(taxUnit) : "village " + Trim(villageCode);
  return "Records this roll load writes for " + owner + " (" + Trim(taxPeriod) +
         ") are being changed at another workstation or have just been changed there: " +
         (isImport ? "nothing of the roll was loaded. Load it again once that work is done."
                   : "the trial run was stopped and nothing was changed. Run it again once that work is done.");
}

std::string ConfigRowChangedElsewhereText() {
  return "Records this row writes are being changed at another workstation or have just been changed there; try "
         "again once that work is done.";
}

TVNSCustomImportBills::TVNSCustomImportBills(TStorage& storage) : TVNSCustomImporter(storage) {
  Source = "QV";
  Category = "Load County Files";
  ImportOption = "LCTR";
}

// AddParcels alone already needs the parcel target, even with the master file update off. Bills
// and bill details are asked for together because a bill's lines come from the levy file. With no
// option set the result is empty.
TVNSImportTargets TVNSCustomImportBills::GetImpTargetsReqd() {
  TVNSImportTargets targets;
  if (AddParcels || UpdateParcelMasterFile) targets.Include(TVNSImportTarget::itParcels);
  if (UpdateParcelNamesFiles) targets.Include(TVNSImportTarget::itNames);
  if (UpdateLegalDescriptions) targets.Include(TVNSImportTarget::itLegals);
  if (UpdateTaxBills) {
    targets.Include(TVNSImportTarget::itBills);
    targets.Include(TVNSImportTarget::itBillDetails);
  }
  return targets;
}

// One shared target is enough to make a reader's file compulsory; a reader that delivers only
// names or legal descriptions stays optional.
bool TVNSCustomImportBills::FileRequired(const TVNSImportReaderClass& reader) const {
  return reader.Targets.Shares(
      {TVNSImportTarget::itParcels, TVNSImportTarget::itBills, TVNSImportTarget::itBillDetails});
}

void TVNSCustomImportBills::FindImportableFiles(TStringList& names, TStringList* units, bool setAsOfDate,
                                                TStringList* contents) {
  // The base search runs with these five options on, so GetImpTargetsReqd would name all of its
  // targets meanwhile and the user's present choices do not narrow it. The values are kept by
  // position, so both arrays must stay in the same order.
  bool* options[] = {&UpdateParcelMasterFile, &UpdateParcelNamesFiles, &UpdateLegalDescriptions, &UpdateTaxBills,
                     &AddParcels};
  bool kept[std::size(options)];
  for (size_t i = 0; i < std::size(options); ++i) {
    kept[i] = *options[i];
    *options[i] = true;
  }
  try {
    TVNSCustomImporter::FindImportableFiles(names, units, false, contents);
  } catch (...) {
    // The caller's choices must come back on a throw too, or a failed search would leave every
    // update option switched on for the next import.
    for (size_t i = 0; i < std::size(options); ++i) *options[i] = kept[i];
    throw;
  }
  for (size_t i = 0; i < std::size(options); ++i) *options[i] = kept[i];
  // The base was told not to set the date, so it is set here, from the files found; with none
  // found Asofdate keeps its value.
  if (setAsOfDate && !names.IsEmpty()) Asofdate = NewestFileDate(names);
}

void TVNSCustomImportBills::AssignToBatch(TCustomImpBatch& row) {
  TVNSCustomImporter::AssignToBatch(row);
  // One option drives three flags of the batch row: owner names, bill names and property addresses
  // are recorded as updated together or not at all.
  const std::string names = YesNoFlag(UpdateParcelNamesFiles);
  row.SetOwnernamesyn(names);
  row.SetTbillnamesyn(names);
  row.SetPropertyaddressyn(names);
  row.SetLegaldescsyn(YesNoFlag(UpdateLegalDescriptions));
}

// Runs the chosen loaders in a fixed order inside one work. A validation calls the same loaders
// and differs in the flag they get and in never reaching Apply. The work's block has closed before
// either ending is logged, so the end line is committed after the loaders' work was applied or
// cancelled.
void TVNSCustomImportBills::DoImportConfigData(bool isImport) {
  const std::string kind = isImport ? "import" : "validate";
  AcquireLogger();
  try {
    Logger()->SetSource(Source);
    Logger()->SetCategory(Category);
    Logger()->SetSubCategory(isImport ? "Import Configuration" : "Validate Configuration");
    Logger()->LogInfoMsg("Start of configuration data " + kind);
    FIsImport = isImport;
    Progress(0, 3, "Preparing Tables");
    // Must come before the loaders: the count left by an earlier run would otherwise keep the
    // Errors test below from applying this one.
    ClearErrors();
    {
      // The loaders' work: cancelled in a validation, and in an import
      // unless no loader row failed.
      TProcedureWork work(Storage());
      Progress(1, 3, "Property Classes");
      if (UpdateClasses) ImportClasses(isImport);
      Progress(2, 3, "Tax Levy Definitions");
      if (UpdateTaxDefs) ImportTaxDefs(isImport);
      Progress(3, 3, "Tax Roll Setup");
      if (UpdateUnitControl) ImportUnitCtrl(isImport);
      if (isImport && Errors == 0) work.Apply();
    }
    WriteWarnings();
  } catch (...) {
    Logger()->LogInfoMsg("End of configuration data " + kind);
    Logger()->Commit();
    ReleaseLogger();
    throw;
  }
  Logger()->LogInfoMsg("End of configuration data " + kind);
  Logger()->Commit();
  ReleaseLogger();
}

void TVNSCustomImportBills::RemappedFlagsOff() {
  auto update = Storage().GetNewQuery();
  // Only the remapped lines: rewriting every line of a large roll costs more than the parse.
  update->SetSql("update IMP_TDET set REMAPPEDYN = 'N' where BATCHID = :BATCHID and REMAPPEDYN <> 'N'");
  update->ParamByName("BATCHID").SetInt32(BatchID);
  update->Execute();
  update->Close();
}

// Calls the pre-flight procedure once for each map line that fits the roll's period and unit, in
// map order. The remapped marks are cleared before the first line and again after the last, so
// neither an earlier run's marks nor this one's stay on the batch.
void TVNSCustomImportBills::ApplyLevyMap(const TStringList& map) {
  RemappedFlagsOff();
  bool remapped = false;
  for (int i = 0; i < map.Count(); ++i) {
    const std::string name = map.Names(i);
    const std::vector<std::string> parts = LevyMapNameParts(name);
    if (parts.size() < 5) {
      // A malformed line is logged and skipped, so the remaining lines still run and each bad one
      // gets its own finding; LevyRemapSQL throws on the same condition instead.
      LogImportError("*", "*", "", "Invalid Levy Mapping " + name, kInvalidMapSeverity, -1);
      continue;
    }
    if (!LevyMapPeriodApplies(parts, GetTaxperiod())) continue;
    // The unit must match exactly, without trimming. The class is not tested here: it goes to the
    // procedure as written, "*" included.
    if (parts[2] != "*" && parts[2] != GetTaxunit()) continue;
    Storage().ImpQorPreflightcheck(BatchID, parts[3], JoinFrom(parts, 4), map.ValueFromIndex(i));
    remapped = true;
  }
  // With no line applied nothing can have set a mark since the first clearing, so the second
  // update is spared.
  if (remapped) RemappedFlagsOff();
}

void TVNSCustomImportBills::PostParseRemaps() {
  ApplyLevyMap(VNSLevyImportMapping()->GetMap());
}

// The load takes a bill's lines from the levy file alone: a summary whose
// levied total they do not make up would load as another bill than the one
// delivered (a total without any line as a bill of 0.00). The lines may list
// the admin fee too (an exported roll does), so they make up the total with
// or without the summary's admin fee. A total the format leaves to the
// lines (or does not give) is not checked, nor a parse whose reading refused
// lines already (a refused levy line would only make its summary look wrong).
void TVNSCustomImportBills::CheckSummaryLevies() {
  if (!UpdateTaxBills || ReadErrors() > 0) return;
  auto query = Storage().GetNewQuery();
  // The sum is null for a parcel without levy lines, which keeps that case apart from lines that
  // add up to 0.00.
  query->SetSql(
      "select S.PARCELNBR, S.SOURCELINE, S.TOTALTAXLEVIED, S.ADMINFEELEVIED, (select sum(D.TAXLEVIED) from IMP_TDET D"
      " where D.BATCHID = S.BATCHID and D.PARCELNBR = S.PARCELNBR) from IMP_TSUM S where S.BATCHID = :BATCHID"
      " order by S.SOURCELINE");
  query->ParamByName("BATCHID").SetInt32(BatchID);
  int refused = 0;
  for (query->Execute(); !query->Eof(); query->Next()) {
    if (query->Fields(2).IsNull()) continue;
    const Currency stated = query->Fields(2).AsCurrency();
    if (stated == kLevyNotTotalled) continue;
    const Currency fee = query->Fields(3).IsNull() ? Currency() : query->Fields(3).AsCurrency();
    const bool noLines = query->Fields(4).IsNull();
    const Currency lines = noLines ? Currency() : query->Fields(4).AsCurrency();
    // With 100.00 stated and a fee of 1.00, lines of 100.00 or 101.00 pass and lines of 99.00 are
    // refused. Without lines only a stated 0.00 passes.
    if (noLines ? stated.IsZero() : lines == stated || lines == stated + fee) continue;
    const std::string parcel = Trim(query->Fields(0).AsString());
    const std::string file = RollParcels().SummaryFile(parcel);
    // Tested before logging, so with MaxErrors at 5 five summaries are reported and the sixth bad
    // one gives the limit message and ends the check. Zero means no limit.
    if (MaxErrors > 0 && refused == MaxErrors) {
      LogImportError("", file, "", EVNSImportExceptionMaxError().what(), 100, 0);
      break;
    }
    const int64_t line = query->Fields(1).AsInteger();
    const std::string levied = "Parcel " + parcel + " states " + stated.ToFixed(2) + " levied";
    LogLineFinding({line, levied + (noLines ? " but has no levy lines" : ", its levy lines sum to " + lines.ToFixed(2)),
                    false, 0, (file.empty() ? "" : BaseName(file) + ", ") + "line " + std::to_string(line)},
                   file);
    ++refused;
  }
  query->Close();
}

// The pre-flight procedure runs even when summaries were refused, so ReceiptCount is set either
// way.
void TVNSCustomImportBills::PostParseChecks() {
  CheckSummaryLevies();
  ReceiptCount = Storage().ImpTbillPreflightcheck(BatchID, GetTaxunit(), GetVillagecode(), GetTaxperiod(),
                                                  YesNoFlag(UpdateTaxBills), YesNoFlag(AllowPayments), "N");
}

// Each call returns the parcel to go on from, and an empty text ends the loop. At least one call
// is made, even for a roll of 0 rows. The position is held here and not in the work, so a
// validation moves on although each call's work is cancelled.
void TVNSCustomImportBills::LoadChunks(int rows, const std::function<void()>& beforeCall,
                                       const std::function<void()>& afterCall) {
  std::string start;
  int done = 0;
  do {
    beforeCall();
    start = Storage().ImpCountytaxrollExec(
        BatchID, GetTaxunit(), GetVillagecode(), GetTaxperiod(), Asofdate, YesNoFlag(AddParcels),
        YesNoFlag(UpdateParcelNamesFiles), YesNoFlag(UpdateLegalDescriptions), YesNoFlag(UpdateParcelMasterFile),
        YesNoFlag(UpdateTaxBills), "Y", "Y", "Y", "Y", "Y", kChunkParcels, start, "N");
    // Must run before afterCall: in a validation that cancels the call's work, and errors the call
    // recorded within it would go too.
    XFerImpErrorsToLogger(nullptr);
    afterCall();
    // An estimate from the chunk size, capped at the row count: 450 rows show as 200, 400 and 450.
    done = std::min(done + kChunkParcels, rows);
    Progress(done, rows, "Parcels (" + std::to_string(done) + "/" + std::to_string(rows) + ")");
  } while (!start.empty());
}

void TVNSCustomImportBills::DoImportData(bool isImport) {
  FIsImport = isImport;
  const std::string tag = GetTaxunit() + (isImport ? ": import" : ": validate");
  AcquireLogger();
  Logger()->SetSource("QV");
  Logger()->SetCategory("Load County Files");
  Logger()->SetSubCategory(isImport ? "Import Data" : "Validate Data");
  Logger()->LogInfoMsg("Start of main data " + tag);
  // Each way out calls this exactly once. In the handlers the work has already been destroyed by
  // then, so the closing log line is committed after the rollback and not undone by it.
  auto finish = [&] {
    Logger()->LogInfoMsg("End of main data " + tag);
    Logger()->Commit();
    CountLoggedFindings();
    ReleaseLogger();
  };
  // The files' parse found errors: what was staged is not the delivery.
  if (ParseErrors() > 0) {
    Logger()->LogErrorMsg("The parse of the files found " + std::to_string(ParseErrors()) + " error(s): nothing is " +
                          (isImport ? "imported" : "validated") + " until the files parse without errors.");
    finish();
    return;
  }
  try {
    const int rows = GetPrimaryRowCount();
    Progress(0, rows, "Parcels (0/" + std::to_string(rows) + ")");
    if (isImport) {
      TProcedureWork work(Storage(), true);
      // A village's roll clears down that village alone: some formats also
      // set the unit its code names, whose own bills are not this roll's.
      if (UpdateTaxBills)
        Storage().ImpTbillCleardown(Trim(GetVillagecode()).empty() ? GetTaxunit() : GetVillagecode(), GetTaxperiod());
      LoadChunks(rows, [] {}, [] {});
      CloseImport();
      work.Apply();
    } else {
      // Each call gets a fresh work that is destroyed without Apply, which cancels it; if the call
      // throws, unwinding destroys it just the same. No clear-down is done, so a trial runs
      // against the bills still in place.
      std::unique_ptr<TProcedureWork> chunk;
      LoadChunks(rows, [&] { chunk = std::make_unique<TProcedureWork>(Storage(), true); }, [&] { chunk.reset(); });
    }
  } catch (const db::EDatabaseError& error) {
    finish();
    // Another workstation's write on a row the load writes (a bill, a parcel,
    // the control row, the batch) or on a key it adds, held past the lock
    // timeout or committed meanwhile: the whole load is rolled back.
    if (!IsChangedElsewhere(error)) throw;
    throw EVNSBRException(RollChangedElsewhereText(GetTaxunit(), GetVillagecode(), GetTaxperiod(), isImport));
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

void TVNSCustomImportBills::CloseImport() {
  TStorage& storage = Storage();
  const TDateTime today = DateOf(storage.CurrentDate());
  TModelFrame frame(storage);
  if (TCustomTaxunitcontrol* control = GetTaxUnitControlTbl(GetVillagecode())) {
    control->SetTaxrolldate(Taxrolldate);
    // A roll dated later than today gets no import date: loaded on 15 November with a roll date of
    // 1 December, the field becomes NullDate.
    control->SetSettlementimportdate(today >= Taxrolldate ? today : NullDate);
    control->SetSettlementdate(NullDate);
  }
  if (!Trim(GetTaxunit()).empty()) {
    const int year = TaxPeriodToYear(GetTaxperiod());
    TAssessmentyearcontrol* found = storage.TAssessmentyearcontrol_ByPK(year, GetTaxunit());
    if (found->Count() > 0) {
      // An existing year row changes only its type; its dates and user stay as they are. A new row
      // needs all of its fields filled.
      found->GetItem(0)->SetInittype("I");
    } else {
      TCustomAssessmentyearcontrol* row = storage.AssessmentyearcontrolWorking->Add();
      row->SetAssessmentyear(year);
      row->SetTaxunit(GetTaxunit());
      row->SetInittype("I");
      row->SetLastinitdate(today);
      row->SetLastuser(storage.CurrentUser());
      row->SetOfficialdate(YearMBORDate(year));
    }
  }
  TImpBatch* batch = storage.TImpBatch_ByPK(BatchID);
  // Kept in a variable because the write below frees the batch row, and the clearing of the staged
  // data still depends on whether it was found.
  const bool batchFound = batch->Count() == 1;
  if (batchFound) batch->GetItem(0)->SetStatus("F");
  storage.WriteUpdatesInWork();  // frees the rows read above
  if (batchFound) storage.ImpClearbatchdata(BatchID, "N");
}

void TVNSCustomImportBills::PostImportCleanup() {
  // Unused contacts go in a transaction of their own; this never fails the import.
  try {
    TProcedureWork work(Storage(), true);
    // A false result returns without Apply, so whatever the clean-up did is cancelled.
    if (!Storage().JxCleanupContacts("N", "Y", "N", "N", 0, 0)) return;
    work.Apply();
  } catch (const std::exception& error) {
    Trace(std::string("Contact clean-up after the import failed: ") + error.what());
  }
}

void TVNSCustomImportBills::FinalWarnings(std::string& text) {
  text.clear();
  auto query = Storage().GetNewQuery();
  // One row is enough to raise the warning, so the query stops at the first. It filters by tax
  // period, not by unit or batch.
  query->SetSql("select first 1 1 from VIEW_TAXES where TAXPERIOD = :TAXPERIOD and AUTHORITYCODE = 'UNKNOWN'");
  query->ParamByName("TAXPERIOD").SetString(GetTaxperiod());
  query->Execute();
  if (!query->Eof())
    text = "Update all Levy Defs assigned to UNKNOWN authority and verify your Administration Fee rate - These could "
           "not be determined by the Importer and will need to be corrected for tax bill Edits and Splits.";
  query->Close();
}
