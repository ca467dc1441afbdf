/*
 * Keeps two lists of keys as rows of a work table, each list under its own ID. Replacing a list
 * takes one path: EraseData removes the old rows, then FillList pulls keys from a source callback
 * and OfferKey queues a row for each new one, applied as one unit of work. The erase must come
 * first, because FillList does not ask the database for duplicates. Single Add calls do ask, and
 * leave applying to the caller. Reads go through ListKeys.
 */
#include "reportframework/rules/temp_data_business_rules.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>

#include "foundation/services/files/file_system.h"
#include "foundation/services/files/file_errors.h"
#include "foundation/services/logging/trace.h"
#include "ground/values/qor_strings_lists.h"
#include "ground/values/qor_strings_pieces.h"
#include "data/models/rows/parcels.h"
#include "data/models/rows/sy_temp_data.h"
#include "reportframework/rules/key_list_grid.h"
#include "reportframework/rules/key_list_sql.h"
#include "data/storage/model_frame.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "data/storage/work_guards.h"
#include "taxrules/rules/lookups/tax_utilities.h"

namespace {

constexpr int KeyWidth = 25;
constexpr int SampleLineCount = 20;

// The decimal value of a piece of an ID list; 0 when it is not a whole number.
int32_t IdOfPiece(const std::string& piece) {
  try {
    size_t used = 0;
    const long long value = std::stoll(piece, &used);
    // The conversion stops at the first character that is no digit, so "12x" uses 2 of 3
    // characters and is refused. Empty text or a number too long for the type throws and ends as 0
    // too.
    if (used != piece.size() || value < INT32_MIN || value > INT32_MAX) return 0;
    return static_cast<int32_t>(value);
  } catch (const std::exception&) {
    return 0;
  }
}

// The part of a line from 1-based position start, length characters long.
std::string CutKey(const std::string& line, int start, int length) {
  // Start 3 and length 4 on "ABCDEFGH" give offset 2 and "CDEF". A start of 0 or less reads from
  // the first character, a start past the end gives an empty text, and a negative length counts as
  // 0.
  const size_t from = static_cast<size_t>(start > 0 ? start - 1 : 0);
  return from < line.size() ? line.substr(from, static_cast<size_t>(std::max(length, 0))) : std::string();
}

}  // namespace

TTblSyTempDataBusinessRules::TTblSyTempDataBusinessRules() : TQVBusinessRules(nullptr) {}

TTblSyTempDataBusinessRules::~TTblSyTempDataBusinessRules() {
  for (int listNbr : {1, 2}) {
    // Each list has its own try, so a failure on list 1 still lets list 2 be erased, and no such
    // exception leaves the destructor, which would end the program.
    try {
      // A list never drawn has no rows; erasing it would end the shared transaction for nothing.
      if (ListID(listNbr) != -1 && Storage() != nullptr && Storage()->GetActive()) EraseData(listNbr);
    } catch (const std::exception& error) {
      Trace(std::string("Key list ") + std::to_string(ListID(listNbr)) + " not erased: " + error.what());
    }
  }
}

TStorage& TTblSyTempDataBusinessRules::Store() const { return *Storage(); }

// Returns a reference so that DrawnListID can store a new ID straight into the member.
int32_t& TTblSyTempDataBusinessRules::ListID(int listNbr) { return listNbr == 2 ? TempDataID2 : TempDataID1; }

int32_t TTblSyTempDataBusinessRules::DrawnListID(int listNbr) {
  int32_t& id = ListID(listNbr);
  if (id == -1) id = Store().NewWorkListID('T');
  return id;
}

