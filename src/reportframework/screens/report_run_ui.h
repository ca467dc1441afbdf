#pragma once

// Gives the report runs their windows: the progress window, the template
// editor, the active form's painting, and the "Screen" and "Printer" devices.
// The program calls it once at start-up, after its dialog service is installed.
void InstallReportRunWindows();
