// The six "VNS Routines" that ask for a notation and one report option.
#include "reportframework/rules/report_options_routines.h"

#include "ground/values/qor_strings_chars.h"
#include "reportframework/rules/report_function_dialogs.h"
#include "reportframework/rules/report_run_state.h"
#include "reportframework/rules/vns_routine_functions.h"

namespace vns_routines {

namespace {

// Which values a layout asks for, as the memory keeps them.
enum class TOptionValues { Flag, Choices, Category, SeqNbr };

// Reduces six layouts to four kinds of value, so the three helpers below switch on the kind alone.
// A new layout must be given a kind here, because one without a case would be handled as a
// sequence number.
TOptionValues ValuesOf(TReportOptionsLayout layout) {
  switch (layout) {
    case TReportOptionsLayout::Barcode:
    case TReportOptionsLayout::LegalDescription:
      return TOptionValues::Flag;
    case TReportOptionsLayout::DetailOrSummary:
    case TReportOptionsLayout::DateOrMonth:
      return TOptionValues::Choices;
    case TReportOptionsLayout::NameCategory:
      return TOptionValues::Category;
    case TReportOptionsLayout::SequenceNumber:
      break;
  }
  return TOptionValues::SeqNbr;
}

// The template's arguments after the notation: the layout's values.
TReportOptionsValues FromArgs(const CallArgs& args, TOptionValues kind) {
  TReportOptionsValues values;
  values.Notation = TextArg(args, 0);
  switch (kind) {
    case TOptionValues::Flag:
      values.Flag = BooleanArg(args, 1);
      break;
    case TOptionValues::Choices:
      values.Choice1 = BooleanArg(args, 1);
      values.Choice2 = BooleanArg(args, 2);
      break;
    case TOptionValues::Category:
      values.Category = TextArg(args, 1);
      break;
    case TOptionValues::SeqNbr:
      // The number is read from argument 2, not 1, because argument 1 carries the same number as
      // coded text; ToArgs fills both.
      values.SeqNbr = static_cast<int32_t>(IntegerArg(args, 2));
      break;
  }
  return values;
}

// Overwrites the notation and the fields of this kind only, so answers given for the other kinds
// stay remembered.
void Remember(const TReportOptionsValues& values, TOptionValues kind, TReportOptionsMemory& memory) {
  memory.Notation = values.Notation;
  switch (kind) {
    case TOptionValues::Flag:
      memory.Flag = values.Flag;
      break;
    case TOptionValues::Choices:
      memory.Choice1 = values.Choice1;
      memory.Choice2 = values.Choice2;
      break;
    case TOptionValues::Category:
      memory.Category = values.Category;
      break;
    case TOptionValues::SeqNbr:
      memory.SeqNbr = values.SeqNbr;
      break;
  }
}

// Positions must agree with FromArgs, since the values written here are what the template hands in
// if it calls again with the same arguments.
void ToArgs(const TReportOptionsMemory& memory, TOptionValues kind, CallArgs& args) {
  args.setVar(0, Value::Text(memory.Notation));
  switch (kind) {
    case TOptionValues::Flag:
      args.setVar(1, Value::Boolean(memory.Flag));
      break;
    case TOptionValues::Choices:
      args.setVar(1, Value::Boolean(memory.Choice1));
      args.setVar(2, Value::Boolean(memory.Choice2));
      break;
    case TOptionValues::Category:
      args.setVar(1, Value::Text(memory.Category));
      break;
    case TOptionValues::SeqNbr:
      // The text and the integer come from one remembered number, so the two arguments cannot
      // disagree.
      args.setVar(1, Value::Text(PackZeroCodedStr(std::to_string(memory.SeqNbr), 8)));
      args.setVar(2, Value::Integer(memory.SeqNbr));
      break;
  }
}

// Asks (or, after a re-filter that brought nothing, takes the remembered
// answers) and writes the answers back to the template's arguments.
Value AskReportOptions(CallArgs& args, TReportOptionsLayout layout) {
  const TOptionValues kind = ValuesOf(layout);
  TReportOptionsMemory& memory = ReportOptionsMemory();
  TReportRunState& state = ReportRunState();
  // The form starts from the template's arguments, not from the memory. When answers are reused
  // the form is skipped and the arguments passed in are overwritten with the remembered ones.
  if (!state.ReuseReportOptions)
    Remember(ReportFunctionDialogs().ShowReportOptionsForm(layout, FromArgs(args, kind)), kind, memory);
  // Cleared on both paths, so a request to reuse answers holds for one call and the next call asks
  // again.
  state.ReuseReportOptions = false;
  ToArgs(memory, kind, args);
  // The answers travel back through the arguments, so the return value is empty.
  return Value();
}

}  // namespace

Value ReportOptions(CallArgs& args, CallContext&) {
  return AskReportOptions(args, TReportOptionsLayout::Barcode);
}

// Shares the remembered flag with the barcode options: if both run, a reuse takes the flag from
// whichever asked last.
Value ReportLegalDescOptions(CallArgs& args, CallContext&) {
  return AskReportOptions(args, TReportOptionsLayout::LegalDescription);
}

Value ReportDetailorSummaryOption(CallArgs& args, CallContext&) {
  return AskReportOptions(args, TReportOptionsLayout::DetailOrSummary);
}

// Shares both remembered choices with the detail-or-summary option in the same way.
Value ReportDateorMonthOption(CallArgs& args, CallContext&) {
  return AskReportOptions(args, TReportOptionsLayout::DateOrMonth);
}

Value ReportCategoryCodeOption(CallArgs& args, CallContext&) {
  return AskReportOptions(args, TReportOptionsLayout::NameCategory);
}

Value ReportSeqNbrOption(CallArgs& args, CallContext&) {
  return AskReportOptions(args, TReportOptionsLayout::SequenceNumber);
}

}  // namespace vns_routines

TReportOptionsMemory& ReportOptionsMemory() {
  // Created on the first call and kept until the program ends; callers get a reference to this one
  // object, so a change made through it is seen by all of them.
  static TReportOptionsMemory memory;
  return memory;
}
