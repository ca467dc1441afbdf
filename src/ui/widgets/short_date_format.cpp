/*
 * Widens the first "yy" of a date format to "yyyy"; a format with no "yy" at all comes back as it
 * was.
 */
#include "ui/widgets/short_date_format.h"

std::string ChangetoFourCharacterYear(const std::string& ShortDateFormat) {
  if (ShortDateFormat.find("yyyy") != std::string::npos) return ShortDateFormat;
  std::string widened = ShortDateFormat;
  const std::size_t year = widened.find("yy");
  if (year != std::string::npos) widened.replace(year, 2, "yyyy");
  return widened;
}

std::string StartupShortDateFormat() {
  return ChangetoFourCharacterYear(LocaleShortDateFormat);
}
