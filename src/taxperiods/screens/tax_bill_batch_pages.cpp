/*
 * Builds the labelled rows, keyed combos, lists and headings that batch wizard pages are made of.
 * The loaders read texts and codes through the lookup loaders and pass them to FillBatchCombo,
 * which adds them in pairs, so that an item and its key share one index. ChosenKey and ChooseKey
 * rely on that shared index to go from a choice to its key and back. No state is kept here beyond
 * the widgets themselves.
 */
#include "taxperiods/screens/tax_bill_batch_pages.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>

#include "ui/controls/key_value_combo.h"
#include "ground/values/qor_exceptions.h"
#include "ground/values/string_list.h"
#include "ui/widgets/latin1_text.h"
#include "taxrules/rules/lookups/lookup_loaders.h"

TQORTestCustomComboBox* NewBatchCombo(QWidget* parent, const char* name) {
  auto* combo = new TQORTestCustomComboBox(parent);
  combo->setObjectName(QString::fromLatin1(name));
  combo->setEditable(false);
  return combo;
}

void FillBatchCombo(TQORTestCustomComboBox* combo, const std::vector<std::string>& display,
                    const std::vector<std::string>& keys) {
  combo->Clear();
  // Stops at the shorter vector: three texts with two keys give two items, so no item is left
  // without a key.
  for (std::size_t i = 0; i < display.size() && i < keys.size(); ++i) combo->AddItemValuePair(display[i], keys[i]);
  // Leaves nothing chosen, so ChosenKey gives an empty string until a caller or the user picks an
  // item.
  combo->setCurrentIndex(-1);
}

namespace {

std::vector<std::string> Lines(const TStringList& list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list.Count(); ++i) lines.push_back(list[i]);
  return lines;
}

}  // namespace

void LoadBatchTaxUnits(TQORTestCustomComboBox* combo) {
  TStringList display, codes;
  LoadTaxUnits(&display, &codes);
  FillBatchCombo(combo, Lines(display), Lines(codes));
}

void LoadBatchTaxYears(TQORTestCustomComboBox* combo) {
  TStringList years;
  LoadTaxPeriodYears(nullptr, nullptr, &years);
  FillBatchCombo(combo, Lines(years), Lines(years));
}

void LoadBatchTaxPeriods(TQORTestCustomComboBox* combo, bool excludeDenials) {
  TStringList display, codes;
  LoadTaxPeriods(&display, &codes, "", excludeDenials ? "D" : "");
  FillBatchCombo(combo, Lines(display), Lines(codes));
}

void EmptyEachOther(TQORTestCustomComboBox* first, TQORTestCustomComboBox* second) {
  // Qt emits activated for a user's choice but not for setCurrentIndex, so emptying one combo does
  // not trigger the other connection and wipe the choice just made.
  QObject::connect(first, QOverload<int>::of(&QComboBox::activated), second, [second] { second->setCurrentIndex(-1); });
  QObject::connect(second, QOverload<int>::of(&QComboBox::activated), first, [first] { first->setCurrentIndex(-1); });
}

std::string ChosenKey(const TQORTestCustomComboBox* combo) {
  const int index = combo->currentIndex();
  if (index < 0 || index >= combo->KeyValues().Count()) return "";
  return combo->KeyValues()[index];
}

// With duplicate keys the first one wins. When the key is not listed the earlier choice stays, and
// the caller decides on a fall-back.
bool ChooseKey(TQORTestCustomComboBox* combo, const std::string& key) {
  for (int i = 0; i < combo->KeyValues().Count(); ++i)
    if (combo->KeyValues()[i] == key) {
      combo->setCurrentIndex(i);
      return true;
    }
  return false;
}

void AddBatchRow(QGridLayout* layout, int row, const char* caption, QWidget* field) {
  auto* label = new QLabel(QString::fromLatin1(caption), field->parentWidget());
  label->setBuddy(field);
  layout->addWidget(label, row, 0);
  layout->addWidget(field, row, 1);
}

QLabel* AddBatchText(QGridLayout* layout, int row, const char* text) {
  // A layout knows its parent widget only after it has been set on a page, so create the grid with
  // its page before adding text.
  auto* label = new QLabel(QString::fromLatin1(text), layout->parentWidget());
  label->setWordWrap(true);
  layout->addWidget(label, row, 0, 1, 2);
  return label;
}

QTreeWidget* NewBatchList(QWidget* parent, const char* name, const std::vector<const char*>& captions) {
  auto* list = new QTreeWidget(parent);
  list->setObjectName(QString::fromLatin1(name));
  list->setRootIsDecorated(false);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  QStringList headers;
  for (const char* caption : captions) headers << QString::fromLatin1(caption);
  list->setHeaderLabels(headers);
  list->header()->setStretchLastSection(false);
  return list;
}

QLabel* NewBatchHeading(QWidget* parent, const char* name, const char* text) {
  auto* label = new QLabel(QString::fromLatin1(text), parent);
  label->setObjectName(QString::fromLatin1(name));
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  return label;
}

void RaiseBatchErrors(const std::vector<std::string>& errors) {
  TStringList list;
  for (const std::string& error : errors) list.Add(error);
  // Throws even for an empty vector, so call it only once a batch is known to be invalid.
  throw EQorSimpleOrDetailException("", list);
}
