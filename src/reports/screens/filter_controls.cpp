/*
 * Builds and fills controls that the report filter dialogs share. The frame builders only create
 * and caption a list; its entries come from a separate fill or load step, so a dialog can show the
 * frame before there is a database to read from.
 */
#include "reports/screens/filter_controls.h"

#include <QDialog>
#include <QPushButton>

#include "data/models/rows/paymentmethods.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "framework/screens/small_dialogs.h"
#include "reportframework/screens/list_box_filter_top_frame.h"
#include "taxrules/rules/lookups/lookup_loaders.h"
#include "taxrules/rules/payments/payment_method.h"

namespace filter_controls {

QHBoxLayout* OKCancelButtons(QDialog& dialog, QPushButton*& ok, QPushButton*& cancel) {
  QHBoxLayout* row = NewOKCancelRow(dialog, ok, cancel);
  cancel->setAutoDefault(false);
  return row;
}

std::string LoadTaxUnitChoices(TQORTestCustomComboBox& combo, bool open) {
  combo.Clear();
  TStringList units;
  if (open) LoadTaxUnits(nullptr, &units);
  const std::string first = units.Count() > 0 ? "All Tax Units" : "<none>";
  combo.AddItemValuePair(first, "");
  for (int i = 0; i < units.Count(); ++i) combo.AddItemValuePair(units[i], units[i]);
  // The caller keeps this text to tell the entry that restricts nothing from a real unit.
  return first;
}

// The caption for the selected members comes before the one for all; swapping the two would still
// compile.
TQorListBoxFilterTopFrame* ListFrame(const char* name, const char* selectedCaption, const char* allCaption) {
  auto* frame = new TQorListBoxFilterTopFrame;
  frame->setObjectName(QString::fromLatin1(name));
  frame->rbAll->setText(QString::fromLatin1(allCaption));
  frame->rbSelected->setText(QString::fromLatin1(selectedCaption));
  return frame;
}

void FillFrame(TQorListBoxFilterTopFrame& frame, const TStringList& captions, const TStringList& keys) {
  frame.Clear();
  // Stops at the shorter list, so a caption without a key, or a key without a caption, is dropped.
  for (int i = 0; i < captions.Count() && i < keys.Count(); ++i) frame.AddItemValuePair(captions[i], keys[i]);
}

TQorListBoxFilterTopFrame* NewPaymentMethodsFrame() {
  TQorListBoxFilterTopFrame* frame = ListFrame("framePaymentTypes", "Selected Payment Methods", "All Payment Methods");
  frame->QuoteKeys = false;
  return frame;
}

void LoadPaymentMethods(TQorListBoxFilterTopFrame& frame) {
  TPaymentmethods* methods = Storage()->TPaymentmethods_ByCreateFirstPage(2147483647, "", "PaymentMethodCode");
  // A null result adds nothing. The frame is not cleared here, so a caller that loads again must
  // clear it first or get each method twice.
  for (int i = 0; methods && i < methods->Count(); ++i) {
    TTblPaymentMethod method;
    method.Assign(*methods->GetItem(i));
    frame.AddItemValuePair(method.GetPaymentMethodCodeAndDesc(), std::to_string(method.GetPaymentmethodid()));
  }
}

}  // namespace filter_controls
