#pragma once

#include <string>

namespace db {
class Database;
}

// The bill of the worked examples: period W24, real property, taxable 83,217,
// homestead 40 %, five levy lines (FEE 900 13.53, CNTY 101 375.50, DRAIN 104
// 45.00, SCHOP 102 898.76, TWP 103 79.16, total 1,411.95), penalty 3 % from
// 2025-02-15, interest 1 % a month from 2025-03-01, return 2025-03-01, and
// the next receipt sequence 1041.
//
// The SQL that makes the period, class, control row and levies once.
std::string WorkedExampleSetupSql();
// The SQL that makes `count` such bills from ID `first` on, each with its
// five lines, of the parcels "12-345-<ID>".
std::string WorkedExampleBillsSql(int first, int count);
// The SQL that makes the parcel "12-345-<bill>" of such a bill (unit 010,
// class 201, owner OWNER), with no statement end.
std::string WorkedExampleParcelSql(int bill);
// The worked example's control row (unit 010, W24) copied for unit 020.
std::string SecondUnitControlRowSql();
// Runs both (bills 1 to `bills`) in the database's default transaction and commits.
void AddWorkedExample(db::Database& database, int bills = 1);
