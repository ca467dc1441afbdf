#pragma once

#include <string>

// A staged county tax roll for period W24 of unit 010: levies L01..Lnn of
// the period, one import batch, and per parcel (12-000-000001 on, class 201,
// or 100 for every even parcel) a summary row, an owner name, two legal
// lines and `levyLines` levy lines of 10.00 each, a tenth of it paid.
std::string TaxRollLevySetupSql(int levyLines);
std::string TaxRollStagingSql(int batchId, int parcels, int levyLines);
// The rows the load of a staged batch writes (parcels, their values and
// legal text, owner contacts and their links, bills and levy lines), with the
// columns the load fills, inserted inside the engine by one EXECUTE BLOCK:
// the yardstick of the load's benchmarks.
std::string TaxRollEngineInsertSql(int batchId);
