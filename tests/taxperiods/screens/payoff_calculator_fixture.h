#pragma once

#include <QWidget>
#include <string>

#include "framework/screens/vns_main_form_interfaces.h"
#include "support/framework/screens/fake_main_window.h"

// A hosted screen with a selected bill (or none), and the main window that
// hosts it, registered for the test's life.
class TSelectedBillScreen : public QWidget, public IQVSelectedTaxBillForm {
 public:
  const TCustomQvTaxbillParcelOwner* GetSelectedTaxBill() const override { return Bill; }
  const TCustomQvTaxbillParcelOwner* Bill = nullptr;
};

class TCalculatorHost : public TFakeMainWindow {
 public:
  TCalculatorHost();
  ~TCalculatorHost() override;
  QWidget* HostedForm() const override { return Hosted; }
  QWidget* Hosted = nullptr;

 private:
  IQorToolWindowHost* FPrevious;
};

// The error the calculator's class raises on opening; empty when it opens.
std::string CalculatorRefusal();
