#pragma once

#include "ground/values/qor_variant.h"

class QObject;
class TPersistent;
struct TPropInfo;

// Moving values between controls and published properties, by control kind.
// Own controls join by declaring the Qt properties read here: "floatValue",
// "currencyValue" (plain decimal text; money always goes through it when a
// control has it), "value" (a number, or text when declared as a string),
// "checked", "text", and for a radio group "itemIndex" with "itemValues" (the
// value of each item).

// Sets control from the property of object. Grids and list views are the
// binder's; other kinds without a known property are left alone.
void SetControlFromProperty(QObject* control, const TPersistent& object, const TPropInfo& property);
// The control's value for the property: Empty when the control has none (a
// radio group without selection); an empty text becomes 0 for number, money
// and date properties.
Variant ControlToVariant(const QObject* control, const TPropInfo& property);
// An enumeration property shown in a key-value combo: the text "NULL" for
// no key, otherwise the key as an ordinal.
Variant EnumerationFromComboKey(const Variant& key);

// Containers whose children are controls of their own: plain widgets and
// frames, group boxes, tab pages, scroll areas, splitters and forms.
bool IsContainerControl(const QObject* control);
// Combo boxes are key-value combos (combo_routines.h), and so are the
// incremental-search combos, which exchange their key or their text.
bool IsKeyValueCombo(const QObject* control);
