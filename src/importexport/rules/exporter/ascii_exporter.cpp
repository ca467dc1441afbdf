/*
 * Runs a stored procedure and writes its rows as lines of text, padded to column widths or trimmed
 * and joined by a separator. ExportFile reads the layout from the database's system tables,
 * optionally counts, opens the query and lets WriteRows build each line through ExportLineIs.
 * Output goes to a staged file: a single export commits its own at the end, while appending
 * exports share one that stays pending until FinishAppendedFile. A cancelled or failed export
 * drops the staged file, including rows that earlier appending exports put there.
 */
#include "importexport/rules/exporter/ascii_exporter.h"

#include <cstdlib>
#include <stdexcept>

#include "data/dictionary/param_binding.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/files/file_errors.h"
#include "foundation/services/files/file_names.h"
#include "foundation/services/files/file_system.h"
#include "foundation/services/files/staged_file.h"
#include "ground/values/number_texts.h"
#include "ground/values/qor_strings_chars.h"
#include "ground/values/qor_strings_message.h"
#include "ground/values/text_basics.h"
#include "ground/db/statement.h"
#include "platform/mail/mail_hand_off.h"

namespace {

// Parameter type 1 selects the procedure's output parameters, and their number gives the order of
// the fields in the line.
const char* const ExportLayoutSql =
    "select pp.rdb$parameter_name as fn, f.rdb$field_length as fl, f.rdb$field_scale as fs,"
    " f.rdb$field_type as ft, f.rdb$field_sub_type as fst,"
    " f.rdb$character_length as cl, f.rdb$field_precision as fp"
    " from rdb$procedure_parameters pp left join rdb$fields f on pp.rdb$field_source = f.rdb$field_name"
    " where pp.rdb$procedure_name = :procedure_name and pp.rdb$parameter_type = 1"
    " order by pp.rdb$parameter_number";

std::string WithoutTrailingBlanks(std::string text) {
  while (!text.empty() && IsBlankOrControl(text.back())) text.pop_back();
  return text;
}

// Only widens: a text longer than the width is left whole, so a line can outgrow its layout.
void PadFieldLeft(std::string& text, size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
}

// Adds one to a string of decimal digits ("0999" -> "1000").
void IncrementDecimalDigits(std::string& digits) {
  for (size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return;
    }
    digits[i] = '0';
  }
  // Reached only when no digit stopped the carry: "999" has become "000" and grows to "1000". An
  // empty string becomes "1", which rounds ".5" to 1 at no decimals.
  digits.insert(0, 1, '1');
}

}  // namespace

TExpAsciiField* TExpAsciiFields::FieldByName(const std::string& name) {
  const int index = IndexOfField(name);
  return index < 0 ? nullptr : items_[static_cast<size_t>(index)].get();
}

int TExpAsciiFields::IndexOfField(const std::string& name) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (SameText(items_[i]->Name, name)) return static_cast<int>(i);
  return -1;
}

// Each field is held by its own pointer, so the returned reference stays valid when later
// additions make the vector move.
TExpAsciiField& TExpAsciiFields::Add(TExpAsciiField field) {
  items_.push_back(std::make_unique<TExpAsciiField>(std::move(field)));
  return *items_.back();
}

// Precision 9 and scale 2 give "######0.00". With no digit left before the point the mask is
// empty, and ExportLineIs then writes the column's text unformatted.
std::string ExportNumberMask(int precision, int scale) {
  if (precision - scale <= 0) return {};
  std::string mask(static_cast<size_t>(precision - scale - 1), '#');
  mask += '0';
  if (scale > 0) mask += "." + std::string(static_cast<size_t>(scale), '0');
  return mask;
}

