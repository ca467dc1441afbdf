#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ground/values/qor_variant.h"
#include "importexport/rules/engine/ascii_import_file.h"

namespace db {
class Database;
class Statement;
class Transaction;
}  // namespace db
class TPersistent;

// A value outside the range of the property it is meant for.
class ERangeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One field of a fixed-width line: where it lies and how its text converts.
struct TImpAsciiField {
  enum class TKind { Text = 0, Number = 1, Date = 2 };
  TKind Kind = TKind::Text;
  int Width = 0;
  int Position = 1;  // first character, from 1
  int Decimals = 0;  // a number's column keeps no more
  std::string Name;  // the column, lower case
};

// A line that could not be stored, or a warning about it.
struct TAsciiImportError {
  int64_t LineNbr = 0;
  std::string Message;
  bool IsWarning = false;
  int64_t LinePos = 0;   // byte position at which the line began
  std::string Location;  // "<file name without folder and extension>, line <n>"
  // A warning the clerk must see before going on (a critical warning).
  bool IsCritical = false;
};

// Reads one text file line by line and stores each line as a row. Used as it
// is, the line layout comes from the target table's columns and each line is
// one prepared insert with bound values; readers of fixed-width records
// derive from it and replace the line reading and the row handling.
//
// Every line runs in a savepoint: a line that fails drops only its own rows
// and is reported, and the reading goes on with the next line. The rows are
// committed at the end of the file, whichever line ends it (or every
// CommitEvery lines); a run that fails rolls back what it has not committed. A line is
// refused when it holds a control character, or, in a UTF-8 file, a
// character ISO-8859-1 cannot hold; a last line the file ends inside,
// shorter than a whole line, is named as a critical warning (the file may
// have been cut short in transfer).
class TAsciiImporter {
 public:
  using TErrorHandler = std::function<void(const TAsciiImportError&)>;
  using TProgressHandler = std::function<void(TAsciiImporter&, int64_t bytesConsumed)>;

  TAsciiImporter();
  virtual ~TAsciiImporter();
  TAsciiImporter(const TAsciiImporter&) = delete;
  TAsciiImporter& operator=(const TAsciiImporter&) = delete;

  std::string FileName;
  std::string TableName;
  db::Database* Database = nullptr;
  db::Transaction* Transaction = nullptr;  // the connection's default one when null
  int CommitEvery = 0;
  bool IgnoreFKErrors = false;
  bool WarnPKOnly = false;
  TErrorHandler OnError;
  TProgressHandler OnProgress;

  // Runs the whole file; the number of rows imported.
  virtual int64_t Import();

  virtual void HandleRowError(const std::string& message, bool isWarning);
  virtual void ImportRow(const std::string& line);
  virtual void ImportStart();
  virtual void ImportEnd();
  virtual void ImportLine();
  virtual void FileOpen();
  virtual void FileClose();
  virtual bool FileEOF();
  virtual int64_t FileCurrentPos();
  virtual void UpdateBytesProcessed();
  virtual void CommitWork();
  virtual void RollbackWork();
  virtual std::string GetFirstRawLine();
  virtual std::string GetLastRawLine();
  // Converts a property text of a custom type; the base gives NULL.
  virtual Variant ConvertCustomType(const std::string& text, int customType);

  // Sets one published property of a row from text: by the property's own
  // kind when customType < 1, else through ConvertCustomType.
  void SetRowProp(TPersistent& row, const std::string& propertyName, const std::string& text, int customType);

  const std::vector<TImpAsciiField>& Fields() const { return fields_; }
  bool HasSourceLine() const { return hasSourceLine_; }
  // The errors kept when no OnError handler is set.
  const std::vector<TAsciiImportError>& Errors() const { return errors_; }
  int64_t LineNbr() const { return lineNbr_; }
  int64_t LinePos() const { return linePos_; }
  int64_t BytesProcessed() const { return bytesProcessed_; }
  int64_t RowsImported() const { return rowsImported_; }
  const std::string& CurrentLine() const { return currentLine_; }
  const std::string& Location() const { return location_; }

 protected:
  db::Transaction& WorkTransaction();
  TAsciiImportFile& File() { return file_; }
  void SetCurrentLine(std::string line) { currentLine_ = std::move(line); }
  void CountImportedRow() { ++rowsImported_; }
  // Undoes the rows of the current line only.
  virtual void RollbackLine();
  virtual void StartLine();
  // True for a reader that writes nothing before the end of its line: the
  // line's savepoint is then taken by TakeLineSavepoint, when the line is
  // about to write more than one statement (a single statement that fails
  // undoes itself).
  virtual bool DefersLineSavepoint() const { return false; }
  // True for a reader whose lines are split at tabs; in any other a tab is a
  // control character that refuses its line.
  virtual bool TabsSeparateFields() const { return false; }
  void TakeLineSavepoint();
  // The length of a whole line of the file, when the reader knows it (0:
  // it does not); the generic layout sets it from the table's columns.
  void SetRecordLength(size_t length) { recordLength_ = length; }

 private:
  void ReadFieldLayout();
  void PrepareInsert();
  void BindField(const TImpAsciiField& field, const std::string& line, size_t paramIndex);
  void RunGuardedLine();
  // The critical warning over a last line without its line end.
  void ReportUnendedLine();
  db::Statement& LineSavepoint(bool rollback);

  std::vector<TImpAsciiField> fields_;
  bool hasSourceLine_ = false;
  std::vector<TAsciiImportError> errors_;
  TAsciiImportFile file_;
  std::unique_ptr<db::Statement> insert_;
  std::unique_ptr<db::Statement> savepoint_;
  std::unique_ptr<db::Statement> rollbackToSavepoint_;
  bool lineSavepoint_ = false;  // the current line has a savepoint
  bool lineCommitted_ = false;  // the current line ended in a commit
  int64_t lineNbr_ = 0;
  int64_t linePos_ = 0;
  int64_t bytesProcessed_ = 0;
  int64_t rowsImported_ = 0;
  size_t recordLength_ = 0;
  std::string currentLine_;
  std::string location_;
};
