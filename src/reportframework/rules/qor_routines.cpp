/*
 * Supplies the functions that report templates can call, and registers them with the engine's
 * function registry. Each one reads its arguments by zero-based position, acts through the script
 * host or a dialog, and returns a Value; var parameters are written back with setVar. The notation
 * and the default starting label live in the shared ReportRunState, so they carry over from one
 * call to the next. Label positions count down a column first, which is why the label functions
 * set the traversal together with the start.
 */
#include "reportframework/rules/qor_routines.h"

#include <algorithm>
#include <filesystem>

#include "foundation/services/dialogs/dialog_service.h"
#include "foundation/services/logging/trace.h"
#include "ground/values/qor_strings_chars.h"
#include "ground/values/text_basics.h"
#include "platform/report/function_registry.h"
#include "platform/report/script_host.h"
#include "reportframework/rules/report_devices.h"
#include "reportframework/rules/report_function_args.h"
#include "reportframework/rules/report_function_dialogs.h"
#include "reportframework/rules/report_run_state.h"

using report::CallArgs;
using report::CallContext;
using report::Value;

namespace {

// A dialog service supplied with the call takes precedence over the program-wide one.
IDialogService& DialogsOf(const CallContext& context) {
  return context.dialogs ? *context.dialogs : DialogService();
}

Value AssignReportNotation(CallArgs&, CallContext& context) {
  TReportRunState& state = ReportRunState();
  // A restored report's notation is this run's answer: the run asks no more.
  if (state.ReuseReportNotation && state.ReportNotationCount == 0) state.ReportNotationCount = 1;
  // The count makes the first call of a run ask; later calls return the stored text without a
  // prompt.
  if (state.ReportNotationCount == 0) {
    TInputBoxRequest request;
    request.Caption = "Report Notation";
    request.Prompt = "If you would like to add a notation to this report, please enter it now.";
    request.Buttons = {mbOK};
    TInputBoxAnswer answer = DialogsOf(context).ShowInputBox(request);
    state.ReportNotationText = answer.Result == mrOk ? answer.Text.substr(0, InputTextMaxLength) : std::string();
    // Counted whatever the answer was: leaving the box without OK stores an empty notation, and
    // the run does not ask again.
    ++state.ReportNotationCount;
  }
  // Reuse is spent by one call. The count is above zero by now, so this run stays quiet, while a
  // later run that resets the count asks again.
  state.ReuseReportNotation = false;
  return Value::Text(state.ReportNotationText);
}

Value QorTrace(CallArgs& args, CallContext& context) {
  if (context.trace)
    context.trace(TextArg(args, 0));
  else
    Trace(TextArg(args, 0));
  return Value();
}

// Asks for a row and a column and turns them into one label number, which goes both to the host
// and to the script's second argument. The form starts at row 1, column 1, so leaving those
// unchanged gives label 1.
Value GetStartingLabel(CallArgs& args, CallContext& context) {
  const int64_t rows = LabelRowsOrTen(*context.host);
  const int64_t columns = std::max<int64_t>(1, context.host->labelGeometry().columns);
  int row = 1;
  int column = 1;
  ReportFunctionDialogs().ShowStartingLabelForm(static_cast<int>(rows), static_cast<int>(columns), row, column);
  // Full columns to the left come first, then the row within the chosen one. With 10 rows, column
  // 2 and row 3 give (2 - 1) * 10 + 3 = 13.
  const int64_t position = (column - 1) * rows + row;
  // The number counts downwards, so the engine must fill the sheet by columns; filling across
  // would make the same number mean another place.
  context.host->setColumnTraversal("TopToBottom");
  context.host->setStartingLabel(position);
  args.setVar(1, Value::Integer(position));
  return Value();
}

// Applies the offset already held in the run state, without showing a form.
Value SetStartingLabel(CallArgs&, CallContext& context) {
  context.host->setColumnTraversal("TopToBottom");
  context.host->setStartingLabel(ReportRunState().StartingLabelOffset);
  return Value();
}

// Called for every label: the labels before the start stay blank (the
// engine skips their places on the first page), the sort order never prints,
// and a record fills one label or, one per page, a whole sheet.
Value SetLabelControlsVisible(CallArgs& args, CallContext& context) {
  report::ScriptHost& host = *context.host;
  int64_t start = IntegerArg(args, 1);
  // A negative start means that the template leaves the choice to the run state; zero and above
  // are passed on as given.
  if (start < 0) start = ReportRunState().StartingLabelOffset;
  const bool onePerPage = BooleanArg(args, 2);
  const int64_t columns = std::max<int64_t>(1, host.labelGeometry().columns);
  host.setStartingLabel(start);
  // One record per sheet repeats the band for every label place: 10 rows and 3 columns give 30
  // bands. Otherwise a record takes one band.
  host.setBandsPerRecord(onePerPage ? LabelRowsOrTen(host) * columns : 1);
  for (const report::ComponentInfo& component : host.bandComponents("Band")) {
    // Properties are set by user name, so a component without one cannot be addressed.
    if (component.userName.empty()) continue;
    const bool shown = UpperCase(component.userName) != "REPORTSORTORDER";
    // Since this runs for every label, the property is written only when it would change. A
    // component hidden earlier is shown again, unless it is the sort order.
    if (component.visible != shown) host.setProperty(component.userName, "Visible", Value::Boolean(shown));
  }
  return Value();
}

Value GetReportLetter(CallArgs& args, CallContext&) {
  const std::string reportName = TextArg(args, 0);
  ReportFunctionDialogs().ShowReportLetterForm(reportName);
  // The file is looked for only after the form has closed, so the result reflects what is on disk
  // then. The error_code overload does not throw; a failed lookup counts as no letter and gives
  // the script an empty name.
  const std::string letter = ReportLetterFileName(reportName);
  std::error_code ignored;
  args.setVar(1, Value::Text(std::filesystem::exists(letter, ignored) ? letter : std::string()));
  return Value();
}

Value InputBoxFunction(CallArgs& args, CallContext& context) {
  TInputQueryRequest request;
  request.Caption = TextArg(args, 0);
  request.Prompt = TextArg(args, 1);
  request.Value = TextArg(args, 2);
  TInputQueryAnswer answer = DialogsOf(context).ShowInputQuery(request);
  // Without acceptance the script gets its own default back, so it cannot tell a dismissed box
  // from an unchanged one.
  return Value::Text(answer.Accepted ? answer.Value : request.Value);
}

// The program's replacement, which searches again from the start after each
// replacement; a new text holding the old one would never end there, so it
// is replaced in one pass.
Value ReplaceFunction(CallArgs& args, CallContext&) {
  const std::string source = TextArg(args, 0), oldText = TextArg(args, 1), newText = TextArg(args, 2);
  if (!oldText.empty() && newText.find(oldText) != std::string::npos)
    return Value::Text(ReplaceOnePass(source, oldText, newText));
  // Repeated searching matters here: four spaces, with two replaced by one, shrink to a single
  // space, where one pass would leave two.
  return Value::Text(Replace(source, oldText, newText));
}

// True when the device name stored on the report equals this device's name exactly, case included.
// A null or empty property means that no device was chosen.
bool PrintDialogChose(const CallContext& context, const TQorFileDeviceClass& device) {
  const Value chosen = context.host->getProperty("Report", "PrintDialogDevice");
  return !chosen.IsNull() && !chosen.AsText().empty() && chosen.AsText() == device.DeviceName();
}

Value AddDrawCommandToReport(CallArgs& args, CallContext& context) {
  const std::string caption = TextArg(args, 0);
  // Trimming only decides whether the caption is blank; any other caption is passed on with its
  // spaces.
  context.host->addDrawCommand(Trim(caption).empty() ? std::string("Continued...") : caption);
  return Value();
}

}  // namespace

