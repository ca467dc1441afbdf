#pragma once

// What the program installs at start-up, before its main window builds a
// screen, so that the screens' print buttons print.

// The form prints of the screens, over the report dispatch, and the filter
// dialog entries of this library. Once for the run; later calls do nothing.
void InstallReportFormPrints();
