#pragma once

#include <string>

#include "ui/controls/vns_combo_configure.h"
#include "parcels/screens/parcel_editing_page.h"
#include "framework/screens/ui_frame.h"

class QGroupBox;
class QPushButton;
class TQVCodeBandedGrid;

// Fills a grid's certificate-type column with the certificate types of a
// tax-roll type, in a list 230 pixels wide.
class TVNSComboExemptionCertType : public TVNSComboConfigure {
 public:
  using TVNSComboConfigure::Configure;
  void Configure(TQVCodeBandedGrid& grid, int column, const std::string& taxRollType);
};

// Fills a grid's TIFA column with the TIFA codes ("code - description"), in
// a list 230 pixels wide.
class TVNSComboConfigureTifas : public TVNSComboConfigure {
 public:
  using TVNSComboConfigure::Configure;
  void Configure(TQVCodeBandedGrid& grid, int column);
};

TVNSComboExemptionCertType& VNSComboExemptionCertType();
TVNSComboConfigureTifas& VNSComboConfigureTifas();

// The TIFA and certificate page of a parcel: its exemption certificates
// (PARCELIFTCFTS rows, stored by one apply of the storage) above its TIFA
// districts (stored through PARCELTIFAS_IU and PARCELTIFAS_D in one procedure
// work). One list is edited at a time, taking the other's place.
// Certificates need the IFT edit right (or parcel edits) and a property class
// that requires certificates; TIFAs need parcel edits.
class TVNSTIFAXCertsFrame : public TQORFrame, public TParcelEditingPage {
 public:
  enum TCertColumn {
    certData, certNbr, certType, certFirstYr, certInvestment, certFinalYr, certLastEdit, certEditUser, certComments
  };
  enum TTIFAColumn { tifaData, tifaCode, tifaBaseValue };
  enum TEditing { edNone, edCertificates, edTIFAs };

  explicit TVNSTIFAXCertsFrame(QWidget* parent = nullptr);
  ~TVNSTIFAXCertsFrame() override;

  // Reads the parcel afresh and shows both lists; leaves editing.
  void DisplayData(const std::string& parcelNbr);
  // Reloads the two code lists (after a tool window).
  void LoadComboBoxes();
  // The certificate grid when it is enabled, else the TIFA grid.
  void SetFocusToListView();
  bool Editing() const override { return FEditing != edNone; }
  TEditing EditingList() const { return FEditing; }

  void btnNewCertClick();
  void btnEditCertClick();
  void btnDeleteCertClick();
  void btnNewTIFAClick();
  void btnTIFAEditClick();
  void btnTIFADeleteClick();
  void btnSaveClick();
  void btnCancelClick();

  // The row checks (one error holding every message), then the list being
  // edited is stored; a failure stores nothing and keeps the typed rows.
  void ApplyUpdates() override;
  void CancelUpdates() override;

  static constexpr const char* ClassName = "TVNSTIFAXCertsFrame";
  static constexpr const char* CertificatesNotAllowed = "Certificates not allowed for records with this property class";

  QGroupBox* pnlIFTCFT;
  TQVCodeBandedGrid* cxgCertificates;
  QPushButton* btnNewCert;
  QPushButton* btnEditCert;
  QPushButton* btnDeleteCert;
  QGroupBox* pnlTIFA;
  TQVCodeBandedGrid* cxgTIFAs;
  QPushButton* btnNewTIFA;
  QPushButton* btnTIFAEdit;
  QPushButton* btnTIFADelete;
  QPushButton* btnSave;
  QPushButton* btnCancel;

 private:
  void ShowCertificates();
  void ShowTIFAs();
  // Whether the parcel's class requires certificates; fills the type list.
  void SetCertificateControls();
  void UpdateButtons();
  void StartEditing(TEditing list);
  // New and Edit of certificates: refused for a class that requires none.
  bool StartCertificates(const QPushButton& button);
  void EndEditing();
  // The cell checks: years from 1 to 999, a TIFA code used twice.
  void CertificateCellChanged(int row, int column);
  void TIFACellChanged(int row, int column);
  // The navigator's Delete while editing drops a row not stored yet.
  void DropUnsavedRow(TQVCodeBandedGrid& grid);
  void SaveCertificates();
  void SaveTIFAs();
  void SaveColumnLayouts() const;
  void RestoreColumnLayouts();

  TEditing FEditing = edNone;
  bool FCertificatesAllowed = false;
  bool FChecking = false;
};
