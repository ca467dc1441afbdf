#pragma once

class QComboBox;
class QWidget;

// The season and two-digit year combos of a quick search ("cbSeason",
// "cbYear"), editable in upper case and listing the tax periods' seasons and
// years after an empty first entry.
struct TPeriodSearchCombos {
  QComboBox* Season;
  QComboBox* Year;
};
TPeriodSearchCombos NewPeriodSearchCombos(QWidget* parent);
