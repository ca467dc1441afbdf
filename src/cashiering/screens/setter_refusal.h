#pragma once

#include <functional>

#include "foundation/services/dialogs/msg_dlg_types.h"

class QWidget;

// Runs apply (a setter of the rules). When it refuses, or the control is a
// money box holding a text it does not take, restore shows the rules' value
// again, the refusal is shown in a box of boxType with an OK button and
// control gets the focus; answers whether apply succeeded.
bool ApplyOrRestore(QWidget* control, const std::function<void()>& apply, const std::function<void()>& restore,
                    TMsgDlgType boxType);
