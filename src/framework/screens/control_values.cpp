/*
 * Carries a value between an object's property and the control that shows it.
 * SetControlFromProperty writes to the control and ControlToVariant reads back; both choose the
 * treatment by a chain of tests on the widget class or on the Qt properties it declares. The first
 * match wins, so the order of the tests is part of the behavior, and a format changed in one chain
 * must be changed in the other. Further helpers tell which widgets hold other controls and turn a
 * combo's key into an enumeration value.
 */
#include "framework/screens/control_values.h"

#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QMetaProperty>
#include <QTextEdit>

#include "framework/screens/combo_routines.h"
#include "ground/values/assertion_failed.h"
#include "ground/values/qor_typinfo.h"
#include "ui/controls/calendar_edit.h"
#include "ui/controls/currency_edits.h"
#include "ui/controls/inc_combo.h"
#include "ui/widgets/latin1_text.h"

namespace {

bool DeclaresQtProperty(const QObject* control, const char* name) {
  // Finds only properties declared by the class or its bases; one added at run time with
  // setProperty does not count.
  return control->metaObject()->indexOfProperty(name) >= 0;
}

// A property declared as text (an incremental combo's "value") takes and
// gives the property's text rather than a number.
bool DeclaresTextProperty(const QObject* control, const char* name) {
  const int index = control->metaObject()->indexOfProperty(name);
  return index >= 0 && control->metaObject()->property(index).metaType().id() == QMetaType::QString;
}

// A radio group declares its selection and the value of each item.
bool IsRadioGroup(const QObject* control) {
  return DeclaresQtProperty(control, "itemIndex") && DeclaresQtProperty(control, "itemValues");
}

// Selects the first item whose trimmed value equals text without regard to case.
void SetRadioGroupValue(QObject* group, const QString& text) {
  const QStringList values = group->property("itemValues").toStringList();
  int index = -1;
  // The values F and M with the text " m " give index 1. Without a match -1 is written, which
  // ControlToVariant reads back as no selection.
  for (int i = 0; i < values.size() && index < 0; ++i)
    if (values[i].trimmed().compare(text.trimmed(), Qt::CaseInsensitive) == 0) index = i;
  group->setProperty("itemIndex", index);
}

// Money goes through a control's exact "currencyValue" whenever it has one.
bool TakesExactMoney(const QObject* control, const TPropInfo& property) {
  return property.Kind == TPropKind::Currency && DeclaresQtProperty(control, "currencyValue");
}

// Check boxes, radio buttons and own controls that declare "checked" (a
// button only when it is checkable).
bool IsCheckControl(const QObject* control) {
  if (!DeclaresQtProperty(control, "checked")) return false;
  return !DeclaresQtProperty(control, "checkable") || control->property("checkable").toBool();
}

// Kinds for which an empty text is bound as 0. Enumeration and Boolean are not among them, so an
// empty text stays a text there.
bool IsZeroWhenEmptyKind(TPropKind kind) {
  switch (kind) {
    case TPropKind::SmallInt:
    case TPropKind::Integer:
    case TPropKind::Int64:
    case TPropKind::Float:
    case TPropKind::Currency:
    case TPropKind::Date:
    case TPropKind::DateTime:
    case TPropKind::Time:
      return true;
    default:
      return false;
  }
}

QString BoundPropText(const TPersistent& object, const TPropInfo& property, bool enumAsNumber) {
  return ToQString(GetPropAsString(&object, &property, enumAsNumber));
}

// Raises an assertion before a value of another kind could be cut down to an integer. Enumerations
// and Booleans pass because the caller takes them through AsInteger; a double spin box is refused
// whatever the property's kind.
void CheckIntegerSpin(const QObject* control, const TPropInfo& property) {
  if (qobject_cast<const QDoubleSpinBox*>(control))
    throw EAssertionFailed("binding to integer valuetype spins on Wednesdays only");
  if (property.Kind != TPropKind::Integer && property.Kind != TPropKind::SmallInt &&
      property.Kind != TPropKind::Int64 && property.Kind != TPropKind::Enumeration &&
      property.Kind != TPropKind::Boolean)
    throw EAssertionFailed("binding prop must be integer");
}

}  // namespace