// Rounds half away from zero on the digits themselves, so no binary fraction can shift the result.
// "-12.345" at 2 decimals keeps the digits "1234", sees the 5, becomes "1235" and ends as
// "-12.35". decimals must not be negative, as it is converted to an unsigned size.
std::string FormatExportNumber(const std::string& decimalText, int decimals) {
  std::string_view text = decimalText;
  const bool negative = !text.empty() && text.front() == '-';
  if (negative || (!text.empty() && text.front() == '+')) text.remove_prefix(1);
  const size_t point = text.find('.');
  std::string whole(text.substr(0, point));
  std::string fraction(point == std::string_view::npos ? std::string_view() : text.substr(point + 1));
  // A second point lands in the fraction and is refused here, as are blanks and exponents.
  for (char ch : whole + fraction)
    if (!IsAsciiDigit(ch)) throw std::invalid_argument("'" + decimalText + "' is not a valid number");
  const auto places = static_cast<size_t>(decimals);
  std::string digits = whole + fraction.substr(0, std::min(places, fraction.size()));
  const bool roundUp = fraction.size() > places && fraction[places] >= '5';
  // Fills up a short fraction: "12.5" at 2 decimals gives "1250".
  digits.append(places - std::min(places, fraction.size()), '0');
  if (roundUp) IncrementDecimalDigits(digits);
  // Keeps at least one digit before the point: ".05" at 2 decimals goes from "05" to "005" and
  // ends as "0.05".
  if (digits.size() <= places) digits.insert(0, places + 1 - digits.size(), '0');
  std::string integer = digits.substr(0, digits.size() - places);
  const size_t firstDigit = integer.find_first_not_of('0');
  integer = firstDigit == std::string::npos ? "0" : integer.substr(firstDigit);
  std::string result = integer;
  if (places > 0) result += "." + digits.substr(digits.size() - places);
  // A value that rounds to zero loses its sign, so "-0.004" at 2 decimals gives "0.00".
  const bool zero = result.find_first_not_of("0.") == std::string::npos;
  return negative && !zero ? "-" + result : result;
}

TAsciiExporter::TAsciiExporter() = default;
TAsciiExporter::~TAsciiExporter() = default;

void TAsciiExporter::ReadFieldLayout() {
  Fields.Clear();
  db::Statement layout(*Database, ExportLayoutSql);
  layout.ParamByName("procedure_name").SetString(ProcedureName);
  for (layout.Execute(); !layout.Eof(); layout.Next()) {
    const std::string name = LowerCase(WithoutTrailingBlanks(layout.FieldByName("fn").AsString()));
    // A skipped output parameter has no entry in Fields, so OpenDataQuery maps its column to -1
    // and the line leaves it out.
    if (name.rfind("filler_", 0) == 0) continue;
    TExpAsciiField field;
    field.Name = name;
    const db::Field& precision = layout.FieldByName("fp");
    // Columns with a precision are numbers and get a mask; the others take their length in
    // characters as the width. The system tables store the scale as a negative number, hence the
    // abs.
    if (!precision.IsNull()) {
      field.Width = precision.AsInteger();
      field.Mask = ExportNumberMask(field.Width, std::abs(layout.FieldByName("fs").AsInteger()));
    } else {
      field.Width = layout.FieldByName("cl").AsInteger();
    }
    Fields.Add(std::move(field));
  }
}

// Asks the same question as ExportFile does, so calling both puts it to the handler twice.
// Appending never asks.
bool TAsciiExporter::PrecheckFilename() {
  return AppendToFile || MayWriteFile();
}

bool TAsciiExporter::MayWriteFile() {
  if (!PathExists(FileName)) return true;
  // Without a handler an existing file is overwritten; a handler refuses by setting the flag to
  // false.
  bool overwrite = true;
  if (OnFileAlreadyExists) {
    const std::string message =
        FormatStringMessage("The export file %1 already exists.  Do you wish to overwrite it?", {FileName});
    OnFileAlreadyExists(*this, FileName, overwrite, message);
  }
  return overwrite;
}

// Three parameters give "(?,?,?)"; none gives no parentheses at all.
std::string TAsciiExporter::ArgumentMarks() const {
  if (Params.empty()) return {};
  std::string marks = "(";
  for (size_t i = 0; i < Params.size(); ++i) marks += i ? ",?" : "?";
  return marks + ")";
}

