#pragma once

class IDialogService;

// What the program installs at start-up, before its main window builds a
// screen, so that the screens' print buttons print.

// The form prints of the screens, over the report dispatch, and the filter
// dialog entries of this library. Once for the run; later calls do nothing.
void InstallReportFormPrints();

// The engine's "Screen" (the preview) and "Printer" devices beside the file
// devices of every report run; the dialogs must live for the whole run.
void InstallReportWindowDevices(IDialogService& dialogs);
