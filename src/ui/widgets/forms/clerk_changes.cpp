/*
 * Keeps track of what the clerk changed on a form, so that closing it can ask before the changes
 * are lost. An application-wide event filter connects to each supported control as it is polished
 * and stores its value whenever it gains the focus. A change signal then leads to NoteChange,
 * which records the control and that stored value on the nearest form. ClerkChanged compares the
 * records with what the controls hold now, so a value put back by hand no longer counts. Install
 * the tracker before forms are shown, as controls polished earlier are not watched.
 */
#include "ui/widgets/forms/clerk_changes.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QVariant>
#include <algorithm>
#include <vector>

#include "foundation/services/dialogs/dialog_service.h"
#include "ui/widgets/forms/custom_form.h"

namespace {

const char* const LoseChangesQuestion =
    "You have made changes that are not saved.  If you close this window now, you will lose your changes.  Do you "
    "want to close it and lose your changes?";

const char* const ValueAtFocusInProperty = "valueAtFocusIn";
const char* const ChangeTrackedProperty = "clerkChangeTracked";

// The value a clerk sees in a box, button or memo; a null text for any other control.
QString ControlValue(const QWidget* control) {
  if (auto* edit = qobject_cast<const QLineEdit*>(control)) return edit->text();
  if (auto* memo = qobject_cast<const QPlainTextEdit*>(control)) return memo->toPlainText();
  // As HTML, so that a change of formatting alone counts too.
  if (auto* memo = qobject_cast<const QTextEdit*>(control)) return memo->toHtml();
  // Index and text together, such as "2|Red", tell apart items that show the same text as well as
  // text typed into the edit.
  if (auto* combo = qobject_cast<const QComboBox*>(control))
    return QString::number(combo->currentIndex()) + QLatin1Char('|') + combo->currentText();
  if (auto* box = qobject_cast<const QAbstractSpinBox*>(control)) return box->text();
  if (auto* button = qobject_cast<const QAbstractButton*>(control); button && button->isCheckable())
    return button->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
  return {};
}

// The nearest form that holds control.
QWidget* FormOf(QWidget* control) {
  for (QWidget* at = control->parentWidget(); at != nullptr; at = at->parentWidget())
    if (dynamic_cast<TQORCustomForm*>(at) != nullptr) return at;
  return nullptr;
}

// Before is the value to compare with. ForGood marks a change that counts whatever the control
// holds later, even once the control is gone and the pointer is null.
struct TClerkChange {
  QPointer<QWidget> Control;
  QString Before;
  bool ForGood = false;
};

// The changes noted on a form, kept as a child of it.
class TClerkChanges : public QObject {
 public:
  // The form owns the record and deletes it with itself. The class has no Q_OBJECT, so lookups
  // tell it from other children by this object name alone, and nothing else under a form may use
  // the name.
  explicit TClerkChanges(QWidget* form) : QObject(form) { setObjectName(QStringLiteral("ClerkChanges")); }

  static TClerkChanges* Of(const QWidget* form) {
    return form->findChild<TClerkChanges*>(QStringLiteral("ClerkChanges"), Qt::FindDirectChildrenOnly);
  }

  void Note(QWidget* control, const QString& before, bool forGood) {
    // One record per control, keeping the first value: a box changed from 10 to 12, left, entered
    // again and set back to 10 is compared with 10 and counts as unchanged. ForGood, once set,
    // stays set.
    for (TClerkChange& change : Changes)
      if (change.Control == control) {
        change.ForGood = change.ForGood || forGood;
        return;
      }
    Changes.push_back({control, before, forGood});
  }

  bool Any() const {
    return std::any_of(Changes.begin(), Changes.end(), [](const TClerkChange& change) {
      // A control that has been deleted has no value to compare, so its change counts only when
      // noted for good.
      return change.ForGood || (change.Control && ControlValue(change.Control) != change.Before);
    });
  }

