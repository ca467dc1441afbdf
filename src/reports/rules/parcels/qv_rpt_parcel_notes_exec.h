#pragma once

#include <string>

#include "reports/rules/parcels/qv_rpt_parcel.h"

// The notes of the chosen parcels, chosen by the notes page: categories,
// creator, words (any or all), alert, secured and source applications.
class TVNSQVRptParcelNotesExec : public TVNSQVRptParcel {
 public:
  explicit TVNSQVRptParcelNotesExec(const std::string& fileName);

  TReportKinds ReportKinds() const override { return {TReportKind::ParcelReport, TReportKind::ParcelNotes}; }
  using TVNSQVRptParcel::AssignUnitProperties;
  void AssignUnitProperties(const TStringList& criteria) override;
  void SetParameters() override;

  std::string GetNoteCategories() const;
  std::string GetNoteContents() const;
  std::string GetAlert() const;
  std::string GetSecured() const;
  TPropertyTexts PublishedProperties() const override;

  std::string NoteCategories;
  std::string CreatedBy;
  std::string MatchAny = "N";
  std::string MatchAll = "Y";
  std::string NoteWords;
  std::string Alert;
  std::string Secured;
  std::string SourceApps;
};