// The parameter at flagIndex is bound to "Y" in place of its own value; -1 matches no index and
// binds them all as they are.
void TAsciiExporter::BindArguments(db::Statement& query, int flagIndex) {
  for (size_t i = 0; i < Params.size(); ++i) {
    if (static_cast<int>(i) == flagIndex) {
      query.Params(i).SetString("Y");
    } else {
      SetParamValue(query.Params(i), Params[i]);
    }
  }
}

// Executes the procedure an extra time, with the count flag set. The count comes from the first
// row, either as count(*) or from the output column named by CountOutputColumn.
void TAsciiExporter::CountExportRecords() {
  const std::string column = CountOutputColumn.empty() ? std::string("count(*)") : CountOutputColumn;
  db::Statement count(*Database, "select " + column + " from " + ProcedureName + ArgumentMarks());
  BindArguments(count, CountYNParamIndex);
  count.Execute();
  const std::string text = count.Eof() ? std::string() : Trim(count.Fields(0).AsString());
  int64_t value = 0;
  if (!TryParseInteger(text, value)) throw std::invalid_argument("'" + text + "' is not a valid integer value");
  RecordCount = value;
}

void TAsciiExporter::OpenDataQuery() {
  data_ = std::make_unique<db::Statement>(*Database, "select * from " + ProcedureName + ArgumentMarks());
  BindArguments(*data_, -1);
  data_->Execute();
  // Maps each result column to its index in Fields once per query, so rows need no lookup by name.
  // ReadFieldLayout must have run before.
  columnFields_.assign(data_->FieldCount(), -1);
  for (size_t i = 0; i < data_->FieldCount(); ++i) columnFields_[i] = Fields.IndexOfField(data_->Fields(i).Name());
}

// Works in two passes: the current row first fills the fields, then the line is put together from
// them. OnLinePrepare runs in between, so changes it makes to the field values reach the line.
std::string TAsciiExporter::ExportLineIs() {
  if (!data_) throw std::logic_error("ExportLineIs is called while no export runs");
  for (size_t i = 0; i < columnFields_.size(); ++i) {
    if (columnFields_[i] < 0) continue;
    TExpAsciiField& field = Fields[static_cast<size_t>(columnFields_[i])];
    const db::Field& column = data_->Fields(i);
    field.IsNull = column.IsNull();
    if (field.IsNull) {
      field.Value.clear();
    } else if (!Trim(field.Mask).empty()) {
      const size_t point = field.Mask.find('.');
      // The mask serves only to tell the decimals: "######0.00" has 10 characters with the point
      // at index 7, which leaves 2.
      const int decimals = point == std::string::npos ? 0 : static_cast<int>(field.Mask.size() - point - 1);
      field.Value = FormatExportNumber(Trim(column.AsString()), decimals);
    } else {
      field.Value = column.AsString();
    }
  }
  if (OnLinePrepare) OnLinePrepare(*this);
  std::string line;
  // Guards the unsigned subtraction when there are no fields.
  const size_t last = Fields.Count() ? Fields.Count() - 1 : 0;
  for (size_t i = 0; i < Fields.Count(); ++i) {
    const TExpAsciiField& field = Fields[i];
    // A skipped field takes its separator with it.
    if (SkipNullFields && field.IsNull) continue;
    std::string value = field.Value;
    if (TrimFields || (TrimLastField && i == last)) {
      value = Trim(value);
    } else {
      // A negative width would turn into a huge size, so it counts as 0.
      PadFieldLeft(value, static_cast<size_t>(std::max(field.Width, 0)));
    }
    line += value;
    if (i != last) line += Separator;
  }
  // Pads on the right only; a longer line is not cut.
  if (LineLength > 0 && line.size() < static_cast<size_t>(LineLength))
    line.append(static_cast<size_t>(LineLength) - line.size(), ' ');
  return line;
}

TStagedFile& TAsciiExporter::TargetFile() {
  if (!AppendToFile) {
    single_ = std::make_unique<TStagedFile>(StagedFileName.empty() ? FileName : StagedFileName);
    return *single_;
  }
  // One appended file can be pending at a time. ExportFile calls this inside its try block, so
  // this error also drops the pending file.
  if (appended_ && appended_->TargetName() != FileName)
    throw std::logic_error("The appended file " + appended_->TargetName() + " was neither finished nor discarded");
  if (!appended_) appended_ = std::make_unique<TStagedFile>(FileName, true);
  return *appended_;
}

