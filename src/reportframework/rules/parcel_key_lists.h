#pragma once

#include <cstdint>
#include <functional>
#include <string>

class IKeyListGrid;
class TStringList;

// The two parcel key lists of a report run as the parcel-list dialogs use
// them: the pick list (list 2) shown in and saved from a grid, and the file
// list (list 1) read from a text file with a parcel number at a fixed place
// on every line.
class IParcelKeyLists {
 public:
  // Lines read so far, lines in the file.
  using TProgress = std::function<void(int64_t linesRead, int64_t linesInFile)>;

  virtual ~IParcelKeyLists() = default;

  // One grid record per parcel of the pick list, with its owner's sort name.
  virtual void LoadToGrid(IKeyListGrid& grid) = 0;
  // The pick list becomes the grid's parcel numbers that name parcels.
  virtual void SaveFromGrid(const IKeyListGrid& grid) = 0;
  // Of the file's first 20 lines, those whose part (1-based start, length)
  // names a parcel; read back with PartialLines.
  virtual void LoadPartialLineList(int start, int length, const std::string& fileName) = 0;
  virtual const TStringList& PartialLines() const = 0;
  // The file list becomes the parcels named by the parts of the file's lines.
  virtual void LoadFromFile(int start, int length, const std::string& fileName) = 0;
  // The keys the last load added.
  virtual int64_t KeysAddedCount() const = 0;
  // Called after every line the file load reads; an empty handler stops it.
  virtual void SetLoadProgress(TProgress progress) = 0;
};
