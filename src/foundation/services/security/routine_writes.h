#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

// A stored routine of the database: a procedure or function of its own, or a
// package, whose body holds its procedures and functions.
struct TStoredRoutine {
  std::string Name;
  char Kind = 'P';     // 'P' procedure, 'F' function, 'K' package
  std::string Source;  // the body; for a package its package body
};

// What a routine may change without changing data.
struct TWriteAllowances {
  // Tables any user may fill: the session's temporary tables and the work
  // lists of looking up and printing.
  std::set<std::string> FreeTables;
  // Tables any user may add rows to, not change: the event log.
  std::set<std::string> InsertOnlyTables;
  // Tables only their routines write (the receipt series): writing one
  // changes data even with privileges of the routine's own.
  std::set<std::string> KeptTables;
  // The tables and generators each routine (procedure, function or package
  // by name) may change with privileges of its own, so that it acts alike for
  // every caller.
  std::map<std::string, std::set<std::string>> OwnPrivileges;
};

struct TRoutineWrites {
  // The routines that change data, by name (a package by its name, one of
  // its routines as "PACKAGE.ROUTINE" too): each writes a table that is not
  // free, changes the event log, moves a generator or runs a statement built
  // at run time that is not a query with privileges beyond the caller's
  // (WITH CALLER PRIVILEGES, ON EXTERNAL), itself or through a routine it
  // calls, other than through privileges of its own.
  std::set<std::string> Writing;
  // For each routine or package that changes nothing, the packages that do
  // one of whose other routines it calls: it needs them of its own, since a
  // user who may not change data may not run them.
  std::map<std::string, std::set<std::string>> PackagesNeeded;
};

// Reads the routines' texts. Names are compared in upper case; quoted names
// as written.
TRoutineWrites ClassifyRoutines(const std::vector<TStoredRoutine>& routines, const TWriteAllowances& allowances);
