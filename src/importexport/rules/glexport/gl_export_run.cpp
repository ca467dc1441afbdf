/*
 * Runs a trial export in a fixed order: mark the receipts, check the file name, let the exporter
 * write the lines, then look up missing accounts. The exporter calls back twice per line:
 * PrepareLine spreads the account over the account columns before writing, and LineExported
 * collects the listed lines and totals afterwards. Both leave their results in members that
 * RunTrial resets before each export and BalanceMessage reads later. A refusal or cancel goes
 * through CancelTrial, which removes the marks.
 */
#include "importexport/rules/glexport/gl_export_run.h"

#include <algorithm>
#include <cstdio>

#include "ground/values/text_basics.h"
#include "ground/db/field.h"
#include "ground/db/statement.h"
#include "data/storage/storage.h"
#include "data/storage/work_guards.h"

namespace {

bool IsAccountSeparator(char c) {
  return c == ' ' || c == '-' || c == '.' || c == '(' || c == ')' || c == '*';
}

constexpr size_t kAccountColumns = 7;
// The missing accounts a balance message names; the rest are counted.
constexpr size_t kNamedMissingAccounts = 8;

// A blank selection accepts every method. Otherwise quotes and blanks are dropped and both sides
// wrapped in commas, so only whole keys match: "'1', '12'" becomes ",1,12,", which holds ",12,"
// but not ",2,".
bool MethodChosen(const std::string& methods, const std::string& method) {
  if (Trim(methods).empty()) return true;
  std::string list;
  for (char c : methods)
    if (c != ' ' && c != '\'') list += c;
  return ("," + list + ",").find("," + method + ",") != std::string::npos;
}

// "Tax account of levy 101 (W24, unit 010)", "Cash account of W24, village 02".
std::string MissingAccountText(const std::string& kind, const std::string& period, const std::string& unit,
                               const std::string& village, const std::string& levy) {
  const std::string holder = village.empty() ? "unit " + unit : "village " + village;
  // A levy code on any other kind of account is left out of the text.
  if (!levy.empty() && (kind == "Tax" || kind == "Penalty" || kind == "Interest"))
    return kind + " account of levy " + levy + " (" + period + ", " + holder + ")";
  return kind + " account of " + period + ", " + holder;
}

std::string PlainNumber(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%d", value);
  return text;
}

std::string IsoDate(TDateTime date) {
  int year = 0, month = 0, day = 0;
  DecodeDate(date, year, month, day);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
  return text;
}

}  // namespace

// A separator only ends a piece that has characters, so runs of separators add nothing: "(101)
// 000-" gives "101" and "000", and "--" gives an empty list.
std::vector<std::string> SplitGLAccount(const std::string& account) {
  std::vector<std::string> pieces;
  std::string piece;
  for (char c : account) {
    if (!IsAccountSeparator(c)) {
      piece += c;
    } else if (!piece.empty()) {
      pieces.push_back(piece);
      piece.clear();
    }
  }
  // The last piece has no separator behind it to store it.
  if (!piece.empty()) pieces.push_back(piece);
  return pieces;
}

TGLExportRun::TGLExportRun(TStorage& storage) : FStorage(storage) {
  // The handlers capture this object, which owns the exporter.
  FExporter.OnLinePrepare = [this](TAsciiExporter& exporter) { PrepareLine(exporter); };
  FExporter.OnLineExported = [this](TAsciiExporter& exporter) { LineExported(exporter); };
  FExporter.OnFileAlreadyExists = [this](TAsciiExporter& exporter, const std::string& file, bool& overwrite,
                                         const std::string& question) {
    // The member is looked up when the question comes, so it may be set after construction.
    // Without a handler, overwrite keeps the value the exporter preset.
    if (OnFileAlreadyExists) OnFileAlreadyExists(exporter, file, overwrite, question);
  };
}

int TGLExportRun::FlagReceipts(TGLFlagRequest request) {
  const char* flag = request == TGLFlagRequest::Trial ? "1" : request == TGLFlagRequest::Final ? "9" : "0";
  TProcedureWork work(FStorage);
  const int32_t count = FStorage.JxExportGlFlagupdate(BeginDate, EndDate, flag, IncludeExported ? "Y" : "N");
  work.Apply();
  return count;
}

std::vector<Variant> TGLExportRun::Arguments() const {
  if (ExportType == 1)
    return {Variant(Journal.FiscalPeriod), Variant(Journal.FiscalYear), Variant(Journal.Number), Variant(Journal.Date),
            Variant(PaymentMethods)};
  if (ExportType == 2) {
    int year = 0, month = 0, day = 0;
    DecodeDate(Today, year, month, day);
    // For 5 March 2024 this gives "3", "2024", "5" and "2024-03-05": the numbers carry no leading
    // zeros, the date does.
    return {Variant(PlainNumber(month)), Variant(PlainNumber(year)), Variant(PlainNumber(day)), Variant(IsoDate(Today)),
            Variant(PaymentMethods)};
  }
  return {};
}

