#pragma once

#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdint>

#include "models/prefixed_tables/qv_contacts.h"
#include "parcels/contact_select_frame.h"
#include "ui_test_support.h"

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
