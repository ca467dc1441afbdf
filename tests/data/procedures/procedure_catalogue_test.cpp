/*
 * Checks that the procedures the C++ code calls are declared in the database just as the code
 * describes them. Both sides are turned into the same plain lines, the kind first, then the
 * inputs, then the outputs, so comparing two vectors compares kind, names, types, widths and order
 * at once. Differences starts from the database's set, strikes out each procedure a catalogue
 * names, notes mismatches on the way and ends with those nothing claimed. The count of call forms
 * needs no database.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/procedures/procedure_shape.h"
#include "ground/db/statement.h"
#include "procedure_test_fixture.h"

namespace {

// The procedures of the security scripts (the rights check, the privilege
// changes, the work rows' check) are not tax procedures.
const std::string kSecurityProcedurePrefix = "SY_ATH_";

// Called by hand below the typed calls: the storage draws keys and batch
// numbers through these, every connection asks the restore gate, a restore
// reads and carries the numbers handed out and resumes the gate, and the
// parcel filters' value conditions select from a parcel's value of a year.
const std::set<std::string> kHandCalledProcedures = {
    "SY_KEY_NEW",        "TAX_EPAY_BATCH_NUMBER_NEW", "SY_RESTORE_UNDER_WAY",        "SY_RESTORE_COUNTERS",
    "SY_RESTORE_RESUME", "SY_RESTORE_POSTED_AFTER",   "JX_PARCELVALUES_ASOFYEARMBOR"};

// The spellings must match those DatabaseLines builds, because the two are compared as strings.
// Width counts only for Text, so text(24) and text(25) differ.
std::string TypeText(TProcedureParamType type, int width) {
  switch (type) {
    case TProcedureParamType::Text:
      return "text(" + std::to_string(width) + ")";
    case TProcedureParamType::Memo:
      return "text";
    case TProcedureParamType::Integer:
      return "integer";
    case TProcedureParamType::SmallInt:
      return "smallint";
    case TProcedureParamType::BigInt:
      return "bigint";
    case TProcedureParamType::Money:
      return "money";
    case TProcedureParamType::Float:
      return "float";
    case TProcedureParamType::DateTime:
      return "datetime";
  }
  // DatabaseLines never writes this as a type, so a parameter type without a case above shows up
  // as a difference.
  return "?";
}

// The catalogue's description of a procedure, one line per parameter.
std::vector<std::string> CatalogueLines(const TProcedureShape& shape) {
  // The vectors are compared element by element, so this order has to be the one in which
  // DatabaseLines fills its lists.
  std::vector<std::string> lines{shape.Selectable() ? "selectable" : "executable"};
  for (const TProcedureParam& p : shape.Inputs)
    lines.push_back(std::string("in ") + p.Name + " " + TypeText(p.Type, p.Width));
  for (const TProcedureParam& p : shape.Outputs)
    lines.push_back(std::string("out ") + p.Name + " " + TypeText(p.Type, p.Width));
  return lines;
}

// The same description of every procedure, read from the database's own tables.
std::map<std::string, std::vector<std::string>> DatabaseLines(db::Database& database) {
  std::map<std::string, std::vector<std::string>> procedures;
  // Runs before the parameter query so that the kind is the first line of each list. Procedures
  // inside packages are left out in both queries, and trim removes the padding of names in the
  // system tables.
  db::Statement kinds(database,
                      "select trim(RDB$PROCEDURE_NAME), RDB$PROCEDURE_TYPE from RDB$PROCEDURES "
                      "where coalesce(RDB$SYSTEM_FLAG, 0) = 0 and RDB$PACKAGE_NAME is null");
  for (kinds.Execute(); !kinds.Eof(); kinds.Next())
    procedures[kinds.Fields(0).AsString()].push_back(kinds.Fields(1).AsInteger() == 1 ? "selectable" : "executable");
  // Parameter type 0 is an input and 1 an output, so this order puts the inputs first and keeps
  // the declared order within each group.
  db::Statement params(database,
                       "select trim(pp.RDB$PROCEDURE_NAME), trim(pp.RDB$PARAMETER_NAME), pp.RDB$PARAMETER_TYPE, "
                       "f.RDB$FIELD_TYPE, coalesce(f.RDB$FIELD_SUB_TYPE, 0), coalesce(f.RDB$FIELD_SCALE, 0), "
                       "coalesce(f.RDB$FIELD_PRECISION, 0), coalesce(f.RDB$CHARACTER_LENGTH, 0) "
                       "from RDB$PROCEDURE_PARAMETERS pp join RDB$FIELDS f on f.RDB$FIELD_NAME = pp.RDB$FIELD_SOURCE "
                       "where pp.RDB$PACKAGE_NAME is null "
                       "order by 1, pp.RDB$PARAMETER_TYPE, pp.RDB$PARAMETER_NUMBER");
  for (params.Execute(); !params.Eof(); params.Next()) {
    const int fieldType = params.Fields(3).AsInteger();
    const int subType = params.Fields(4).AsInteger();
    const int scale = params.Fields(5).AsInteger();
    const int precision = params.Fields(6).AsInteger();
    // Later matches overwrite earlier ones. A type that nothing below matches keeps this text,
    // which equals no catalogue spelling and names the number to look up.
    std::string type = "unknown type " + std::to_string(fieldType);
    if (fieldType == 37) type = "text(" + std::to_string(params.Fields(7).AsInteger()) + ")";
    if (fieldType == 14) type = "char(" + std::to_string(params.Fields(7).AsInteger()) + ")";
    if (fieldType == 12) type = "date";
    // The scale is stored as a negative number. A 64-bit column of precision 18 and scale -4 reads
    // numeric(18,4) here and is then renamed by the money line, which therefore has to come later.
    // A numeric(9,2) keeps its spelling and matches nothing TypeText returns.
    if ((fieldType == 7 || fieldType == 8 || fieldType == 16) && precision > 0)
      type = "numeric(" + std::to_string(precision) + "," + std::to_string(-scale) + ")";
    if (fieldType == 261 && subType == 1) type = "text";
    if (fieldType == 8 && scale == 0 && precision == 0) type = "integer";
    if (fieldType == 7 && scale == 0 && precision == 0) type = "smallint";
    if (fieldType == 16 && scale == 0 && precision == 0) type = "bigint";
    if (fieldType == 16 && scale == -4 && precision == 18) type = "money";
    if (fieldType == 27) type = "float";
    if (fieldType == 35) type = "datetime";
    procedures[params.Fields(0).AsString()].push_back(std::string(params.Fields(2).AsInteger() == 0 ? "in " : "out ") +
                                                      params.Fields(1).AsString() + " " + type);
  }
  return procedures;
}

// The export procedures' catalogue, read as the same lines: every one is
// selectable; member lines are "NAME type in|out".
std::map<std::string, std::vector<std::string>> ExportProcedureLines() {
  // A file that cannot be opened gives an empty map, and its procedures are then reported as not
  // in the catalogue.
  std::ifstream file(std::string(TAX_SOURCE_DIR) + "/schema/catalogue/export_procedures.txt");
  std::map<std::string, std::vector<std::string>> procedures;
  // Points into the map, which is valid across later insertions because std::map does not move its
  // elements.
  std::vector<std::string>* current = nullptr;
  // Held back until the procedure ends, so that inputs come first even where the file mixes in and
  // out lines.
  std::vector<std::string> outputs;
  const auto finish = [&] {
    if (current) current->insert(current->end(), outputs.begin(), outputs.end());
    outputs.clear();
  };
  for (std::string line; std::getline(file, line);) {
    std::istringstream words(line);
    std::string first, second, third;
    words >> first >> second >> third;
    if (first.empty() || first[0] == '#') continue;
    if (first == "procedure") {
      // Completes the previous procedure before current moves on. The last one has no following
      // procedure line, hence the call after the loop.
      finish();
      current = &procedures[second];
      current->push_back("selectable");
    } else if (current) {
      (third == "in" ? *current : outputs).push_back(third + " " + first + " " + second);
    }
  }
  finish();
  return procedures;
}

// Both catalogues: the typed procedures and those reports select from.
std::vector<TProcedureShape> EveryProcedure() {
  std::vector<TProcedureShape> shapes(ProcedureCatalogue().begin(), ProcedureCatalogue().end());
  shapes.insert(shapes.end(), ReportProcedureCatalogue().begin(), ReportProcedureCatalogue().end());
  return shapes;
}

// Each way the database and the catalogue differ, one line per procedure.
std::vector<std::string> Differences(db::Database& database, std::span<const TProcedureShape> catalogue) {
  // Each match is erased, so a name may stand only once across the export list and the catalogue;
  // a second mention would no longer be found and would read as not in the database.
  std::map<std::string, std::vector<std::string>> inDatabase = DatabaseLines(database);
  std::vector<std::string> differences;
  for (const auto& [name, lines] : ExportProcedureLines()) {
    auto found = inDatabase.find(name);
    if (found == inDatabase.end()) {
      differences.push_back(name + " is not in the database");
      continue;
    }
    if (found->second != lines) differences.push_back(name + " differs");
    inDatabase.erase(found);
  }
  for (const TProcedureShape& shape : catalogue) {
    auto found = inDatabase.find(shape.Name);
    if (found == inDatabase.end()) {
      differences.push_back(std::string(shape.Name) + " is not in the database");
      continue;
    }
    if (found->second != CatalogueLines(shape)) differences.push_back(std::string(shape.Name) + " differs");
    inDatabase.erase(found);
  }
  // What is left was claimed by no catalogue. Searching backwards from position 0 makes rfind a
  // test of the name's beginning only.
  for (const auto& [name, lines] : inDatabase)
    if (name.rfind(kSecurityProcedurePrefix, 0) != 0 && !kHandCalledProcedures.contains(name))
      differences.push_back(name + " is not in the catalogue");
  return differences;
}

// The six counts add up to the total (74 + 9 + 10 + 25 + 14 + 5 = 137), so no procedure has a form
// outside these. A procedure added to the catalogue changes the total and one count.
TEST(ProcedureCatalogueTest, HoldsTheProceduresOfEachCallForm) {
  std::map<TProcedureForm, int> counts;
  for (const TProcedureShape& shape : ProcedureCatalogue()) ++counts[shape.Form];
  EXPECT_EQ(ProcedureCatalogue().size(), 137u);
  EXPECT_EQ(counts[TProcedureForm::Execute], 74);
  EXPECT_EQ(counts[TProcedureForm::Output], 9);
  EXPECT_EQ(counts[TProcedureForm::Object], 10);
  EXPECT_EQ(counts[TProcedureForm::RowSet], 25);
  EXPECT_EQ(counts[TProcedureForm::Row], 14);
  EXPECT_EQ(counts[TProcedureForm::Value], 5);
}

class ProcedureConformanceTest : public ProcedureDatabaseTest {};

TEST_F(ProcedureConformanceTest, TheDatabaseDeclaresEveryProcedureAsCatalogued) {
  EXPECT_EQ(Differences(Db(), EveryProcedure()), std::vector<std::string>{});
}

// Shows that the comparison can fail: one character of width is enough to be reported, and nothing
// else is.
TEST_F(ProcedureConformanceTest, AChangedEntryIsReported) {
  std::vector<TProcedureShape> changed = EveryProcedure();
  TProcedureShape* identity = nullptr;
  for (TProcedureShape& shape : changed)
    if (std::string(shape.Name) == "JX_TAXPAY_IDENTITY_EXEC") identity = &shape;
  ASSERT_NE(identity, nullptr);
  std::vector<TProcedureParam> inputs(identity->Inputs.begin(), identity->Inputs.end());
  inputs[1].Width = 24;  // PARCELNBR_IN text(25)
  identity->Inputs = inputs;
  EXPECT_EQ(Differences(Db(), changed), std::vector<std::string>{"JX_TAXPAY_IDENTITY_EXEC differs"});

  // Relies on the changed entry being the first of the catalogue. With it gone the width
  // difference disappears too, and its procedure is the one left over in the database.
  changed.erase(changed.begin());
  EXPECT_EQ(Differences(Db(), changed), std::vector<std::string>{"JX_TAXPAY_IDENTITY_EXEC is not in the catalogue"});
}

}  // namespace