bool TGLExportRun::RunTrial() {
  FSucceeded = false;
  FMessage.clear();
  // Checked before any receipt is marked, so an unknown type changes nothing.
  if (ExportType != 1 && ExportType != 2) {
    FMessage = "Export Type not implemented";
    return false;
  }
  if (FlagReceipts(TGLFlagRequest::Trial) == 0) {
    FMessage = GLNoRecordsMessage;
    return false;
  }
  FAccountMissing = false;
  FDebits = Currency();
  FCredits = Currency();
  FLines.clear();
  // A cancel in an earlier run leaves this flag set, and the test after ExportFile would take it
  // for a new one.
  FExporter.CancelProcess = false;
  FExporter.AppendToFile = false;
  FExporter.Params = Arguments();
  FFileName = Folder + GLTransFileName;
  FExporter.FileName = FFileName;
  // The receipts are already marked here, so a refusal has to take the marks off again.
  if (!FExporter.PrecheckFilename()) return CancelTrial();
  FExporter.Database = &FStorage.Database();
  FExporter.SkipNullFields = false;
  FExporter.Separator = ",";
  FExporter.TrimFields = true;
  FExporter.LineLength = 0;
  FExporter.ProcedureName = ProcedureName;
  FExporter.ExportFile();
  if (FExporter.CancelProcess) return CancelTrial();
  FMissingAccounts.clear();
  // The extra query runs only when PrepareLine met a line without an account.
  if (FAccountMissing) FMissingAccounts = ReadMissingAccounts();
  if (FExporter.RecordCount == 0) {
    FMessage = GLNoRecordsMessage;
    return false;
  }
  FSucceeded = true;
  return true;
}

bool TGLExportRun::CancelTrial() {
  FlagReceipts(TGLFlagRequest::Remove);
  return false;
}

std::string TGLExportRun::BalanceMessage() const {
  // Unequal totals outrank missing accounts: the accounts aren't mentioned until debits and
  // credits agree.
  if (FDebits != FCredits) return GLOutOfBalance;
  if (!FAccountMissing) return GLInBalance;
  std::string message = GLAccountsMissing;
  // The list can be empty although the flag is set: PrepareLine flags lines of any amount, while
  // ReadMissingAccounts skips those with neither debit nor credit.
  if (FMissingAccounts.empty()) return message + ".\n" + GLAccountsWhere;
  message += ": ";
  for (size_t i = 0; i < FMissingAccounts.size() && i < kNamedMissingAccounts; ++i)
    message += (i ? "; " : "") + FMissingAccounts[i];
  // With ten missing accounts, eight are named and the text ends in "; and 2 more".
  if (FMissingAccounts.size() > kNamedMissingAccounts)
    message += "; and " + std::to_string(FMissingAccounts.size() - kNamedMissingAccounts) + " more";
  return message + ".\n" + GLAccountsWhere;
}

std::vector<std::string> TGLExportRun::ReadMissingAccounts() {
  auto query = FStorage.GetNewQuery();
  query->SetSql(
      "select t.ACCOUNTKIND, t.TAXPERIOD, trim(coalesce(r.TAXUNIT, '')), trim(coalesce(r.VILLAGECODE, '')), "
      "trim(coalesce(t.UITAXCODE, '')), t.PAYMENTMETHODID, coalesce(t.ACCT1, '') "
      "from JX_RPT_RCPT_GLEXPTRIAL_EXEC(null, null, null) t "
      "join QV_JXTAXRECEIPTS r on r.TAXRECEIPTID = t.TAXRECEIPTID "
      "where t.DRAMOUNT <> 0 or t.CRAMOUNT <> 0 "
      "order by t.TAXPERIOD, r.TAXUNIT, r.VILLAGECODE, t.LINEORDER, t.UITAXCODE");
  std::vector<std::string> missing;
  for (query->Execute(); !query->Eof(); query->Next()) {
    // The same test as in PrepareLine, so an account made up only of separators counts as missing
    // here too.
    if (!SplitGLAccount(query->Fields(6).AsString()).empty()) continue;
    // A line without a payment method gets an empty key, which passes when no methods are
    // selected.
    const std::string method = query->Fields(5).IsNull() ? "" : std::to_string(query->Fields(5).AsInteger());
    if (!MethodChosen(PaymentMethods, method)) continue;
    const std::string text =
        MissingAccountText(Trim(query->Fields(0).AsString()), Trim(query->Fields(1).AsString()),
                           query->Fields(2).AsString(), query->Fields(3).AsString(), query->Fields(4).AsString());
    // Several receipts can lack the same account; only the first is kept, which preserves the
    // query's order.
    if (std::find(missing.begin(), missing.end(), text) == missing.end()) missing.push_back(text);
  }
  query->Close();
  return missing;
}

void TGLExportRun::PrepareLine(TAsciiExporter& exporter) {
  TExpAsciiField* first = exporter.Fields.FieldByName("acct1");
  // A layout without an acct1 field is written unchanged, and no account is reported missing.
  if (!first) return;
  const std::string account = first->Value;
  const std::vector<std::string> pieces = SplitGLAccount(account);
  // "101-000.401" puts "101", "000" and "401" in acct1 to acct3. Pieces after the seventh are
  // dropped, and columns without a piece keep their value.
  for (size_t i = 0; i < pieces.size() && i < kAccountColumns; ++i)
    if (TExpAsciiField* field = exporter.Fields.FieldByName("acct" + std::to_string(i + 1))) {
      field->Value = pieces[i];
      field->IsNull = false;
    }
  if (!FAccountMissing && pieces.empty()) FAccountMissing = true;
}

void TGLExportRun::LineExported(TAsciiExporter& exporter) {
  // Reads the query's row, not the exporter's Fields, because PrepareLine has already cut acct1
  // down to its first piece there. The trial list thus shows the whole account.
  const db::Statement* row = exporter.GetExportedFields();
  const Currency debit = row->FieldByName("DRAMOUNT").AsCurrency();
  const Currency credit = row->FieldByName("CRAMOUNT").AsCurrency();
  // The line is already in the file; it is only kept out of the list and the totals.
  if ((debit + credit).IsZero()) return;
  FLines.push_back({Trim(row->FieldByName("ACCT1").AsString()), debit, credit});
  FDebits += debit;
  FCredits += credit;
}
