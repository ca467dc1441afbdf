#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

// A trigger the schema's scripts make.
struct TSchemaTrigger {
  // The body the scripts leave it, as the engine keeps it (from AS to the
  // end), white space folded as FoldedWhiteSpace does. An earlier body is
  // not the schema's: putting one back must not pass.
  std::string Body;
  // The last statement that made it, as CREATE OR ALTER TRIGGER.
  std::string Statement;
  // Its table; empty for a trigger of the database.
  std::string Table;
  // What it fires on (the engine's trigger type) and its position.
  int64_t Type = 0;
  int Position = 0;
};

// The triggers of the schema's scripts by name, in upper case: any other
// trigger of a tax database was planted.
const std::map<std::string, TSchemaTrigger>& SchemaTriggers();

// A view, procedure, function, package header or package body the schema's
// scripts make (and do not drop).
struct TSchemaObject {
  // 'V' a view, 'P' a procedure, 'F' a function, 'K' a package's header,
  // 'B' a package's body.
  char Kind = 0;
  std::string Name;
  // The text the scripts leave it, as the engine keeps it (after AS), white
  // space folded as FoldedWhiteSpace does.
  std::string Text;
  // A view's columns, in order; a procedure's parameters, in order, each
  // "0 NAME" (input) or "1 NAME" (output); a function's arguments "NAME";
  // a parameter's default follows as the engine keeps it, folded.
  std::vector<std::string> Fields;
  // The last statement that made it, as CREATE OR ALTER (a package's body:
  // RECREATE PACKAGE BODY).
  std::string Statement;
};

// The views and routines of the schema's scripts, in the order of the
// statements that made them last.
const std::vector<TSchemaObject>& SchemaObjects();

// The privileges the schema's scripts leave their own procedures ('P'),
// functions ('F'), packages ('K'), triggers ('T') and views ('V') holding, by
// kind and name: a GRANT statement (without its grantor) for each object one
// holds privileges on. The engine drops them with their holder.
const std::map<std::pair<char, std::string>, std::vector<std::string>>& SchemaObjectGrants();

// Text with its white space folded, trimmed: each run of blanks to one line
// break when it holds one, else to one blank.
std::string FoldedWhiteSpace(const std::string& text);