void TAsciiExporter::WriteRows(TStagedFile& file) {
  std::ofstream& out = file.Stream();
  while (!data_->Eof()) {
    out << ExportLineIs() << "\r\n";
    file.CheckWritten();
    // The handler runs before the count goes up, so it sees 0 at the first row. If it sets
    // CancelProcess, the loop still counts this row and then stops.
    if (OnLineExported) OnLineExported(*this);
    data_->Next();
    ++LineCount;
    if (CancelProcess) break;
  }
}

// Callers must check CancelProcess as well as the result: an export stopped midway returns the
// rows it had written, although the file is discarded.
int64_t TAsciiExporter::ExportFile() {
  CancelProcess = false;
  if (!AppendToFile && !MayWriteFile()) {
    CancelProcess = true;
    return 0;
  }
  ReadFieldLayout();
  LineCount = 0;
  // Runs on every way out from here on, early returns and exceptions included. Once data_ is gone,
  // ExportLineIs raises again.
  struct QueryCloser {
    TAsciiExporter& exporter;
    ~QueryCloser() {
      exporter.data_.reset();
      exporter.single_.reset();  // removes an unfinished temporary file
    }
  } closer{*this};
  // Counting comes first, so RecordCount is already set when the line handlers run.
  if (CountRecords) CountExportRecords();
  OpenDataQuery();
  const std::string folder = ExtractFilePath(FileName);
  if (!folder.empty()) {
    bool declined = false;
    const std::string refusal = AskCreateDirectory(folder, [&declined](const std::string& question) {
      declined = MsgDlg(question, mtConfirmation, TMsgDlgButtons{mbYes, mbNo}, 0) != mrYes;
      return !declined;
    });
    // A folder the user would not have made cancels the export, as a refused
    // overwrite does; one that could not be made is an error.
    if (declined) {
      CancelProcess = true;
      return 0;
    }
    if (!refusal.empty()) throw EQorFileError(refusal);
  }
  try {
    TStagedFile& file = TargetFile();
    WriteRows(file);
    if (CancelProcess) {
      file.Discard();
      // Cancelling also drops what earlier exports added to the pending file. An appending export
      // that succeeds commits nothing here.
      appended_.reset();
    } else if (!AppendToFile) {
      file.Commit();
    }
  } catch (...) {
    appended_.reset();
    throw;
  }
  return LineCount;
}

void TAsciiExporter::StartAppendedFile() {
  // Resetting first destroys the old staged file before the new one is created; a plain assignment
  // would create the new one while the old still exists.
  appended_.reset();
  appended_ = std::make_unique<TStagedFile>(FileName);
}

void TAsciiExporter::FinishAppendedFile() {
  if (!appended_) return;
  // If the commit throws, the file stays pending and can still be finished or discarded.
  appended_->Commit();
  appended_.reset();
}

void TAsciiExporter::DiscardAppendedFile() {
  appended_.reset();
}

bool TAsciiExporter::AppendedFilePending() const {
  return appended_ != nullptr;
}

// Starts at step 2 because AttachInstructionsBody writes step 1 with the file name. "%0d%0a" is a
// percent-encoded line break.
std::string AttachStepsText() {
  return "2. Select the Attach function (sometimes Insert or File menu option)%0d%0a"
         "3. Paste path and file name from the clip board (ctrl+V) into the file name edit box and select the "
         "option to attach the file.%0d%0a"
         "4. Once you have returned to this email window you can change this text and send your email.%0d%0a";
}

std::string AttachInstructionsBody(const std::string& fileName) {
  return "INSTRUCTIONS BEFORE SENDING: %0d%0a1. Copy this path and file name to the clip board (select text, "
         "right-click, select copy):" +
         fileName + "%0d%0a" + AttachStepsText();
}

void TAsciiExporter::PrepEmail(const std::string& address, const std::string& subject) {
  MailAttachmentViaBrowser(address, FileName, subject, AttachInstructionsBody(FileName));
}
