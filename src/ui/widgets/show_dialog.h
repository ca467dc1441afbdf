#pragma once

#include <QDialog>
#include <functional>
#include <memory>

// Creates a form with the hourglass showing, shows it modally and frees it;
// true when it closed with OK.
bool ShowDialog(const std::function<std::unique_ptr<QDialog>()>& CreateForm);

// Shows an owned form modally; the caller stays its one owner (a form that
// would delete itself on close is kept alive for the caller to free).
int ExecOwnedDialog(QDialog& form);