  std::vector<TClerkChange> Changes;
};

bool InGrid(const QWidget* control) {
  for (const QWidget* at = control->parentWidget(); at != nullptr && !at->isWindow(); at = at->parentWidget())
    if (qobject_cast<const QAbstractItemView*>(at)) return true;
  return false;
}

// A change the clerk made in control: noted on its form with the value the
// control had when he entered it.
void NoteChange(QWidget* control) {
  // A drop-down's or number box's own edit is the box.
  if (QWidget* box = control->parentWidget(); box && qobject_cast<QLineEdit*>(control) &&
                                              (qobject_cast<QComboBox*>(box) || qobject_cast<QAbstractSpinBox*>(box)))
    control = box;
  QWidget* form = FormOf(control);
  // A control that is hidden or stands outside a form leaves no record.
  if (form == nullptr || !control->isVisible()) return;
  TClerkChanges* changes = TClerkChanges::Of(form);
  if (changes == nullptr) changes = new TClerkChanges(form);
  // Invalid when the control never had the focus, as with a tick box clicked without taking it.
  // There is then nothing to compare with, so the change is noted for good.
  const QVariant before = control->property(ValueAtFocusInProperty);
  // A cell's editor goes when the cell is left: its change counts for good.
  changes->Note(control, before.toString(), InGrid(control) || !before.isValid());
}

// Watches the signals a clerk's change of control gives, once.
void TrackChanges(QWidget* control) {
  // A control may be polished more than once; a second set of connections would note each change
  // twice.
  if (control->property(ChangeTrackedProperty).isValid()) return;
  // The memo and number box signals also fire when the program sets a value, so those changes
  // count only while the focus is in the control or in a child of it. The signals textEdited,
  // activated and clicked come from the user alone and need no such test.
  const auto focused = [control] { return control->hasFocus() || control->isAncestorOf(QApplication::focusWidget()); };
  if (auto* edit = qobject_cast<QLineEdit*>(control)) {
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit] { NoteChange(edit); });
  } else if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) {
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, focused] {
      if (focused()) NoteChange(memo);
    });
  } else if (auto* memo = qobject_cast<QTextEdit*>(control)) {
    QObject::connect(memo, &QTextEdit::textChanged, memo, [memo, focused] {
      if (focused()) NoteChange(memo);
    });
  } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
    QObject::connect(combo, &QComboBox::activated, combo, [combo] { NoteChange(combo); });
  } else if (auto* box = qobject_cast<QSpinBox*>(control)) {
    QObject::connect(box, &QSpinBox::valueChanged, box, [box, focused] {
      if (focused()) NoteChange(box);
    });
  } else if (auto* box = qobject_cast<QDoubleSpinBox*>(control)) {
    QObject::connect(box, &QDoubleSpinBox::valueChanged, box, [box, focused] {
      if (focused()) NoteChange(box);
    });
  } else if (auto* box = qobject_cast<QDateTimeEdit*>(control)) {
    QObject::connect(box, &QDateTimeEdit::dateTimeChanged, box, [box, focused] {
      if (focused()) NoteChange(box);
    });
  } else if (auto* button = qobject_cast<QAbstractButton*>(control);
             button && (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button))) {
    QObject::connect(button, &QAbstractButton::clicked, button, [button] { NoteChange(button); });
  } else {
    // Leaves before the mark is set, so the filter stores no focus value for controls of other
    // kinds.
    return;
  }
  control->setProperty(ChangeTrackedProperty, true);
}

// Sees the events of the whole application and answers false throughout, so it only watches and
// each event still reaches its control.
class TClerkChangeTracker : public QObject {
 public:
  explicit TClerkChangeTracker(QObject* parent) : QObject(parent) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!watched->isWidgetType()) return false;
    auto* control = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::Polish) {
      TrackChanges(control);
    } else if (event->type() == QEvent::FocusIn && control->property(ChangeTrackedProperty).isValid()) {
      // The filter runs before the control handles the event, so this is the value from before any
      // typing of this visit.
      control->setProperty(ValueAtFocusInProperty, ControlValue(control));
    }
    return false;
  }
};

}  // namespace

bool ClerkChanged(const QWidget* form) {
  if (const TClerkChanges* changes = TClerkChanges::Of(form); changes != nullptr && changes->Any()) return true;
  // This search goes through all levels, so changes on forms nested inside this one count as well.
  const QList<TClerkChanges*> held = form->findChildren<TClerkChanges*>(QStringLiteral("ClerkChanges"));
  return std::any_of(held.begin(), held.end(), [](const TClerkChanges* changes) { return changes->Any(); });
}

// Empties the records of the form and of those nested in it but keeps the record objects, which
// later changes fill again.
void ForgetClerkChanges(QWidget* form) {
  for (TClerkChanges* changes : form->findChildren<TClerkChanges*>(QStringLiteral("ClerkChanges")))
    changes->Changes.clear();
}

// True lets the caller go on closing. With no changes nothing is asked; otherwise only Yes agrees,
// and No is the default button. After a Yes the changes are forgotten, so asking again during the
// same close answers true without a second question.
bool MayLoseClerkChanges(QWidget* form) {
  if (!ClerkChanged(form)) return true;
  TMessageDialogRequest question;
  question.Message = LoseChangesQuestion;
  question.DialogType = mtWarning;
  question.Buttons = TMsgDlgButtons{mbYes, mbNo};
  question.DefaultButton = mbNo;
  if (DialogService().ShowMessageDialog(question).Result != mrYes) return false;
  ForgetClerkChanges(form);
  return true;
}

void InstallClerkChangeTracker() {
  // The application owns the tracker. When it is destroyed the pointer turns null, and a later
  // application can get a tracker of its own. A call before an application exists does nothing and
  // may be repeated.
  static QPointer<TClerkChangeTracker> installed;
  if (installed || QCoreApplication::instance() == nullptr) return;
  installed = new TClerkChangeTracker(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(installed);
}
