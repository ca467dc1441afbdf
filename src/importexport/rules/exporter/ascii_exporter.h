#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ground/values/qor_variant.h"

namespace db {
class Database;
class Statement;
}  // namespace db
class TStagedFile;

// One written field of an export line: an output parameter of the procedure.
struct TExpAsciiField {
  std::string Name;   // lower case, trailing blanks removed
  int Width = 0;      // precision when the catalogue gives one, else the character length
  std::string Mask;   // "###0.00" for numbers with a precision; empty otherwise
  std::string Value;  // the current row's text (handlers of OnLinePrepare may change it)
  bool IsNull = false;
};

// The fields of a line in layout order; names compare without regard to case.
class TExpAsciiFields {
 public:
  size_t Count() const { return items_.size(); }
  TExpAsciiField& operator[](size_t index) { return *items_[index]; }
  const TExpAsciiField& operator[](size_t index) const { return *items_[index]; }
  TExpAsciiField* FieldByName(const std::string& name);
  int IndexOfField(const std::string& name) const;
  TExpAsciiField& Add(TExpAsciiField field);
  void Clear() { items_.clear(); }

 private:
  std::vector<std::unique_ptr<TExpAsciiField>> items_;
};

// Writes the rows of one selectable stored procedure as text lines, one per
// row. The layout comes from the procedure's output parameters: their order,
// widths (precision or character length) and number formats; parameters
// named "filler_..." are not written. Fields are right-aligned in their width
// (fixed-width records), or trimmed and joined by Separator (delimited).
//
// The file is written under a temporary name beside FileName and put in its
// place when the export is complete; a cancel, a refused overwrite or an
// error leaves the earlier file as it was. With AppendToFile the lines of
// several exports to one file collect in one temporary file that
// FinishAppendedFile() puts in place (DiscardAppendedFile() or the
// exporter's end drops them).
class TAsciiExporter {
 public:
  using TExporterEvent = std::function<void(TAsciiExporter&)>;
  // (exporter, file name, overwrite: preset true, the question to ask)
  using TFileExistsEvent =
      std::function<void(TAsciiExporter&, const std::string& fileName, bool& overwrite, const std::string& message)>;

  TAsciiExporter();
  ~TAsciiExporter();
  TAsciiExporter(const TAsciiExporter&) = delete;
  TAsciiExporter& operator=(const TAsciiExporter&) = delete;

  std::string FileName;
  // When set, the lines go to this file, one of a set staged to be put in
  // place together (TStagedFileGroup), while the overwrite question and the
  // folder check stay about FileName.
  std::string StagedFileName;
  std::string ProcedureName;
  // The procedure's arguments in order, bound as typed parameters (Null for NULL).
  std::vector<Variant> Params;
  std::string Separator;
  bool TrimFields = false;
  bool TrimLastField = false;
  bool SkipNullFields = false;
  int LineLength = 0;
  bool AppendToFile = false;
  bool CountRecords = true;
  std::string CountOutputColumn;  // empty: count(*)
  int CountYNParamIndex = -1;     // the argument the counting query passes as 'Y'; -1 for none
  bool CancelProcess = false;     // stops the running export after the current line
  db::Database* Database = nullptr;
  int64_t RecordCount = 0;
  int64_t LineCount = 0;
  TExpAsciiFields Fields;

  TExporterEvent OnLinePrepare;
  TExporterEvent OnLineExported;
  TFileExistsEvent OnFileAlreadyExists;

  void SetCountRecords(bool value) { CountRecords = value; }
  void SetCountOutputColumn(const std::string& value) { CountOutputColumn = value; }
  void SetCountYNParamIndex(int value) { CountYNParamIndex = value; }
  void SetCancelProcess(bool value) { CancelProcess = value; }
  // The running data query (inside the events only).
  const db::Statement* GetExportedFields() const { return data_.get(); }

  // Runs one export; the number of lines written.
  int64_t ExportFile();
  // True with AppendToFile; else whether FileName may be written (it does
  // not exist, or OnFileAlreadyExists lets it be replaced).
  bool PrecheckFilename();
  // Opens a new message in the mail program that asks to attach FileName.
  void PrepEmail(const std::string& address, const std::string& subject);

  // Starts the appended file of FileName empty: the appends that follow
  // replace the file's lines when finished (it stays as it is till then).
  void StartAppendedFile();
  // Puts the lines appended so far in place of FileName.
  void FinishAppendedFile();
  // Drops the lines appended so far; the file stays as it was.
  void DiscardAppendedFile();
  bool AppendedFilePending() const;

  // The layout of ProcedureName's output parameters, as an export builds it.
  void ReadFieldLayout();
  // The current row of the data query as a line (without CR LF); only while an export runs.
  std::string ExportLineIs();

 private:
  bool MayWriteFile();
  void CountExportRecords();
  void OpenDataQuery();
  void BindArguments(db::Statement& query, int flagIndex);
  std::string ArgumentMarks() const;
  TStagedFile& TargetFile();
  void WriteRows(TStagedFile& file);

  std::unique_ptr<db::Statement> data_;
  std::vector<int> columnFields_;  // data column -> index in Fields, -1 when not written
  std::unique_ptr<TStagedFile> appended_;
  std::unique_ptr<TStagedFile> single_;
};

// The text of an exact decimal number ("-1234.5") with exactly `decimals`
// decimals and at least one digit before the point, rounded half away from
// zero: the text of the exporter's number masks.
std::string FormatExportNumber(const std::string& decimalText, int decimals);
// The number mask of a parameter of precision p and scale s (its magnitude).
std::string ExportNumberMask(int precision, int scale);
// Steps 2 to 4 of the attach instructions: attach the copied file and send.
std::string AttachStepsText();
// The mail body that asks the user to attach FileName ("%0d%0a" line breaks).
std::string AttachInstructionsBody(const std::string& fileName);
