/*
 * Measures text with Qt's font metrics and breaks it into the lines that fit a given width.
 * Template font names are first mapped to Liberation families, whose files are loaded at the first
 * measurement. Without a GUI application the measurements are estimated from the point size alone,
 * so line breaks can differ between the two modes.
 */
#include "platform/report/text_measure.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QString>
#include <cmath>
#include <mutex>

#include "ground/values/text_basics.h"

namespace report {

namespace {

const char* const ReportFontFiles[] = {
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Italic.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-BoldItalic.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationMono-Bold.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSerif-Bold.ttf",
};

bool HaveGuiForMeasure() {
  // The cast gives null both when there is no application object and when it is a plain
  // QCoreApplication.
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

QFont MeasureFont(const FontStyle& style) {
  QFont font(QString::fromStdString(MappedFontFamily(style.name)));
  font.setPointSizeF(style.size);
  font.setBold(style.bold);
  font.setItalic(style.italic);
  // Without kerning and hinting, widths do not depend on letter pairs or on rounding to the pixel
  // grid.
  font.setKerning(false);
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

// An inch has 72 points, so 72 points give 2,540,000 counts and 10 points give 352,778 after
// rounding.
Length PointsToLength(double points) {
  return Length::FromRaw(static_cast<int64_t>(std::llround(points * Length::PerInch / 72.0)));
}

}  // namespace

std::string MappedFontFamily(std::string_view name) {
  if (SameText(name, "Arial") || SameText(name, "Helvetica") || name.empty()) return "Liberation Sans";
  if (SameText(name, "Courier New") || SameText(name, "Courier")) return "Liberation Mono";
  if (SameText(name, "Times New Roman")) return "Liberation Serif";
  // Other names pass through unchanged, and Qt picks the font for them.
  return std::string(name);
}

bool LoadReportFonts() {
  static std::once_flag once;
  static bool loaded = false;
  // Checked before call_once, so a call that comes too early does not use up the single attempt to
  // load.
  if (!HaveGuiForMeasure()) return false;
  std::call_once(once, [] {
    loaded = true;
    for (const char* file : ReportFontFiles)
      loaded = QFontDatabase::addApplicationFont(QString::fromLatin1(file)) >= 0 && loaded;
  });
  return loaded;
}

Length LineHeight(const FontStyle& font) {
  // Measured on a 72 dpi scale, so that the result is in points.
  if (HaveGuiForMeasure()) {
    LoadReportFonts();
    QFontMetricsF metrics(MeasureFont(font));
    // Turns pixels at the font's resolution into points: 16 pixels at 96 dpi are 12 points.
    return PointsToLength(metrics.height() * 72.0 / metrics.fontDpi());
  }
  return PointsToLength(font.size * 1.15);
}

Length TextWidth(const FontStyle& font, std::string_view text) {
  if (HaveGuiForMeasure()) {
    LoadReportFonts();
    QFontMetricsF metrics(MeasureFont(font));
    // Latin-1 maps each byte to one character, so WrapLines can cut at any byte.
    QString s = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    return PointsToLength(metrics.horizontalAdvance(s) * 72.0 / metrics.fontDpi());
  }
  // Assumes half the font size per byte: 8 characters at 10 points make 40 points.
  return PointsToLength(font.size * 0.5 * static_cast<double>(text.size()));
}

// Each input line gives at least one output line, so empty text yields one empty line and a final
// line feed adds another.
std::vector<std::string> WrapLines(const FontStyle& font, std::string_view text, Length width, bool wordWrap) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!wordWrap || TextWidth(font, line) <= width) {
      lines.emplace_back(line);
    } else {
      std::string current;
      size_t at = 0;
      while (at < line.size()) {
        size_t space = line.find(' ', at);
        std::string_view word = line.substr(at, space == std::string_view::npos ? std::string_view::npos : space - at);
        std::string tried = current.empty() ? std::string(word) : current + ' ' + std::string(word);
        // The test for an empty current keeps a too wide first word from putting an empty line
        // before it.
        if (!current.empty() && TextWidth(font, tried) > width) {
          lines.push_back(current);
          current = std::string(word);
        } else {
          current = tried;
        }
        // A word wider than the whole line is broken where the line ends.
        while (current.size() > 1 && TextWidth(font, current) > width) {
          // At least one character is taken, so the loop ends even in a box narrower than that.
          // With 5 points per character and a width of 22, abcdefghij becomes abcd, efgh and ij,
          // and the next word may still join ij.
          size_t fits = 1;
          while (fits + 1 < current.size() && TextWidth(font, current.substr(0, fits + 1)) <= width) ++fits;
          lines.push_back(current.substr(0, fits));
          current.erase(0, fits);
        }
        if (space == std::string_view::npos) break;
        at = space + 1;
      }
      lines.push_back(current);
    }
    if (end == text.size()) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace report
