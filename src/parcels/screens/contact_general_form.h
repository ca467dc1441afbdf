#pragma once

#include <string>

#include "ui/widgets/forms/secondary_form.h"

class QPushButton;
class TCustomQvContact;
class TQORContactsGeneralFrame;
class TStringList;

// "Add/Edit Contacts": one contact's data edited in its frame. Save checks
// the street address (warnings may be accepted) and closes with OK; the
// dialog itself writes nothing.
class TQORContactsGeneralForm : public TQorSecondaryForm {
 public:
  static constexpr const char* ClassName = "TQORContactsGeneralForm";

  explicit TQORContactsGeneralForm(QWidget* parent = nullptr);

  // "Add " or "Edit " and the record noun.
  void SetFormMode(bool add);

  TQORContactsGeneralFrame* frameContactsGeneral;
  QPushButton* btnSave;
  QPushButton* btnCancel;

 protected:
  // Closes with OK when the data may be kept.
  virtual void SaveClicked();

  std::string FRecordNoun = "Name Record";
};

class TVNSContactsGeneralForm : public TQORContactsGeneralForm {
 public:
  static constexpr const char* ClassName = "TVNSContactsGeneralForm";

  explicit TVNSContactsGeneralForm(QWidget* parent = nullptr);

  // Shows the contact (none: a new one) of the parcel's category; the parcel,
  // tax unit and village serve the address check.
  void DisplayData(const TCustomQvContact* contact, bool namesEditable, const std::string& categoryCode,
                   const std::string& parcelNbr, const std::string& taxUnit, const std::string& villageCode);

 protected:
  void SaveClicked() override;
  void showEvent(QShowEvent* event) override;

 private:
  std::string FCategoryCode;
  std::string FParcelNbr;
  std::string FTaxUnit;
  std::string FVillageCode;
  bool FNamesEditable = true;
  bool FShown = false;
};

// Edits the contact (none: a new one) in the dialog; on OK the lines become
// the frame's data lines and the answer is true. Nothing is saved.
bool ShowContactAddEditForm(const TCustomQvContact* contact, TStringList& lines, bool namesEditable,
                            const std::string& categoryCode, const std::string& parcelNbr, const std::string& taxUnit,
                            const std::string& villageCode);
