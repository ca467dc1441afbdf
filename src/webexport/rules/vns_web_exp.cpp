#include "webexport/rules/vns_web_exp.h"

#include <iostream>

#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "foundation/services/files/file_errors.h"
#include "foundation/services/files/program_info.h"
#include "foundation/services/logging/log_file.h"
#include "ground/db/database.h"
#include "ground/db/engine_watch.h"
#include "ground/values/qor_sys_utils.h"
#include "webexport/rules/jx_web_export.h"
#include "webexport/rules/qor_console.h"

namespace {

// The error's message as one line: the database server's line breaks become blanks.
std::string OneLine(const std::string& message) {
  std::string line;
  for (char c : message) {
    if (c == '\r' || c == '\n') {
      if (!line.empty() && line.back() != ' ') line += ' ';
    } else {
      line += c;
    }
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

// The required options, then those a run may add.
void ProgramUsage(std::ostream& out) {
  Usage(out, " user=<username> password=<password> database=<dbhostpath>");
  out << OptionalUsage << '\n';
}

// Where a run's destination folder is set.
std::string DestinationSettingHint(const std::string& ini) {
  if (!ini.empty()) return "set DestPath in section [WebExp] of " + ini + ".";
  return "set the Destination Path on QV's Web Export page (Edit > Adjust System Preferences, Application "
         "Configuration).";
}

// Loads the configuration, writes the files and, unless this is a test run,
// stores the moved-on configuration. Answers the destination folder.
std::string ExportOnce(const TStringList& options) {
  TJXWebExport engine;
  const std::string ini = OptionValue(options, "ini");
  try {
    if (!ini.empty())
      engine.LoadConfigINI(ini);
    else
      engine.LoadConfigDB();
  } catch (const EQorFileError& error) {
    // The destination folder is the one file the configuration names.
    throw EQorFileError(std::string(error.what()) + ": " + DestinationSettingHint(ini));
  }
  engine.OutputFiles();
  if (OptionInteger(options, "test") == 0) engine.SaveConfig();
  return engine.DestPath;
}

}  // namespace

int RunWebExport(const std::vector<std::string>& arguments, std::ostream& out) {
  TStringList options;
  try {
    ParseOptions(arguments, options);
  } catch (const std::exception& error) {
    out << error.what() << '\n';
    LogException(error, "VNSWebExp: the options could not be read");
    return WebExpBadOptions;
  }
  DisplayProgramCopyright(out);

  TStorage& storage = *Storage();
  try {
    storage.Close();
    if (!SetDBParams(options, storage.Database())) {
      ProgramUsage(out);
      return arguments.empty() ? WebExpSucceeded : WebExpBadOptions;
    }
    storage.Open();
    const std::string folder = ExportOnce(options);
    storage.Close();
    const bool test = OptionInteger(options, "test") != 0;
    Log("VNSWebExp: the web export files were written to " + folder +
        (test ? " (a test run: the configuration was not stored)" : ""));
    return WebExpSucceeded;
  } catch (const std::exception& error) {
    out << OneLine(error.what()) << '\n';
    LogException(error, "VNSWebExp: the web export failed");
    try {
      storage.Close();
    } catch (const std::exception& closeError) {
      LogException(closeError, "VNSWebExp: the database could not be closed after the failure");
    }
    return WebExpFailed;
  }
}

int VNSWebExpMain(int argc, char* argv[]) {
  SetProgramArguments(argc, argv);
  SetProgramVersion(TAX_BUILD_NUMBER,
                    {{"FileDescription", TAX_WEBEXP_DESCRIPTION}, {"LegalCopyright", CopyrightTextIs()}});
  StartLogging();
  LogFileName = RevisionedLogFileName();
  StartStorageUnit();
  // A run held in the engine by a killed program ends with the reason in
  // the log and on the standard error.
  db::SetEngineStuckHandler([](const std::string& text) {
    Log(text);
    std::cerr << text << '\n';
  });
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const int result = RunWebExport(arguments, std::cout);
  std::cout.flush();
  // An open given up on a program that does not answer leaves the engine
  // held: an unattended run ends now with its failure rather than never.
  db::EndProcessIfOpenAbandoned(result);
  EndStorageUnit();
  return result;
}
