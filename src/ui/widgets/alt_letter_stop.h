#pragma once

// Alt with a letter, digit or sign is a window's shortcut, never text, as in
// any Windows program: one that no control or menu of the window takes types
// nothing into the box that has the focus (a text or money box, a memo, a
// combo's edit or list). Ctrl+Alt (AltGr) still types. Installed once for
// the application.
void InstallAltLetterStop();

// The wheel turns only the combo or number box the clerk is in: over one
// without the focus it scrolls what holds the box, so that no value changes
// where no visit would check or store it; the wheel never gives a control the
// focus. Tab leaves every multi-line box but one marked a document editor.
// Installed once for the application.
void InstallWheelFocusRule();

// The property that marks a multi-line box as a document's editor, where Tab
// types a tab.
inline constexpr const char* DocumentEditorProperty = "documentEditor";

// Keys as the program takes them, installed once for the application: the
// text entry guard, the drop-downs' shortcut pass, the Alt-letter stop and
// the wheel's focus rule.
void InstallKeyEntryFilters();
