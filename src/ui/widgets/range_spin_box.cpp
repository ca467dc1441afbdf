/*
 * Reads the number out of a spin box's text and words the refusal of one out of range; neither
 * function checks the range itself.
 */
#include "ui/widgets/range_spin_box.h"

#include <QLocale>
#include <QRegularExpression>

#include "ui/widgets/latin1_text.h"

std::optional<double> SpinBoxNumber(QString text, const QString& prefix, const QString& suffix, bool decimals) {
  if (!prefix.isEmpty() && text.startsWith(prefix)) text.remove(0, prefix.size());
  if (!suffix.isEmpty() && text.endsWith(suffix)) text.chop(suffix.size());
  text = text.trimmed();
  static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
  if (!decimals && !whole.match(text).hasMatch()) return std::nullopt;
  bool ok = false;
  // Uses the default locale, so the decimal separator follows it.
  const double number = QLocale().toDouble(text, &ok);
  if (!ok) return std::nullopt;
  return number;
}

std::string SpinBoxRangeRefusal(const QString& typed, const QString& lowest, const QString& highest) {
  return ToLatin1(typed.trimmed()) + " is out of range: enter a number from " + ToLatin1(lowest) + " to " +
         ToLatin1(highest) + ".";
}
