#pragma once

// Registers the parcel screens by class name; a program that opens them by
// name calls it once so that the linker keeps them.
void LinkParcelScreens();
