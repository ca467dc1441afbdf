#pragma once

// Registers the report classes of this library with the report dispatch by
// their class names. Once for the run; later calls do nothing.
void InstallTaxReports();