std::string ReplaceOnePass(std::string_view source, std::string_view oldText, std::string_view newText) {
  // An empty search text would be found at the same position forever, and the loop would not end.
  if (oldText.empty()) return std::string(source);
  std::string result;
  size_t from = 0;
  for (size_t at = source.find(oldText); at != std::string_view::npos; at = source.find(oldText, from)) {
    result.append(source.substr(from, at - from)).append(newText);
    // Continuing behind the match in the source keeps inserted text out of the search. For "a,b"
    // with "," replaced by ", ", the match at 1 moves from to 2, the tail "b" is added, and the
    // result is "a, b".
    from = at + oldText.size();
  }
  return result.append(source.substr(from));
}

std::string ReportLetterFileName(const std::string& templateFileName) {
  // Only the last extension changes and the folder stays: "forms/Bill.rtm" gives "forms/Bill.rtf".
  return std::filesystem::path(templateFileName).replace_extension(".rtf").string();
}

int64_t LabelRowsOrTen(const report::ScriptHost& host) {
  const int64_t rows = host.labelGeometry().rows;
  // The result is always positive. With zero rows, the starting label formula would give every
  // column the same numbers.
  return rows > 0 ? rows : 10;
}

// The declarations are in the report language, and their parameter order must match the argument
// positions the functions read. A leading Report parameter takes position 0, so the next one is
// read at 1.
void AddQorRoutines(report::FunctionRegistry& registry) {
  const char* const category = QorRoutinesCategory;
  registry.add("AssignReportNotation", category, "function AssignReportNotation: Text;", AssignReportNotation);
  registry.add("QorTrace", category, "procedure QorTrace(AValue: Text);", QorTrace);
  registry.add("GetStartingLabel", category,
               "procedure GetStartingLabel(var Report: Report;var FColumntoStartAt: Integer);", GetStartingLabel);
  registry.add("SetStartingLabel", category, "procedure SetStartingLabel(var Report: Report);", SetStartingLabel);
  registry.add("SetLabelControlsVisible", category,
               "procedure SetLabelControlsVisible(var Report: Report; FColumntoStartAt: Integer; OnePerPage: Boolean);",
               SetLabelControlsVisible);
  registry.add("GetReportLetter", category, "procedure GetReportLetter(ReportName: Text; var LetterName: Text);",
               GetReportLetter);
  registry.add("InputBox", category, "function InputBox(const ACaption, APrompt, ADefault: Text): Text;",
               InputBoxFunction);
  registry.add("Replace", category,
               "function Replace(const Source: Text; const OldString: Text;const NewString: Text): Text;",
               ReplaceFunction);
  registry.add(
      "ReportPrintingToCSV", category, "function ReportPrintingToCSV(const Report: Report): Boolean;",
      [](CallArgs&, CallContext& context) { return Value::Boolean(PrintDialogChose(context, TQorTextFileDevice)); });
  registry.add(
      "ReportPrintingToExcel", category, "function ReportPrintingToExcel(const Report: Report): Boolean;",
      [](CallArgs&, CallContext& context) { return Value::Boolean(PrintDialogChose(context, TQorXLSDevice)); });
  registry.add("AddDrawCommandToReport", category,
               "procedure AddDrawCommandToReport(OverflowCaption: Text; const Report: Report);",
               AddDrawCommandToReport);
}