// The count goes up before the duplicate tests, so offering one valid parcel number twice adds 2
// to KeysAdded but leaves one row. The parcel check sees the whole key, the row just its first 25
// characters, so keys alike in those characters share a row.
void TTblSyTempDataBusinessRules::OfferKey(const std::string& key, int listNbr, TKeyCheck check, bool askDatabase) {
  if (check == TKeyCheck::Parcel && !IsValidParcelNbr(key)) return;
  ++KeysAdded;
  const int32_t id = DrawnListID(listNbr);
  const std::string cut = Left(key, KeyWidth);
  TStorage& store = Store();
  // Rows queued but not yet applied are looked up here; the database is asked second, and only
  // when the caller wants it.
  if (store.SyTempDataWorking->FindItemPK(id, cut) != nullptr) return;
  if (askDatabase && store.TCustomSyTempData_ByPK(id, cut) != nullptr) return;
  TCustomSyTempData* row = store.SyTempDataWorking->Add();
  row->SetTempdataid(id);
  row->SetKeyValue(cut);
}

void TTblSyTempDataBusinessRules::Add(const std::string& key, int listNbr) {
  OfferKey(key, listNbr, TKeyCheck::Parcel, true);
}

void TTblSyTempDataBusinessRules::Add(const std::string& line, int start, int length, int listNbr) {
  Add(CutKey(line, start, length), listNbr);
}

void TTblSyTempDataBusinessRules::Add(int32_t id) { OfferKey(std::to_string(id), 1, TKeyCheck::None, true); }

void TTblSyTempDataBusinessRules::FillList(int listNbr, TKeyCheck check, const TKeySource& source) {
  // Drawn before the source runs, so a list filled from an empty source still has an ID for
  // readers to join on.
  DrawnListID(listNbr);
  TModelFrame frame(Store());
  TUnitOfWork work(Store());
  if (check == TKeyCheck::Parcel) {
    // The parcels are looked up many at a time, then offered in their order.
    std::vector<std::string> keys;
    source([&](const std::string& key) { keys.push_back(key); });
    // The answers run parallel to the keys. Having been checked here, the keys are offered with no
    // further check, which spares a lookup for each one.
    const std::vector<bool> exists = ExistingParcelNbrs(keys);
    for (std::size_t i = 0; i < keys.size(); ++i)
      if (exists[i]) OfferKey(keys[i], listNbr, TKeyCheck::None, false);
  } else {
    source([&](const std::string& key) { OfferKey(key, listNbr, check, false); });
  }
  // Reached only when the source has run to its end; an exception from it skips the apply.
  work.Apply();
}

void TTblSyTempDataBusinessRules::SaveFromList(const std::string& ids) {
  EraseData(1);
  TStringList pieces;
  Split(ids, ",", pieces);
  FillList(1, TKeyCheck::None, [&](const TKeySink& add) {
    for (int i = 0; i < pieces.Count(); ++i) {
      // Going through a number normalises the text and drops bad pieces: "007,x,0,12" stores "7"
      // and "12".
      const int32_t id = IdOfPiece(pieces[i]);
      if (id != 0) add(std::to_string(id));
    }
  });
}

void TTblSyTempDataBusinessRules::SaveFromList(const TStringList& parcelNbrs) {
  EraseData(2);
  FillList(2, TKeyCheck::Parcel, [&](const TKeySink& add) {
    for (int i = 0; i < parcelNbrs.Count(); ++i) add(parcelNbrs[i]);
  });
}

void TTblSyTempDataBusinessRules::SaveFromGrid(const IKeyListGrid& grid) {
  EraseData(2);
  FillList(2, TKeyCheck::Parcel, [&](const TKeySink& add) {
    for (int record = 0; record < grid.RecordCount(); ++record) add(grid.Value(record, 0));
  });
}

