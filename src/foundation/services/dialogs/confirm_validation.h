#pragma once

#include <string>

// Asking the user about validation messages (validation_messages.h). Each
// returns the empty text when the action may go on, otherwise the messages
// that stop it.

// Errors are shown and stop the action; warnings are put to the user as one
// question ending in "Do you wish to proceed?".
std::string UserConfirmError(const std::string& Messages);

// Asks whether to proceed despite the warning lines (without "?" marks).
std::string ConfirmWarnings(const std::string& Warnings);

// As ConfirmWarnings, with "Do not show this message again" under the key
// between the first "@@" and the following "="; a warning switched off is
// accepted without asking.
std::string ConfirmOptionalWarnings(const std::string& Warnings);
