#pragma once

#include <memory>
#include <string>

#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "support/taxrules/rules/parcel_fixture.h"
#include "taxrules/rules/parcels/tbl_parcel.h"

class TTblParcel;
class TTblParcelBusinessRulesGeneralEdit;
class TVNSParcelLevyXframe;
class TVNSUpdateParcelLevyXsForm;

// The parcel fixture with parcel "P-1" holding the exemptions "ABC" from
// 2015 open-ended and "END" 2010 to 2012, scripted dialogs, and helpers that
// type into the levy-exemption grid of Grid().
class ParcelLevyXGridTest : public ParcelRulesTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  virtual TVNSParcelLevyXframe& Grid() const = 0;
  // The grid cell's text as shown.
  std::string Cell(int row, int column) const;
  // Types a year into the cell's editor and posts it.
  void TypeYear(int row, int column, const std::string& year);
  // Picks a code in the code cell's list (posted at once).
  void PickCode(int row, const std::string& code);
  int StoredExemptions(const std::string& where = "1=1");

  TScriptedDialogService Dialogs;

 private:
  IDialogService* FPrevious = nullptr;
};

// The levy-exemption dialog bound to the parcel's general-edit rules (shown,
// not modal).
class ParcelLevyXScreenTest : public ParcelLevyXGridTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  TVNSParcelLevyXframe& Grid() const override;

  std::unique_ptr<TTblParcel> Parcel;
  std::unique_ptr<TTblParcelBusinessRulesGeneralEdit> Rules;
  std::unique_ptr<TVNSUpdateParcelLevyXsForm> Dialog;
};
