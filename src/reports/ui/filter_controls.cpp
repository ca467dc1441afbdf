/*
 * Offers a choice between all and selected payment methods for a report's filter and fills its
 * list from the storage. A caller makes the frame first and then loads it.
 */
#include "reports/ui/filter_controls.h"

#include "models/rows/paymentmethods.h"
#include "reportframework/ui/list_box_filter_top_frame.h"
#include "storage/storage.h"
#include "storage/storage_access.h"
#include "taxrules/payments/payment_method.h"

namespace filter_controls {

// The frame has no parent yet, so the caller must place or delete it. Its keys are numeric ids,
// hence QuoteKeys is off.
TQorListBoxFilterTopFrame* NewPaymentMethodsFrame() {
  auto* frame = new TQorListBoxFilterTopFrame;
  frame->setObjectName(QStringLiteral("framePaymentTypes"));
  frame->rbAll->setText(QStringLiteral("All Payment Methods"));
  frame->rbSelected->setText(QStringLiteral("Selected Payment Methods"));
  frame->QuoteKeys = false;
  return frame;
}

void LoadPaymentMethods(TQorListBoxFilterTopFrame& frame) {
  // The page size is the largest 32-bit integer, so one page holds the whole list; a null result
  // adds nothing.
  TPaymentmethods* methods = Storage()->TPaymentmethods_ByCreateFirstPage(2147483647, "", "PaymentMethodCode");
  for (int i = 0; methods && i < methods->Count(); ++i) {
    TTblPaymentMethod method;
    method.Assign(*methods->GetItem(i));
    frame.AddItemValuePair(method.GetPaymentMethodCodeAndDesc(), std::to_string(method.GetPaymentmethodid()));
  }
}

}  // namespace filter_controls
