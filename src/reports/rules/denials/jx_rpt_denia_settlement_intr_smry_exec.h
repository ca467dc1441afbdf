#pragma once

#include <string>

#include "reports/rules/denials/jx_rpt_denials_exec.h"

class TQORRtmTables;

// The denial settlement interest summary: the denial bills report with a
// page and line number on every bill (eleven a page), each bill's interest
// due at the first payoff date split among the local unit, the county and
// the state, and the recalculated denial items with interest as detail
// lines with page and grand totals.
class TVNSJXRptDeniaSettlementIntrSmryExec : public TVNSJXRptDenialsExec {
 public:
  explicit TVNSJXRptDeniaSettlementIntrSmryExec(const std::string& fileName);
  ~TVNSJXRptDeniaSettlementIntrSmryExec() override;

  bool ShowFilterForm(TStringList& criteria) override;
  void OverrideColumnSelectList() override;
  void ExecuteProcedure() override;

  // The split of one amount by the denier: exact money, bound values.
  static void CalculateIntDist(const std::string& deniedBy, Currency amount, Currency& county, Currency& local,
                               Currency& state);
  void CalculateLinePageNbrs();
  // The columns, indexes and links of the three tables.
  void CreateMemoryTables();
  void EraseMemoryTables();

  std::unique_ptr<TQORRtmTables> Tables;
  TQORRtmTable& GrandTotals2;
  TQORRtmTable& PageTotals;
  TQORRtmTable& DenialDetail;
};