bool IsContainerControl(const QObject* control) {
  const QMetaObject* meta = control->metaObject();
  // The class must match exactly: labels and edits derive from QWidget or QFrame too, and a cast
  // would take them for containers. A subclass without Q_OBJECT reports its base's meta object and
  // so counts as well.
  if (meta == &QWidget::staticMetaObject || meta == &QFrame::staticMetaObject) return true;
  return qobject_cast<const QGroupBox*>(control) || qobject_cast<const QTabWidget*>(control) ||
         qobject_cast<const QStackedWidget*>(control) || qobject_cast<const QScrollArea*>(control) ||
         qobject_cast<const QSplitter*>(control) || qobject_cast<const QDialog*>(control) ||
         control->property("qorContainer").toBool();
}

bool IsKeyValueCombo(const QObject* control) {
  return qobject_cast<const QComboBox*>(control) != nullptr || qobject_cast<const TIncCombo*>(control) != nullptr;
}

void SetControlFromProperty(QObject* control, const TPersistent& object, const TPropInfo& property) {
  // A control that matches none of the tests below is left as it is.
  const Variant value = property.Get(object);
  if (auto* combo = qobject_cast<QComboBox*>(control)) {
    SetComboKeyValue(combo, ToLatin1(BoundPropText(object, property, true)));
  } else if (auto* incCombo = qobject_cast<TIncCombo*>(control)) {
    // An enumeration as its ordinal, the key it is read back as.
    incCombo->SetKeyValueOrItem(GetPropAsString(&object, &property, true));
  } else if (IsRadioGroup(control)) {
    SetRadioGroupValue(control, BoundPropText(object, property, false));
  } else if (TakesExactMoney(control, property)) {
    // Money crosses as text, since a double cannot hold an amount such as 0.10 exactly.
    control->setProperty("currencyValue", ToQString(value.AsCurrency().ToString()));
  } else if (DeclaresQtProperty(control, "floatValue")) {
    // Reached by a control that declares both properties only when the bound property is not
    // money, so a rate keeps its value as a double.
    control->setProperty("floatValue", value.AsDouble());
  } else if (DeclaresQtProperty(control, "currencyValue")) {
    control->setProperty("currencyValue", ToQString(value.AsCurrency().ToString()));
  } else if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) {
    memo->setPlainText(BoundPropText(object, property, false));
  } else if (auto* richMemo = qobject_cast<QTextEdit*>(control)) {
    richMemo->setPlainText(BoundPropText(object, property, false));
  } else if (auto* progress = qobject_cast<QProgressBar*>(control)) {
    // Progress bars and spin boxes also declare "value", so their branches must stay ahead of the
    // generic one to keep the integer conversion.
    progress->setValue(value.AsInteger());
  } else if (auto* spin = qobject_cast<QSpinBox*>(control)) {
    CheckIntegerSpin(control, property);
    spin->setValue(value.AsInteger());
  } else if (qobject_cast<QDoubleSpinBox*>(control)) {
    CheckIntegerSpin(control, property);
  } else if (IsCheckControl(control)) {
    const std::string name = GetPropAsString(&object, &property, false);
    const char first = name.empty() ? ' ' : name.front();
    // Only the first letter decides: True and yes check the control, while False, 1 and an empty
    // text uncheck it.
    control->setProperty("checked", first == 'T' || first == 'Y' || first == 't' || first == 'y');
  } else if (DeclaresQtProperty(control, "value")) {
    control->setProperty("value", DeclaresTextProperty(control, "value") ? QVariant(BoundPropText(object, property, false))
                                                                         : QVariant(value.AsDouble()));
  } else if (DeclaresQtProperty(control, "text")) {
    // An edit shows money exactly, so that writing it back loses nothing.
    const auto* widget = qobject_cast<const QWidget*>(control);
    // A widget that cannot take the focus counts as display only and shows the property's usual
    // text.
    const bool editable = widget != nullptr && widget->focusPolicy() != Qt::NoFocus;
    control->setProperty("text", property.Kind == TPropKind::Currency && editable
                                     ? ToQString(value.AsCurrency().ToString())
                                     : BoundPropText(object, property, false));
  }
}

