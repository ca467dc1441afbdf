#pragma once

#include <cstdint>
#include <span>

// What a typed procedure call needs to know of one stored procedure: its
// name, its call form and its parameters, as schema/catalogue/procedures.txt
// gives them. The generator writes one shape per procedure.

enum class TProcedureForm : uint8_t {
  Execute,  // executable, returns nothing
  Output,   // executable, returns its one output
  Object,   // executable, returns a result object with every output
  RowSet,   // selectable, returns every row
  Row,      // selectable, returns its one row
  Value,    // selectable, returns the one column of its one row
};

enum class TProcedureParamType : uint8_t { Text, Memo, Integer, SmallInt, BigInt, Money, Float, DateTime };

struct TProcedureParam {
  const char* Name;
  TProcedureParamType Type;
  int Width;          // characters of a text(N); 0 for every other type
  bool NullWhenEmpty;  // inputs: an empty text or a 0 goes as NULL
};

struct TProcedureShape {
  const char* Name;
  TProcedureForm Form;
  std::span<const TProcedureParam> Inputs;
  std::span<const TProcedureParam> Outputs;
  const char* OrderBy;  // the column of a last " order by" line of the select, or null

  bool Selectable() const {
    return Form == TProcedureForm::RowSet || Form == TProcedureForm::Row || Form == TProcedureForm::Value;
  }
};

// Every procedure of the catalogue, in catalogue order.
std::span<const TProcedureShape> ProcedureCatalogue();
// The procedures reports select from (report_procedures.txt), in its order.
std::span<const TProcedureShape> ReportProcedureCatalogue();
