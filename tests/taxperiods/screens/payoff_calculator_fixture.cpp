/*
 * Registers the fake main window for exactly its own lifetime, and turns an error raised on
 * creating the form into text.
 */
#include "payoff_calculator_fixture.h"

#include <exception>

#include "ui/widgets/forms/form_classes.h"

TCalculatorHost::TCalculatorHost() : FPrevious(QorMainWindow()) {
  SetQorMainWindow(this);
}

TCalculatorHost::~TCalculatorHost() {
  SetQorMainWindow(FPrevious);
}

std::string CalculatorRefusal() {
  try {
    CreateFormOfClass("TQVEstimateCalcToolForm");
  } catch (const std::exception& error) {
    return error.what();
  }
  return {};
}
