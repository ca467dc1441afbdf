#pragma once

#include <QObject>

#include "ground/values/string_holder.h"

// A string holder placed on a form or frame by name, such as the column list
// "map" + a list view's name that the binder reads.
class TQorStringHolderComponent : public QObject {
 public:
  TQorStringHolderComponent(const QString& name, QObject* owner) : QObject(owner) { setObjectName(name); }
  TQorStringHolder Holder;
};
