#pragma once

class IDialogService;

// QV's printing, installed once at start-up before the main window builds a
// screen: the engine's windowed devices, the report subsystem's filter
// dialog entries and the form prints the screens' print buttons call.
void StartQvReportPrinting(IDialogService& dialogs);