void TTblSyTempDataBusinessRules::LoadFromFile(int start, int length, const std::string& fileName) {
  EraseData(1);
  KeysAdded = 0;
  LinesRead = 0;
  // The file is read through once just to count its lines, so that progress has a total from the
  // first call on.
  LinesInFile = NbrofLinesInFile(fileName);
  std::error_code error;
  // The old list is already erased here, so an empty name or a missing file leaves list 1 empty
  // with all counters at 0.
  if (fileName.empty() || !std::filesystem::is_regular_file(fileName, error)) return;
  if (start == 0) start = 1;
  if (length == 0) length = 18;
  FillList(1, TKeyCheck::Parcel, [&](const TKeySink& add) {
    ForEachFileLine(fileName, [&](const std::string& line) {
      ++LinesRead;
      add(CutKey(line, start, length));
      // FillList collects all the lines' keys before it looks up any parcel, so during these calls
      // KeysAdded is still 0; its final value is known only after the load.
      if (OnLoadProgress) OnLoadProgress(this, LinesRead, LinesInFile);
      return true;
    });
  });
}

std::vector<std::string> TTblSyTempDataBusinessRules::ListKeys(int listNbr) {
  std::vector<std::string> keys;
  TModelFrame frame(Store());
  const TSyTempData* rows = Store().TSyTempData_ByCreateFilter(KeyListRowsFilter(ListID(listNbr)));
  keys.reserve(static_cast<size_t>(rows->Count()));
  for (int i = 0; i < rows->Count(); ++i) keys.push_back(rows->GetItem(i)->GetKeyValue());
  return keys;
}

void TTblSyTempDataBusinessRules::LoadToList(TStringList& list) {
  list.Clear();
  for (const std::string& key : ListKeys(2)) list.Add(key);
}

void TTblSyTempDataBusinessRules::LoadToGrid(IKeyListGrid& grid) {
  const std::vector<std::string> keys = ListKeys(2);
  grid.SetRecordCount(static_cast<int>(keys.size()));
  TModelFrame frame(Store());
  for (size_t record = 0; record < keys.size(); ++record) {
    const TCustomParcel* parcel = Store().TCustomParcel_ByPK(keys[record]);
    // The record is skipped, not removed, so that record numbers keep matching the positions of
    // the keys.
    if (parcel == nullptr) continue;
    grid.SetValue(static_cast<int>(record), 0, keys[record]);
    grid.SetValue(static_cast<int>(record), 1, parcel->GetOwnersortname());
  }
  KeysAdded = 0;
}

void TTblSyTempDataBusinessRules::LoadPartialLineList(int start, int length, const std::string& fileName) {
  SampleLines.Clear();
  int linesRead = 0;
  ForEachFileLine(fileName, [&](const std::string& line) {
    if (IsValidParcelNbr(CutKey(line, start, length))) SampleLines.Add(line);
    // Counts lines read, not lines kept: the 20th line returns false and ends the reading, so the
    // sample may hold fewer than 20 lines.
    return ++linesRead < SampleLineCount;
  });
}

void TTblSyTempDataBusinessRules::EraseData(int listNbr) {
  TModelFrame frame(Store());
  // The deletion is a unit of work of its own, applied before returning, which lets FillList trust
  // that the database holds none of the list's rows.
  TProcedureWork work(Store(), true);
  Store().Erasesytempdata(ListID(listNbr));
  work.Apply();
}

std::string TTblSyTempDataBusinessRules::ParcelNbrsAre(int listNbr) {
  std::string text;
  for (const std::string& key : ListKeys(listNbr)) text += (text.empty() ? "" : ",") + key;
  return text;
}

int64_t TTblSyTempDataBusinessRules::NbrofLinesInFile(const std::string& fileName) {
  // With an error code passed in, the file test reports failure by its result and does not throw.
  std::error_code error;
  if (fileName.empty() || !std::filesystem::is_regular_file(fileName, error)) return 0;
  int64_t lines = 0;
  ForEachFileLine(fileName, [&](const std::string&) {
    ++lines;
    return true;
  });
  return lines;
}

void TTblSyTempDataBusinessRules::SetLoadProgress(TProgress progress) {
  // An empty callback has to clear the event: wrapped in the lambda it would look set, and
  // LoadFromFile would call it and throw.
  if (!progress) {
    OnLoadProgress = nullptr;
    return;
  }
  OnLoadProgress = [progress](void*, int64_t linesRead, int64_t linesInFile) { progress(linesRead, linesInFile); };
}