Variant ControlToVariant(const QObject* control, const TPropInfo& property) {
  // A text the box does not take is refused in its own words, even while
  // the focus is still in it, never bound as 0 or another number.
  if (const auto* money = qobject_cast<const TQorMoneyEditBase*>(control)) money->CheckText();
  if (const auto* date = qobject_cast<const TQORCustomCalendarEdit*>(control)) {
    // An empty text gives 0 for a number, date or time. Otherwise Date and DateTime kinds take the
    // date itself, and the remaining kinds take the text as shown.
    const std::string text = date->GetCalendarDate();
    if (text.empty() && IsZeroWhenEmptyKind(property.Kind)) return Variant(static_cast<int32_t>(0));
    // A date shown as loaded goes back as it was, its time of day too.
    if (property.Kind == TPropKind::Date || property.Kind == TPropKind::DateTime)
      return Variant::FromDate(date->GetDate());
    return Variant(text);
  }
  Variant value;
  if (const auto* combo = qobject_cast<const QComboBox*>(control)) {
    // Typed text that names no item also yields an empty key, which becomes 0 below for a number
    // or date. The combo has to be validated beforehand to tell it from a blank one.
    value = Variant(KeyValueForComboBox(combo));
  } else if (const auto* incCombo = qobject_cast<const TIncCombo*>(control)) {
    value = Variant(incCombo->GetKeyValueOrItem());
  } else if (IsRadioGroup(control)) {
    const QStringList values = control->property("itemValues").toStringList();
    const int index = control->property("itemIndex").toInt();
    // Returning here bypasses the rule at the end, so a number property gets an unset value and
    // not 0.
    if (index < 0 || index >= values.size()) return Variant();  // no selection: nothing to bind
    value = Variant(ToLatin1(values[index]));
  } else if (IsCheckControl(control)) {
    value = Variant(control->property("checked").toBool());
  } else if (const auto* spin = qobject_cast<const QSpinBox*>(control)) {
    value = Variant(static_cast<double>(spin->value()));
  } else if (const auto* doubleSpin = qobject_cast<const QDoubleSpinBox*>(control)) {
    value = Variant(doubleSpin->value());
  } else if (const auto* progress = qobject_cast<const QProgressBar*>(control)) {
    value = Variant(static_cast<int32_t>(progress->value()));
  } else if (TakesExactMoney(control, property)) {
    value = Variant(ToLatin1(control->property("currencyValue").toString()));
  } else if (DeclaresQtProperty(control, "floatValue")) {
    value = Variant(control->property("floatValue").toDouble());
  } else if (DeclaresQtProperty(control, "currencyValue")) {
    value = Variant(ToLatin1(control->property("currencyValue").toString()));
  } else if (DeclaresTextProperty(control, "value")) {
    value = Variant(ToLatin1(control->property("value").toString()));
  } else if (DeclaresQtProperty(control, "value")) {
    value = Variant(control->property("value").toDouble());
  } else if (DeclaresQtProperty(control, "text")) {
    value = Variant(ToLatin1(control->property("text").toString()));
  } else if (const auto* memo = qobject_cast<const QPlainTextEdit*>(control)) {
    value = Variant(ToLatin1(memo->toPlainText()));
  } else if (const auto* richMemo = qobject_cast<const QTextEdit*>(control)) {
    value = Variant(ToLatin1(richMemo->toPlainText()));
  } else {
    // An unrecognized control reads as empty text, and so as 0 for a number.
    value = Variant(std::string());
  }
  // Applies to every branch above that gave a text: an emptied edit binds as a zero Currency for
  // money and as integer 0 for the other kinds listed. Only a wholly empty string counts; a single
  // blank is passed on.
  if (value.VarType() == TVarType::String && value.AsString().empty() && IsZeroWhenEmptyKind(property.Kind))
    return property.Kind == TPropKind::Currency ? Variant(Currency()) : Variant(static_cast<int32_t>(0));
  return value;
}

// Undoes the loading of a combo, where an enumeration is written as its ordinal: the key "3" gives
// the integer 3. An empty key, from a blank combo or a text that is no item, gives the text NULL,
// which keeps it apart from ordinal 0.
Variant EnumerationFromComboKey(const Variant& key) {
  const std::string text = key.AsString();
  if (text.empty()) return Variant("NULL");
  return Variant(Variant(text).AsInteger());
}
