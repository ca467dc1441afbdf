#pragma once

// Installs the reports' filter dialogs with the report dispatch and the
// receipt quick search's advanced filter. Once for the run.
void InstallTaxReportsUI();
