#pragma once

#include <functional>

#include "ground/values/string_list.h"
#include "framework/screens/ui_frame.h"
#include "reportframework/rules/notes_criteria.h"

class QLineEdit;
class TQorListBoxFilterTopFrame;
class TTestQorCheckBoxv3;
class TTestQorRadioButtonv3;

// The "Notes" page of the parcel, tax and denial report dialogs: parcels by
// their notes' categories, texts, creating user, source application, alert
// and secured flags. Secured notes are offered only to users with the right.
class TQVReportNotesFrame : public TQORFrame {
 public:
  explicit TQVReportNotesFrame(QWidget* parent = nullptr);

  void LoadListBoxes();
  void EnableControls();
  void SetInitialStates();
  void GetSpecificControlsValues(TStringList& lines);
  void SetSpecificControlsValues(const TStringList& lines);
  std::string SourceAppsAre(const std::string& separator, const std::string& quote) const;
  // The condition on the notes rows, empty when nothing restricts.
  std::string GetSQL() const;
  std::string EnglishSQL() const;
  TNotesState State() const;

  // Whether the user may see secured notes.
  std::function<bool()> CanViewSecuredNotes;

  TQorListBoxFilterTopFrame* frameNoteCat;
  TTestQorRadioButtonv3* rbMatchAny;
  TTestQorRadioButtonv3* rbMatchAll;
  QLineEdit* edtNote[4];
  QLineEdit* edtCreatedBy;
  TTestQorCheckBoxv3* ckbApp[4];
  TTestQorRadioButtonv3* rbAlertYes;
  TTestQorRadioButtonv3* rbAlertNo;
  TTestQorRadioButtonv3* rbAlertBoth;
  TTestQorRadioButtonv3* rbSecuredYes;
  TTestQorRadioButtonv3* rbSecuredNo;
  TTestQorRadioButtonv3* rbSecuredBoth;
};
