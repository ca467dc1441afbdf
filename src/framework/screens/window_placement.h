#pragma once

#include <QRect>

class QWidget;
class TCustomIniFile;

// The main window's size and position between runs, kept in the user option
// file's [Startup] section. A place saved on a larger or another screen is
// moved and shrunk onto the screen the window opens on.

// The saved frame-less geometry fitted into `available` (the screen less its
// panels); an empty saved rectangle gives the default: 1280 by 800, or the
// screen when smaller, centred.
QRect WindowPlaceOnScreen(const QRect& saved, const QRect& available);

void RestoreWindowPlacement(QWidget& window, TCustomIniFile* options);
void SaveWindowPlacement(const QWidget& window, TCustomIniFile* options);
