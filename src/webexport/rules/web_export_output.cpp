// The files of one run: PARCEL.WEB, LEGALDSC.WEB, TSUM.WEB, TDET.WEB and
// EXP-STAT.WEB, written in a private staging folder beside them and put in
// place together only when every one of them is complete, EXP-STAT.WEB last.
#include <fstream>
#include <vector>

#include "foundation/services/files/file_errors.h"
#include "foundation/services/files/file_system.h"
#include "ground/values/qor_variant.h"
#include "ground/db/statement.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "webexport/rules/jx_web_export.h"
#include "foundation/services/files/staged_file.h"
#include "webexport/rules/web_export_procedure_file.h"
#include "webexport/rules/web_export_texts.h"

namespace {

// The changed-since argument: a date, or null for every row.
Variant SinceArgument(TDateTime date) {
  return date > 0 ? Variant::FromDate(date) : Variant::Null();
}

// Writes CRLF itself, as the stream is opened in binary mode. A failed write is not reported here
// but stays in the stream's state, which OutputStats tests at the end.
void WriteLine(std::ofstream& file, const std::string& line) {
  file << line << "\r\n";
}

}  // namespace

// The two checks come first because the writers read what they decide: FullExport, ExportSince and
// TaxPeriods. The configuration moves on only after CommitAll, so an exception while writing
// leaves it unmoved and the next run can start from the same settings.
void TJXWebExport::OutputFiles() {
  CheckFullRequired();
  CheckTaxPeriodsRequired();
  ForceDirectories(DestPath);
  TStagedFileSet files(DestPath);
  if (Parcels) OutputParcels(files);
  if (Legals) OutputLegals(files);
  if (Taxes) OutputTaxes(files, TaxDetails);
  OutputStats(files);
  files.CommitAll();
  PostExportConfigUpdate();
}

void TJXWebExport::OutputParcels(TStagedFileSet& files) {
  // A full export passes 0, which SinceArgument turns into null, so that no row is left out for
  // its date.
  const TDateTime since = FullExport ? 0 : ExportSince;
  WriteProcedureFile(files.Stage("PARCEL.WEB"), "JX_EXP_PARCELWEB",
                     {SinceArgument(since), Variant(StringListToDelim(ExcludeUnits)),
                      Variant(StringListToDelim(ExcludeClasses)), Variant(StringListToDelim(ExcludeDistricts)),
                      Variant(StringListToDelim(WebSaleRecordings)), Variant(int32_t(ValueYear))});
}

void TJXWebExport::OutputLegals(TStagedFileSet& files) {
  const TDateTime since = FullExport ? 0 : ExportSince;
  WriteProcedureFile(files.Stage("LEGALDSC.WEB"), "JX_EXP_LEGALDSCWEB",
                     {SinceArgument(since), Variant(StringListToDelim(ExcludeUnits)),
                      Variant(StringListToDelim(ExcludeClasses)), Variant(StringListToDelim(ExcludeDistricts))});
}

// TaxPeriods holds lines such as "P1=INITIAL"; only the code before the "=" goes to the
// procedures. With no period listed, ExportSince limits the rows instead.
void TJXWebExport::OutputTaxes(TStagedFileSet& files, bool details) {
  TStringList periods;
  for (int i = 0; i < TaxPeriods.Count(); ++i) periods.Add(TaxPeriods.Names(i));
  // The full-export flag plays no part here: listed periods go whole.
  const TDateTime since = periods.Count() > 0 ? 0 : ExportSince;
  // Shared by both procedures, so that summary and details are asked for with the same periods,
  // exclusions and date.
  const std::vector<Variant> arguments{
      SinceArgument(since), Variant(StringListToDelim(ExcludeUnits)), Variant(StringListToDelim(ExcludeClasses)),
      Variant(StringListToDelim(ExcludeDistricts)), Variant(StringListToDelim(periods))};
  WriteProcedureFile(files.Stage("TSUM.WEB"), "JX_EXP_TSUMWEB", arguments);
  if (details) WriteProcedureFile(files.Stage("TDET.WEB"), "JX_EXP_TDETWEB", arguments);
}

// The first line gives the kind of run and the date. A period line "P1=INITIAL" then becomes
// "TSUM:P1:INITIAL:" and the date, and the first column of each jx_exp_tucweb row follows as it
// is.
void TJXWebExport::OutputStats(TStagedFileSet& files) {
  const std::string fileName = files.Stage("EXP-STAT.WEB");
  std::ofstream file(fileName, std::ios::binary | std::ios::trunc);
  WriteLine(file, (FullExport ? "FULL:" : "UPDATE:") + TSumDate(Today));
  for (int i = 0; i < TaxPeriods.Count(); ++i)
    WriteLine(file, "TSUM:" + TaxPeriods.Names(i) + ":" + TaxPeriods.ValueFromIndex(i) + ":" + TSumDate(Today));
  auto query = Storage()->GetNewQuery();
  query->SetSql("select * from jx_exp_tucweb");
  query->Execute();
  for (; !query->Eof(); query->Next()) WriteLine(file, query->Fields(0).AsString());
  query->Close();
  // Closed before the test, because closing flushes what is still buffered and may fail, as on a
  // full disk. The test also catches a failed open or an earlier failed write, and its exception
  // keeps OutputFiles from reaching CommitAll.
  file.close();
  if (!file) throw EQorFileError("Unable to write \"" + DestPath + "EXP-STAT.WEB\"");
}
