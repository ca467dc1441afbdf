#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ground/values/string_list.h"
#include "ground/values/tdatetime.h"
#include "reports/rules/parcels/qv_rpt_parcel.h"

// The top-rank filter dialog's entry point, installed by the windows' layer:
// (criteria, show Print All Zero Lines, hide Print Directly to Printer);
// OK replaces the criteria with the dialog's lines and answers true.
std::function<bool(TStringList&, bool, bool)>& TopRankDialog();

// The year the dialog chooses: the year of `today`, less one in January and
// February, when it is among `years`; else the first of them ("" for none).
std::string TopRankDefaultYear(TDateTime today, const std::vector<std::string>& years);
// The rank-by code of a Rank By caption (any case); `current` for others.
std::string RankByCode(const std::string& caption, const std::string& current);

// The largest owners of a tax year, ranked by JX_RPT_TOPRANK_EXEC over the
// parcels the parcel criteria choose.
class TVNSQVRptTopRankExec : public TVNSQVRptParcel {
 public:
  explicit TVNSQVRptTopRankExec(const std::string& fileName);

  TReportKinds ReportKinds() const override { return {TReportKind::TopRank}; }
  bool ShowFilterForm(TStringList& criteria, bool showZeroLines) override;
  // The dialog's lines taken as the run's values.
  void TakeCriteria(const TStringList& criteria);

  void SetNumbertoCount(int value) { NumbertoCount = value; }
  void SetRankBy_In(const std::string& value) { RankBy_In = value; }
  void SetTrace(const std::string& value) { Trace = value; }

  void SetParameters() override;
  void OverrideColumnSelectList() override;
  void AddRangesData() override;
  void ExecuteProcedure() override;
  TPropertyTexts PublishedProperties() const override;

  int NumbertoCount = 0;
  std::string RankBy_In = "T";
  std::string RankByCaption;
  std::string Trace = "N";
  std::string PrintZeroLines = "N";
  std::string TaxYearText;
  std::string MborFlag = "Y";
};
