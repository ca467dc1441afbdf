#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ground/values/string_list.h"
#include "reportframework/rules/parcel_key_lists.h"
#include "taxrules/rules/base/qv_business_rules.h"

class IKeyListGrid;
class TStorage;

// The two key lists of one owner in SY_TEMP_DATA: list 1 (a file or ID
// list) and list 2 (a pick list), each under an ID drawn for the session
// (NewWorkListID) on first use and kept for the object's life. Readers get
// the ID and join the table (key_list_sql.h). Destroying the object erases
// both lists. A list number of 2 selects list 2, any other list 1.
class TTblSyTempDataBusinessRules : public TQVBusinessRules, public IParcelKeyLists {
 public:
  // Sender, lines read so far, lines in the file.
  using TLoadProgressEvent = std::function<void(void* sender, int64_t linesRead, int64_t linesInFile)>;

  // Made empty: both IDs -1, no rows.
  TTblSyTempDataBusinessRules();
  ~TTblSyTempDataBusinessRules() override;

  // Adds a parcel number that names an existing parcel (cut to 25
  // characters); queued until the storage's updates are applied.
  void Add(const std::string& key, int listNbr);
  // The part of the line from 1-based position start, length characters long
  // (shorter at the line's end).
  void Add(const std::string& line, int start, int length, int listNbr);
  // Adds the decimal text of an ID to list 1, with no parcel check.
  void Add(int32_t id);

  // List 1 becomes the non-zero integers of a comma-separated text.
  void SaveFromList(const std::string& ids);
  // List 2 becomes the parcel numbers of the list that name existing parcels.
  void SaveFromList(const TStringList& parcelNbrs);
  // List 2 becomes the column-0 values of the grid's records.
  void SaveFromGrid(const IKeyListGrid& grid) override;
  // List 1 becomes the parcel numbers cut from the lines of a text file
  // (start 0 means 1, length 0 means 18); OnLoadProgress after every line.
  void LoadFromFile(int start, int length, const std::string& fileName) override;

  // The keys of list 2.
  void LoadToList(TStringList& list);
  // One grid record per key of list 2: the parcel number and owner's sort
  // name, or an empty record when the parcel has gone. Resets KeysAdded.
  void LoadToGrid(IKeyListGrid& grid) override;
  // SampleLines becomes those of the first 20 lines of the file whose part
  // (start, length) names an existing parcel.
  void LoadPartialLineList(int start, int length, const std::string& fileName) override;
  const TStringList& PartialLines() const override { return SampleLines; }
  int64_t KeysAddedCount() const override { return KeysAdded; }
  void SetLoadProgress(TProgress progress) override;

  // Deletes the rows of the list; its ID stays.
  void EraseData(int listNbr);
  // The keys of the list joined by ","; empty for an empty list.
  std::string ParcelNbrsAre(int listNbr);
  // The file's line count; 0 for an empty name or a missing file.
  static int64_t NbrofLinesInFile(const std::string& fileName);

  int32_t TempDataID1 = -1;
  int32_t TempDataID2 = -1;
  TStringList SampleLines;
  TLoadProgressEvent OnLoadProgress;
  int64_t LinesRead = 0;
  int64_t KeysAdded = 0;
  int64_t LinesInFile = 0;

 private:
  enum class TKeyCheck { Parcel, None };
  using TKeySink = std::function<void(const std::string& key)>;
  using TKeySource = std::function<void(const TKeySink& add)>;

  int32_t& ListID(int listNbr);
  // The ID of the list, drawn when it is still -1.
  int32_t DrawnListID(int listNbr);
  // Counts and queues a key that passes the check, unless the list holds it;
  // the database is asked only when askDatabase is set (a list just erased
  // holds nothing there).
  void OfferKey(const std::string& key, int listNbr, TKeyCheck check, bool askDatabase);
  // Adds the keys of the source to the list (just erased) in one unit of work.
  void FillList(int listNbr, TKeyCheck check, const TKeySource& source);
  // The keys of the list, copied out of the rows read.
  std::vector<std::string> ListKeys(int listNbr);
  TStorage& Store() const;
};
