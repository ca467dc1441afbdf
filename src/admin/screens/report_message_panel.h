#pragma once

#include <memory>

#include "admin/rules/report_panel_place.h"
#include "framework/screens/category_detail_form.h"

class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;
class TVNSSysPrefReportMessageExec;

// "Report Messages" (right QV_Setup): the texts the program's templates print,
// one per report and message type, kept while moving between nodes and
// stored together on Apply.
class TVNSSysPrefReportMessagePanelForm : public TQorCategoryDetailPanelForm, public IReportPanelPlace {
 public:
  TVNSSysPrefReportMessagePanelForm();
  ~TVNSSysPrefReportMessagePanelForm() override;

  static bool Permits();
  void ApplyUpdates() override;
  bool SetFocustoFirstControl() override;
  TReportPanelPlace SavePlace() const override;
  void RestorePlace(const TReportPanelPlace& place) override;

  TVNSSysPrefReportMessageExec& Exec() { return *FExec; }

  QTreeWidget* tvAvailableReports;
  QPlainTextEdit* memMessage;

 private:
  void NodeChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);

  std::unique_ptr<TVNSSysPrefReportMessageExec> FExec;
};
