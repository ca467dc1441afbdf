#pragma once

// Whether the error dialog may list several errors at once: the User option
// file's [Errors] Multiple, false by default and while no User file is open.
// The preference screens offer the setting.
bool AllowMultipleErrors();
// Writes [Errors] Multiple; nothing happens while no User file is open.
void SetAllowMultipleErrors(bool value);
