#pragma once

// Registers the county formats' importers: Halvern (import type 2), Brenn
// (4) and Manatron (8).
void RegisterCountyImporters();
