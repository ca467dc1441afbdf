#pragma once

#include <functional>

#include "foundation/services/dialogs/msg_dlg_types.h"

class QWidget;
class TTaxReceiptPayments;

// Runs apply (a setter of the rules). When it refuses, or the control is a
// money box holding a text it does not take, restore shows the rules' value
// again, the refusal is shown in a box of boxType with an OK button and
// control gets the focus; answers whether apply succeeded.
bool ApplyOrRestore(QWidget* control, const std::function<void()>& apply, const std::function<void()>& restore,
                    TMsgDlgType boxType);

// The tenders the clerk typed that the list's rules moved (a new amount due,
// a payment date, a method) are told in an information box.
void TellMovedTenders(TTaxReceiptPayments& list);
