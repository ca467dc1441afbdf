#pragma once

#include <string>

#include "admin/screens/code_table_panel.h"
#include "ui/controls/vns_combo_configure.h"

class QComboBox;
class TStringList;

// A key's description riding beside the key in a keyed list.
class TQorPKInfo {
 public:
  explicit TQorPKInfo(std::string text) : FText(std::move(text)) {}
  virtual ~TQorPKInfo() = default;
  virtual std::string ToString() const { return FText; }

 private:
  std::string FText;
};

// Every land-use code by code: codes, "code description" texts (46
// characters) and the keyed list (each code once, with its description).
void LoadLandUseCodes(TStringList* codes, TStringList* texts, TStringList* keyed);
// Every tax unit but "000" by code: codes, "code   name" texts (36
// characters) and the keyed list (each unit once, with its name).
void LoadTheTaxUnits(TStringList* codes, TStringList* texts, TStringList* keyed);

// A lookup combo of codes with their descriptions drawn 100 pixels to the
// right, in a drop-down 230 pixels wide that opens at once.
class TVNSComboConfigureKeyed : public TVNSComboConfigure {
 public:
  using TLoader = void (*)(TStringList*, TStringList*, TStringList*);
  explicit TVNSComboConfigureKeyed(TLoader loader) : FLoader(loader) {}
  using TVNSComboConfigure::Configure;
  void Configure(QComboBox* combo);

 private:
  TLoader FLoader;
};

// The program's two configurators.
TVNSComboConfigureKeyed& TVNSComboConfigureTaxUnits();
TVNSComboConfigureKeyed& TVNSComboConfigureLandUseCodes();

// "Land Use Maps": which land-use code an imported code stands for, per tax
// unit. Offered to no one.
class TQVIMPLandUseCodesPanelForm : public TQVBandedCodePanel {
 public:
  TQVIMPLandUseCodesPanelForm();
  static bool Permits() { return false; }

  enum { colTaxUnit, colIPVCode, colLandUseCode, colID };

 protected:
  void LoadRows() override;
  void SaveRows() override;
  // One storage update: the map rows changed in the storage, written together.
  void ApplyRows() override;
  // A map row is known by its record ID, not its tax unit.
  int DeletedKeyColumn() const override { return colID; }
};
