#pragma once

class TTaxReceiptPayments;

// What the pay list asks of the program's main window: message 1124 with 2
// shows the Tax Bills screen, with 3 that screen and the PILT adjustment
// tool. The main window installs itself; none is installed in tests and
// tools that run without one.
class IQVPayListHost {
 public:
  static constexpr int TaxBillsMessage = 1124;
  static constexpr int ShowTaxBills = 2;
  static constexpr int ShowTaxBillsAndPILTAdjustments = 3;

  virtual ~IQVPayListHost() = default;
  virtual void PostMainWindowMessage(int message, int param) = 0;
};

IQVPayListHost* PayListHost();
// Installs host (null uninstalls) and answers the one it replaces.
IQVPayListHost* SetPayListHost(IQVPayListHost* host);

// The pay list's questions asked of the clerk in a confirmation box, as the
// main window answers them.
void AskPayListQuestionsOfTheClerk(TTaxReceiptPayments& list);
