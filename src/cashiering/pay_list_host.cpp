/*
 * Keeps one program-wide host pointer, null until set; SetPayListHost returns the previous one so
 * a caller can restore it.
 */
#include "cashiering/pay_list_host.h"

namespace {
IQVPayListHost* gPayListHost = nullptr;
}

IQVPayListHost* PayListHost() { return gPayListHost; }

IQVPayListHost* SetPayListHost(IQVPayListHost* host) {
  IQVPayListHost* previous = gPayListHost;
  gPayListHost = host;
  return previous;
}
