#pragma once

// QV's form prints, installed once at start-up before the main window builds
// a screen (after the report run's windows and devices): the report
// classes of the reports subsystem, its filter dialog entries and the prints
// the screens' print buttons call.
void StartQvReportPrinting();
