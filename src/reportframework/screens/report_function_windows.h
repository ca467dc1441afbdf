#pragma once

// Registers the framework's and the tax system's report-language functions
// with the program's function registry and gives them their dialogs. The
// program calls it once at start-up, after its dialog service is installed.
void InstallReportFunctions();
