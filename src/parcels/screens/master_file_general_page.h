#pragma once

#include <QStringList>
#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TParcel;
class TQORListView;

// A read-only list of the parcel detail with its column captions.
TQORListView* NewDetailList(QWidget* parent, const char* name, const QStringList& captions);

// The General page of the parcel detail: codes with their names, location,
// dates, the parcel's districts and levy exemptions, its notes and Map Me.
// Everything is read-only.
class TQVMasterFileGeneralPage : public QWidget {
  Q_OBJECT

 public:
  // The record id of the note double-clicked.
  using TNoteEvent = std::function<void(int32_t recordID)>;

  explicit TQVMasterFileGeneralPage(QWidget* parent = nullptr);

  // defaultClass: the class shown in red (empty: none).
  void DisplayData(TParcel& parcel, const std::string& defaultClass);
  // The parent box is a link: it holds a parcel other than the blank number.
  bool ParentIsLink() const;
  // Opens the map of the property address, or says it is incomplete.
  void btnMapMeClick();

  TNoteEvent OnNoteDblClick;

  QPlainTextEdit* memOwnerNameAndAddress;
  QPlainTextEdit* memPropertyAddress;
  QLineEdit* edtTaxUnit;
  QLineEdit* edtVillage;
  QLineEdit* edtPropertyClassCode;
  QLineEdit* edtPreviousClassCode;
  QLineEdit* edtSchoolDistrict;
  QLineEdit* edtDebtSchoolDistrict;
  QLineEdit* edtZone;
  QLineEdit* edtSection;
  QLineEdit* edtTown;
  QLineEdit* edtRange;
  QLineEdit* edtAcres;
  QLabel* lbPropertyTypeCode;
  QLineEdit* edtMapCode;
  QLineEdit* edtCoordX;
  QLineEdit* edtCoordY;
  QLineEdit* edtParentParcel;
  QLineEdit* edtDateofSplit;
  QLineEdit* edtLastEditDate;
  QLabel* lbByValue;
  QLineEdit* edtSaleDate;
  QLineEdit* edtAppraisalDate;
  TQORListView* lvAssessmentCodes;
  TQORListView* lvParcelNotes;
  QPushButton* btnMapMe;

 private:
  void FillCodes(TParcel& parcel);
  void FillNotes(const std::string& parcelNbr);
  void ShowLink(QLineEdit* box, bool link);

  TParcel* FParcel = nullptr;
};
