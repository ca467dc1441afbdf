#pragma once

class TStorage;

// The row classes of payment methods, receipts, the Tax Bills list and
// collection agents.
void RegisterPaymentRowClasses(TStorage& storage);
