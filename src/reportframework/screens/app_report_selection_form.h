#pragma once

#include <string>

#include "reportframework/screens/report_selection_form.h"

// The selection tree over the template folders: the standard templates below
// the report files path's "standard/", the custom ones in the custom report
// path; clones, renames and deletions work on the files.
class TQorAppReportControlForm : public TQORReportSelectionForm {
 public:
  explicit TQorAppReportControlForm(QWidget* parent = nullptr);

  std::string StandardReportsDirectory() const;
  std::string CustomReportsDirectory() const;

 protected:
  void InternalLoadReportTreeView(TReportSelectionLists& lists) override;
  void InternalEditCustomReport() override {}
  bool InternalDeleteCustomReport() override;
  bool InternalCopyReportFile(bool standard, std::string& newFileName) override;
  bool InternalRenameCustomReport(const std::string& fileName, const std::string& caption) override;
};

// QV's selection dialog: reports are edited through the dispatch, their
// messages follow clones and deletions, and the report-editing right guards
// every change. "&New" and "&Help" are hidden.
class TQVReportSelectionForm : public TQorAppReportControlForm {
 public:
  explicit TQVReportSelectionForm(QWidget* parent = nullptr);

 protected:
  void InternalEditCustomReport() override;
  bool InternalDeleteCustomReport() override;
  bool InternalCopyReportFile(bool standard, std::string& newFileName) override;
  bool CanEditReports() const override;
};

// Shows the selection dialog opened on DefaultFolder (a report folder such
// as "parcels\pclstats"); on OK answers true with the chosen template.
bool GetReportSelection(const std::string& defaultFolder, bool expandDefault, std::string& fileName);
