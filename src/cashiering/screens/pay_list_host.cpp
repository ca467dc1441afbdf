/*
 * Keeps the program's one pay list host as a plain pointer it does not own, and puts a pay list's
 * questions to the clerk.
 */
#include "cashiering/screens/pay_list_host.h"

#include <string>

#include "foundation/services/dialogs/message_dialogs.h"
#include "taxrules/rules/payments/tax_receipt_payments.h"

namespace {
IQVPayListHost* gPayListHost = nullptr;
}

IQVPayListHost* PayListHost() { return gPayListHost; }

// Returning the former host lets a caller put it back later.
IQVPayListHost* SetPayListHost(IQVPayListHost* host) {
  IQVPayListHost* previous = gPayListHost;
  gPayListHost = host;
  return previous;
}

// The box's result returns to the list through the answer reference.
void AskPayListQuestionsOfTheClerk(TTaxReceiptPayments& list) {
  list.OnAskQuestion = [](void*, const std::string& question, int& answer, TMsgDlgButtons buttons) {
    answer = MsgDlg(question, mtConfirmation, buttons, 0);
  };
}
