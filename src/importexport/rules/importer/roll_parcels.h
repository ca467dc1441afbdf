#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// The parcels whose summary lines one parse of a roll has staged, so that a
// line is refused before it is staged when it would be lost: a second
// summary of a parcel, and a levy or legal line of a parcel that no summary
// names (the load reads a roll parcel by parcel from its summaries).
class TRollParcels {
 public:
  // Forgets every parcel; `checkDetails` says whether detail lines are
  // checked against the summaries (only when the parse reads a summary file).
  void Start(bool checkDetails);
  // A summary line was refused: its parcel is unknown, so detail lines are
  // no longer checked (the parse is refused already).
  void SummaryLineRefused() { FCheckDetails = false; }

  // Raise std::runtime_error in the clerk's words, naming the parcel.
  void AddSummary(const std::string& parcel, const std::string& file, int64_t line);
  void CheckDetail(const std::string& parcel) const;
  // The file the parcel's summary line came from; empty when none did.
  std::string SummaryFile(const std::string& parcel) const;

 private:
  struct TSummaryLine {
    std::string File;
    int64_t Line = 0;
  };
  std::unordered_map<std::string, TSummaryLine> FSummaries;
  std::vector<std::string> FSummaryFiles;  // the files the summaries came from
  bool FCheckDetails = false;
};
