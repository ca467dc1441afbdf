#pragma once

#include <string>
#include <vector>

class QComboBox;
class QGridLayout;
class QLabel;
class QTreeWidget;
class QWidget;
class TQORTestCustomComboBox;

// The pieces the tax-bill batch wizards share: their selection combos and
// their read-only lists.

// A drop-down list of keyed items.
TQORTestCustomComboBox* NewBatchCombo(QWidget* parent, const char* name);
// Fills combo with the items and their keys.
void FillBatchCombo(TQORTestCustomComboBox* combo, const std::vector<std::string>& display,
                    const std::vector<std::string>& keys);
// Tax units, tax years (newest first) and tax periods (newest first, the
// denial periods left out when excludeDenials).
void LoadBatchTaxUnits(TQORTestCustomComboBox* combo);
void LoadBatchTaxYears(TQORTestCustomComboBox* combo);
void LoadBatchTaxPeriods(TQORTestCustomComboBox* combo, bool excludeDenials);
// Choosing an item in one box empties the other, both ways.
void EmptyEachOther(TQORTestCustomComboBox* first, TQORTestCustomComboBox* second);
// The key of the chosen item; empty when none is chosen.
std::string ChosenKey(const TQORTestCustomComboBox* combo);
// Selects the item of that key when it is listed; false when it is not.
bool ChooseKey(TQORTestCustomComboBox* combo, const std::string& key);
// A captioned field on a row of a selection page's grid.
void AddBatchRow(QGridLayout* layout, int row, const char* caption, QWidget* field);
// A line of text across both columns of a selection page's grid.
QLabel* AddBatchText(QGridLayout* layout, int row, const char* text);
// A read-only list with these column captions.
QTreeWidget* NewBatchList(QWidget* parent, const char* name, const std::vector<const char*>& captions);
// A bold line of text.
QLabel* NewBatchHeading(QWidget* parent, const char* name, const char* text);
// Raises the batch's errors as one field-error message.
[[noreturn]] void RaiseBatchErrors(const std::vector<std::string>& errors);
