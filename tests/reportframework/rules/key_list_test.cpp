/*
 * Exercises stored key lists, the rows of SY_TEMP_DATA that reports join to pick receipts or
 * parcels. One object manages two lists, each under its own ID, and fills them from ID texts,
 * parcel lists, grids and files. The tests compare the stored rows with the object's counters,
 * since a key can be counted without being stored again. They also check that the lists vanish
 * with the object and how the SQL conditions that use them are written.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "data/storage/storage.h"
#include "reportframework/rules/key_list_grid.h"
#include "reportframework/rules/key_list_sql.h"
#include "reportframework/rules/temp_data_business_rules.h"
#include "support/reportframework/rules/report_db_fixture.h"

namespace {

// A pick-list grid of two columns held in memory.
class MemoryGrid : public IKeyListGrid {
 public:
  int RecordCount() const override { return static_cast<int>(records.size()); }
  // Setting the count throws away earlier values and leaves blank records. Value and SetValue
  // throw on an index outside the grid.
  void SetRecordCount(int count) override { records.assign(static_cast<size_t>(count), {"", ""}); }
  std::string Value(int record, int column) const override { return records.at(record).at(column); }
  void SetValue(int record, int column, const std::string& value) override { records.at(record).at(column) = value; }
  std::vector<std::vector<std::string>> records;
};

class KeyListTest : public ReportDbTest {
 protected:
  // The keys come back sorted as text, so 12 stands before 7 in the expected lists.
  std::vector<std::string> Keys(int32_t id) {
    return SortedColumn("select KEYVALUE from SY_TEMP_DATA where TEMPDATAID = " + std::to_string(id));
  }
  int RowsOf(int32_t id) { return Count("select count(*) from SY_TEMP_DATA where TEMPDATAID = " + std::to_string(id)); }
  std::string WriteFile(const std::string& name, const std::string& text) {
    const std::string path = Folder().File(name);
    // Binary mode keeps the line ends exactly as the test wrote them.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
};

TEST_F(KeyListTest, AnIdListKeepsTheNonZeroNumbersOnce) {
  TTblSyTempDataBusinessRules lists;
  // A text of numbers goes to list 1. List 2 is not touched and keeps -1, the ID of a list that
  // was never made.
  lists.SaveFromList("12,0,abc,12,7");
  ASSERT_GT(lists.TempDataID1, 0);
  EXPECT_EQ(lists.TempDataID2, -1);
  EXPECT_EQ(Keys(lists.TempDataID1), (std::vector<std::string>{"12", "7"}));
  // A second save replaces the list and keeps its ID.
  const int32_t id = lists.TempDataID1;
  lists.SaveFromList("5");
  EXPECT_EQ(lists.TempDataID1, id);
  EXPECT_EQ(Keys(id), std::vector<std::string>{"5"});
  EXPECT_EQ(lists.ParcelNbrsAre(1), "5");
  EXPECT_EQ(lists.ParcelNbrsAre(2), "") << "an empty list";
}

TEST_F(KeyListTest, ParcelKeysAreCheckedCountedAndStoredOnce) {
  // List 2 takes only parcels that exist, so one must be there first.
  AddParcel("P-1");
  TTblSyTempDataBusinessRules lists;
  lists.Add("P-1", 2);
  lists.Add("P-1", 2);
  lists.Add("NO-SUCH", 2);
  // Positions count from 1: starting at 3 skips xx, and the 18 characters asked for are cut to the
  // three that remain, P-1. This is the third key counted.
  lists.Add("xxP-1", 3, 18, 2);  // the line ends before start + length
  EXPECT_EQ(lists.KeysAdded, 3) << "both offers of P-1 count, the unknown parcel does not";
  // Added keys are only queued until this call, so the stored rows cannot be checked earlier.
  Store().ApplyUpdates();
  EXPECT_EQ(Keys(lists.TempDataID2), std::vector<std::string>{"P-1"});
  // Once written, the database holds the key; adding it again queues nothing.
  lists.Add("P-1", 2);
  Store().ApplyUpdates();
  EXPECT_EQ(RowsOf(lists.TempDataID2), 1);
  EXPECT_EQ(lists.TempDataID1, -1);
}

TEST_F(KeyListTest, AGridRowWhoseParcelWentComesBackEmptyAndIsDroppedOnSaving) {
  AddParcel("P-1", "ADAMS");
  AddParcel("P-2", "BAKER");
  AddParcel("P-3", "CLARK");
  TTblSyTempDataBusinessRules lists;
  // A list of parcel numbers goes to list 2. P-9 is unknown and is left out, so three rows are
  // stored.
  lists.SaveFromList(TStringList{"P-1", "P-2", "P-3", "P-9"});
  EXPECT_EQ(RowsOf(lists.TempDataID2), 3);
  // Deleting the parcel leaves its key in the list. That key later fills a grid record with
  // blanks.
  DeleteParcel("P-2");
  MemoryGrid grid;
  lists.LoadToGrid(grid);
  ASSERT_EQ(grid.RecordCount(), 3);
  std::vector<std::vector<std::string>> records = grid.records;
  // Sorted so that the comparison does not depend on the order of loading. The blank record comes
  // first.
  std::sort(records.begin(), records.end());
  EXPECT_EQ(records, (std::vector<std::vector<std::string>>{{"", ""}, {"P-1", "ADAMS"}, {"P-3", "CLARK"}}));
  EXPECT_EQ(lists.KeysAdded, 0);
  // The blank record is skipped on saving, which takes P-2 out of the stored list for good.
  lists.SaveFromGrid(grid);
  EXPECT_EQ(Keys(lists.TempDataID2), (std::vector<std::string>{"P-1", "P-3"}));
  TStringList back;
  lists.LoadToList(back);
  EXPECT_EQ(back.Count(), 2);
}

TEST_F(KeyListTest, AFileLoadReportsEveryLineAndKeepsTheParcelsItNames) {
  AddParcel("47-0000001");
  AddParcel("47-0000002");
  std::string text;
  for (int line = 1; line <= 120; ++line) {
    const char* key = line % 40 == 5 ? "47-0000001" : line == 7 ? "47-0000002" : "nothing";
    text += "##" + std::string(key) + "|tail\r\n";
  }
  const std::string file = WriteFile("parcels.txt", text);
  TTblSyTempDataBusinessRules lists;
  std::vector<std::pair<int64_t, int64_t>> progress;
  lists.OnLoadProgress = [&](void*, int64_t read, int64_t total) { progress.emplace_back(read, total); };
  // Start 3 skips the two # signs, and length 10 ends just before the bar. The keys go to list 1
  // although they are parcels.
  lists.LoadFromFile(3, 10, file);
  // Progress is reported for each line, matching or not, and the total is known from the first
  // report on, as the fifth one shows.
  ASSERT_EQ(progress.size(), 120u);
  EXPECT_EQ(progress[4], std::make_pair(int64_t{5}, int64_t{120}));
  EXPECT_EQ(lists.LinesRead, 120);
  EXPECT_EQ(lists.LinesInFile, 120);
  EXPECT_EQ(lists.KeysAdded, 4);
  EXPECT_EQ(Keys(lists.TempDataID1), (std::vector<std::string>{"47-0000001", "47-0000002"}));

  // A missing file leaves list 1 erased and empty.
  lists.LoadFromFile(3, 10, Folder().File("missing.txt"));
  EXPECT_EQ(RowsOf(lists.TempDataID1), 0);
  EXPECT_EQ(lists.LinesInFile, 0);
  EXPECT_EQ(TTblSyTempDataBusinessRules::NbrofLinesInFile(""), 0);
}

TEST_F(KeyListTest, SampleLinesComeFromTheFirstTwentyLinesOnly) {
  AddParcel("P-1");
  std::string text;
  for (int line = 1; line <= 25; ++line)
    text += (line == 3 || line == 21 ? "P-1 line " : "P-0 line ") + std::to_string(line) + "\n";
  TTblSyTempDataBusinessRules lists;
  lists.LoadPartialLineList(1, 3, WriteFile("sample.txt", text));
  ASSERT_EQ(lists.SampleLines.Count(), 1);
  EXPECT_EQ(lists.SampleLines[0], "P-1 line 3");
}

TEST_F(KeyListTest, DestroyingTheObjectErasesBothListsAndNoOthers) {
  AddParcel("P-1");
  TTblSyTempDataBusinessRules other;
  other.SaveFromList("99");
  // The IDs are copied out because the object is gone when the rows are counted again.
  int32_t ids[2];
  {
    TTblSyTempDataBusinessRules lists;
    lists.SaveFromList("1,2");
    lists.SaveFromList(TStringList{"P-1"});
    ids[0] = lists.TempDataID1;
    ids[1] = lists.TempDataID2;
    // Two IDs in list 1 and one parcel in list 2.
    EXPECT_EQ(RowsOf(ids[0]) + RowsOf(ids[1]), 3);
  }
  EXPECT_EQ(RowsOf(ids[0]) + RowsOf(ids[1]), 0);
  { TTblSyTempDataBusinessRules never; }  // erases -1 twice: nothing
  // The other object is still alive, so its list must survive.
  EXPECT_EQ(RowsOf(other.TempDataID1), 1);
}

TEST(KeyListSql, ReadersJoinTheListByItsId) {
  EXPECT_EQ(KeyListCondition("ParcelNbr", 42),
            "ParcelNbr in ( select KeyValue from sy_temp_data where TempDataID = 42)");
  // An ID of -1 is written like any other number, with no special case for a list that was never
  // made.
  EXPECT_EQ(KeyListRowsFilter(-1), "TempDataID = -1");
}

}  // namespace
