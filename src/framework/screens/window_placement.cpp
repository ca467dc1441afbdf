/*
 * Carries a window's geometry and maximized state through the option file. Restoring reads the
 * four numbers and passes them through WindowPlaceOnScreen, so what was stored is never applied
 * unchecked. Both directions accept a null options file: saving is skipped, restoring falls back
 * to the default place.
 */
#include "framework/screens/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "foundation/services/options/custom_ini_file.h"

namespace {

constexpr const char* PlacementSection = "Startup";
constexpr const char* LeftKey = "WindowLeft";
constexpr const char* TopKey = "WindowTop";
constexpr const char* WidthKey = "WindowWidth";
constexpr const char* HeightKey = "WindowHeight";
constexpr const char* MaximizedKey = "WindowMaximized";
const QSize DefaultSize(1280, 800);
const QSize MinimumSize(640, 480);

QRect AvailableScreenOf(const QWidget& window) {
  // With no screen at all, a rectangle of the default size at the origin stands in.
  const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect(QPoint(0, 0), DefaultSize);
}

}  // namespace

QRect WindowPlaceOnScreen(const QRect& saved, const QRect& available) {
  // Missing keys read as 0, so a first run takes this branch.
  if (saved.width() <= 0 || saved.height() <= 0) {
    QRect place(QPoint(0, 0), DefaultSize.boundedTo(available.size()));
    place.moveCenter(available.center());
    return place;
  }
  // The screen limit comes last and wins over the minimum: 500 by 300 saved, on a 600 by 400
  // screen, grows to 640 by 480 and ends as 600 by 400.
  const QSize size = saved.size().expandedTo(MinimumSize).boundedTo(available.size());
  QRect place(saved.topLeft(), size);
  // right() is left + width - 1, hence the + 1. On a screen 1920 wide from 0, a window 1280 wide
  // may start at 640 at most, so a saved 3000 becomes 640. The size already fits the screen, so
  // the upper limit is not below the lower one, as clamp requires.
  place.moveLeft(std::clamp(place.left(), available.left(), available.right() + 1 - size.width()));
  place.moveTop(std::clamp(place.top(), available.top(), available.bottom() + 1 - size.height()));
  return place;
}

void RestoreWindowPlacement(QWidget& window, TCustomIniFile* options) {
  QRect saved;
  bool maximized = false;
  if (options) {
    saved = QRect(options->ReadInteger(PlacementSection, LeftKey, 0), options->ReadInteger(PlacementSection, TopKey, 0),
                  options->ReadInteger(PlacementSection, WidthKey, 0),
                  options->ReadInteger(PlacementSection, HeightKey, 0));
    maximized = options->ReadBool(PlacementSection, MaximizedKey, false);
  }
  // The geometry is set before the maximized state so that the window has this place to return to.
  window.setGeometry(WindowPlaceOnScreen(saved, AvailableScreenOf(window)));
  if (maximized) window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

void SaveWindowPlacement(const QWidget& window, TCustomIniFile* options) {
  if (!options) return;
  // A maximized window keeps the place it returns to.
  const QRect place = window.isMaximized() ? window.normalGeometry() : window.geometry();
  options->WriteInteger(PlacementSection, LeftKey, place.left());
  options->WriteInteger(PlacementSection, TopKey, place.top());
  options->WriteInteger(PlacementSection, WidthKey, place.width());
  options->WriteInteger(PlacementSection, HeightKey, place.height());
  options->WriteBool(PlacementSection, MaximizedKey, window.isMaximized());
}
