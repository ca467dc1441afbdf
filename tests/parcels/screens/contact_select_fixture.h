#pragma once

#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdint>

#include "data/models/prefixed_tables/qv_contacts.h"
#include "parcels/screens/contact_select_frame.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/taxrules/rules/parcel_fixture.h"
#include "support/taxrules/rules/parser_fixture.h"
#include "taxrules/rules/names/parser_ini_cache.h"

// Parcel P-1 owned by contact 9301 "SMITH JOHN", with the name parsers'
// rules; the selector's select form is the real one again afterwards.
class ParcelContactsTest : public ParcelRulesTest {
 protected:
  void SetUp() override {
    ParcelRulesTest::SetUp();
    InitializeINIFilename(ParserFixtureFile());
    AddParcel("P-1");
    AddContact("P-1", "OWNER", 9301);
  }
  void TearDown() override {
    TVNSContactSelectFrame::SetSelectParcelContact({});
    FreeParserINICache();
    ParcelRulesTest::TearDown();
  }
};

// A contact selector in edit mode on a shown window, with a second edit to
// take the focus from its name box; counts the selector's changes.
struct ContactSelectHost {
  void ShowSelector() {
    auto* layout = new QVBoxLayout(&Window);
    Frame = new TVNSContactSelectFrame(&Window);
    Other = new QLineEdit(&Window);
    layout->addWidget(Frame);
    layout->addWidget(Other);
    Frame->SetOnChange([this](TVNSContactSelectFrame&) { ++Changes; });
    Frame->SetEditMode(true);
    ShowActive(&Window);
  }
  int32_t ShownID() const { return Frame->Contact() != nullptr ? Frame->Contact()->GetContactid() : 0; }

  QWidget Window;
  TVNSContactSelectFrame* Frame = nullptr;
  QLineEdit* Other = nullptr;
  int Changes = 0;
};
