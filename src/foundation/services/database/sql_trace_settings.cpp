/*
 * Gives typed access to one section of the user's option file. Nothing is cached: each getter
 * reads the option object again, and each setter writes one key and then calls UpdateFile. The
 * object holds only a reference, so the option file object must outlive it. TraceCategories turns
 * the category switches into one flag set for the database layer, while the output target and the
 * file path are read separately.
 */
#include "foundation/services/database/sql_trace_settings.h"

#include <filesystem>

#include "foundation/services/options/custom_ini_file.h"
#include "ground/values/text_basics.h"

namespace {

constexpr const char* TraceSection = "InterbaseTrace";

struct TCategoryKey {
  const char* Key;
  db::TraceFlag Flag;
};

// Pairs each category key with its trace flag for TraceCategories. The getters and setters below
// repeat the same key texts, so a renamed key must be changed in all three places or the setting
// and the trace drift apart.
constexpr TCategoryKey CategoryKeys[] = {
    {"PrepareQuery", db::TraceFlag::Prepare},
    {"ExecuteQuery", db::TraceFlag::Execute},
    {"Fetches", db::TraceFlag::Fetch},
    {"ServerErrors", db::TraceFlag::Error},
    {"AllSQL", db::TraceFlag::Statement},
    {"ConnectDisconnect", db::TraceFlag::Connect},
    {"Transactions", db::TraceFlag::Transaction},
    {"BlobIO", db::TraceFlag::Blob},
    {"Services", db::TraceFlag::Service},
    {"Miscellaneous", db::TraceFlag::Misc},
};

}  // namespace

bool TSqlTraceSettings::Flag(const char* key) const {
  // A missing key reads as false, so tracing and each category stay off until switched on.
  return FUserOptions.ReadBool(TraceSection, key, false);
}

void TSqlTraceSettings::SetFlag(const char* key, bool value) {
  FUserOptions.WriteBool(TraceSection, key, value);
  FUserOptions.UpdateFile();
}

// The main switch is separate from the categories: TraceCategories does not look at it, so a
// caller that wants it respected must ask here as well.
bool TSqlTraceSettings::EnableSQLTrace() const {
  return Flag("EnableInterbaseTrace");
}
bool TSqlTraceSettings::PrepareQueryFlag() const {
  return Flag("PrepareQuery");
}
bool TSqlTraceSettings::ExecuteQueryFlag() const {
  return Flag("ExecuteQuery");
}
bool TSqlTraceSettings::AllSQLFlag() const {
  return Flag("AllSQL");
}
bool TSqlTraceSettings::ConnectDisconnectFlag() const {
  return Flag("ConnectDisconnect");
}
bool TSqlTraceSettings::TransactionsFlag() const {
  return Flag("Transactions");
}
bool TSqlTraceSettings::BlobIOFlag() const {
  return Flag("BlobIO");
}
bool TSqlTraceSettings::MiscFlag() const {
  return Flag("Miscellaneous");
}
bool TSqlTraceSettings::ServerErrorsFlag() const {
  return Flag("ServerErrors");
}
bool TSqlTraceSettings::FetchesFlag() const {
  return Flag("Fetches");
}
bool TSqlTraceSettings::ServicesFlag() const {
  return Flag("Services");
}

void TSqlTraceSettings::SetEnableTraceFlag(bool value) {
  SetFlag("EnableInterbaseTrace", value);
}
void TSqlTraceSettings::SetPrepareQueryFlag(bool value) {
  SetFlag("PrepareQuery", value);
}
void TSqlTraceSettings::SetExecuteQueryFlag(bool value) {
  SetFlag("ExecuteQuery", value);
}
void TSqlTraceSettings::SetAllSQLFlag(bool value) {
  SetFlag("AllSQL", value);
}
void TSqlTraceSettings::SetConnectDisconnectFlag(bool value) {
  SetFlag("ConnectDisconnect", value);
}
void TSqlTraceSettings::SetTransactionsFlag(bool value) {
  SetFlag("Transactions", value);
}
void TSqlTraceSettings::SetBlobIOFlag(bool value) {
  SetFlag("BlobIO", value);
}
void TSqlTraceSettings::SetMiscFlag(bool value) {
  SetFlag("Miscellaneous", value);
}
void TSqlTraceSettings::SetServerErrorsFlag(bool value) {
  SetFlag("ServerErrors", value);
}
void TSqlTraceSettings::SetFetchesFlag(bool value) {
  SetFlag("Fetches", value);
}
void TSqlTraceSettings::SetServicesFlag(bool value) {
  SetFlag("Services", value);
}

// Trimmed and upper-cased so that a hand-edited " file " still matches "FILE". A missing key gives
// the empty text, which both target tests below accept.
std::string TSqlTraceSettings::SendOutputTo() const {
  return UpperCase(Trim(FUserOptions.ReadString(TraceSection, "SendOutputTo", "")));
}

// With "FILE" only this test is true, with "TRACE" only the other one, with no value both are, and
// with any other word neither is.
bool TSqlTraceSettings::SendOutputtoFile() const {
  const std::string target = SendOutputTo();
  return target.empty() || target == "FILE";
}

bool TSqlTraceSettings::SendOutputtoTraceWindow() const {
  const std::string target = SendOutputTo();
  return target.empty() || target == "TRACE";
}

// Both target setters write the same key, so choosing one target switches the other off.
void TSqlTraceSettings::SetSendOutputtoFileFlag() {
  FUserOptions.WriteString(TraceSection, "SendOutputTo", "FILE");
  FUserOptions.UpdateFile();
}

void TSqlTraceSettings::SetSendOutputtoTraceFlag() {
  FUserOptions.WriteString(TraceSection, "SendOutputTo", "TRACE");
  FUserOptions.UpdateFile();
}

std::string TSqlTraceSettings::SQLTracePathFileName() const {
  const std::string folder = std::filesystem::path(FUserOptions.FileName()).parent_path().string();
  // The slash is added only when there is a folder: "C:/data/user.ini" gives "C:/data/trace.txt",
  // while a bare "user.ini" gives "trace.txt", relative to the current directory, and not
  // "/trace.txt".
  const std::string defaultName = (folder.empty() ? std::string() : folder + "/") + "trace.txt";
  return FUserOptions.ReadString(TraceSection, "OutputPathFileName", defaultName);
}

void TSqlTraceSettings::SetTracePathFileName(const std::string& fileName) {
  FUserOptions.WriteString(TraceSection, "OutputPathFileName", fileName);
  FUserOptions.UpdateFile();
}

// Starts from no trace and adds the flag of each key that is on; with only "PrepareQuery" and
// "Fetches" set, the result is Prepare combined with Fetch. "AllSQL" adds just its own flag and
// does not imply the others.
db::TraceFlags TSqlTraceSettings::TraceCategories() const {
  db::TraceFlags flags = db::NoTrace;
  for (const auto& category : CategoryKeys)
    if (Flag(category.Key)) flags = flags | category.Flag;
  return flags;
}
