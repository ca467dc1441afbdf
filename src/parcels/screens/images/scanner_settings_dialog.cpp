/*
 * Builds a dialog out of the options a scanner reports and keeps its controls in step with the
 * device. The constructor walks the option list and NewControl makes the control for an option,
 * whose signal sends a changed copy to Apply. Apply writes the copy to the device, reads the
 * option list again and calls Refresh, which puts the values back with the controls' signals
 * blocked, so the round ends there. Run shows the dialog modally or in an event loop of its own,
 * where TOwnerCloseHold turns a close of the owner's window into a cancel.
 */
#include "parcels/screens/images/scanner_settings_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QEventLoop>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QStringList>
#include <QTimer>
#include <QVBoxLayout>
#include <climits>
#include <cmath>

#include "foundation/services/dialogs/message_dialogs.h"
#include "ui/widgets/latin1_text.h"
#include "ui/widgets/range_spin_box.h"

namespace {

// While the dialog waits beside its owner's window, closing that window
// cancels the dialog instead; the window closes once the scan has given up,
// so that nothing it holds (the open database) goes from under the scan.
class TOwnerCloseHold : public QObject {
 public:
  TOwnerCloseHold(QWidget* window, QDialog& dialog) : FWindow(window), FDialog(dialog) {
    if (FWindow) FWindow->installEventFilter(this);
  }
  // The held-back close is queued, not made here, so it runs only once control is back in an event
  // loop. The lambda keeps a QPointer, which is null if the window has gone by then.
  ~TOwnerCloseHold() override {
    if (!FWindow) return;
    FWindow->removeEventFilter(this);
    if (FCloseAsked)
      QTimer::singleShot(0, FWindow, [window = FWindow] {
        if (window) window->close();
      });
  }
  bool CloseAsked() const { return FCloseAsked; }

 protected:
  // Ignoring the event and returning true keeps the window open and the event from reaching it.
  // The reject() ends the loop in Run through the dialog's finished signal.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != FWindow || event->type() != QEvent::Close) return QObject::eventFilter(watched, event);
    FCloseAsked = true;
    event->ignore();
    FDialog.reject();
    return true;
  }

 private:
  QPointer<QWidget> FWindow;
  QDialog& FDialog;
  bool FCloseAsked = false;
};

bool IsNumber(const TScannerOption& option) {
  return option.Kind == TScannerOption::Int || option.Kind == TScannerOption::Fixed;
}

// A number option of more than one value is edited as a list "1, 2, 3".
bool IsNumberArray(const TScannerOption& option) {
  // Size is in bytes, four to a number: 4 is a single value, 12 is an array of three.
  return IsNumber(option) && option.Size > int(sizeof(int32_t));
}

QString NumberText(double value) {
  return QString::number(value, 'g', 10);
}

QString ValuesText(const std::vector<double>& values) {
  QStringList parts;
  for (double value : values) parts << NumberText(value);
  return parts.join(QStringLiteral(", "));
}

// The decimals follow from the step: 0.05 gives -log10 = 1.3, rounded up to 2. Four is the most,
// so a step of 1/65536, which would need five, gets four. Whole steps need none, and a fixed
// number without a step gets two.
int Decimals(const TScannerOption& option) {
  if (option.Kind != TScannerOption::Fixed) return 0;
  if (option.Step > 0 && option.Step < 1) return std::min(4, int(std::ceil(-std::log10(option.Step))));
  return option.Step >= 1 ? 0 : 2;
}

// The range's limits; a number without a range may take any value of its kind.
std::pair<double, double> Limits(const TScannerOption& option) {
  if (option.Constraint == TScannerOption::Range) return {option.Minimum, option.Maximum};
  // A SANE fixed number has 16 bits before the point, sign included, which sets these bounds.
  if (option.Kind == TScannerOption::Fixed) return {-32768.0, 32767.0};
  return {double(INT_MIN), double(INT_MAX)};
}

QString Suffix(const TScannerOption& option) {
  return option.Unit.empty() ? QString() : QStringLiteral(" ") + ToQString(option.Unit);
}

// A long choice does not widen the page: the list opens as wide as it needs.
QComboBox* NewList() {
  auto* list = new QComboBox;
  list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  list->setMinimumContentsLength(16);
  return list;
}

}  // namespace

// The device is held by reference and must outlive the dialog.
TQorScannerSettingsDialog::TQorScannerSettingsDialog(TSaneDevice& device, const std::string& scannerName,
                                                     QWidget* parent)
    : QDialog(parent), FDevice(device), FOptions(device.Options()) {
  setObjectName(QStringLiteral("QorScannerSettingsDialog"));
  setWindowTitle(ToQString(scannerName));
  auto* page = new QWidget;
  auto* pageLayout = new QVBoxLayout(page);
  QFormLayout* form = nullptr;
  const auto section = [&](const QString& title) {
    auto* group = new QGroupBox(title, page);
    form = new QFormLayout(group);
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    pageLayout->addWidget(group);
  };
  for (const TScannerOption& option : FOptions) {
    if (option.Kind == TScannerOption::Group) {
      section(ToQString(option.Title));
      continue;
    }
    // Options listed ahead of the first group still need a form, so they go into a box without a
    // title.
    if (!form) section(QString());
    QWidget* control = NewControl(option);
    control->setObjectName(ToQString(option.Name));
    control->setToolTip(ToQString(option.Description));
    // Refresh finds the control again by this number after the option list has been replaced.
    FControls[option.Number] = control;
    // Check boxes and buttons carry the title themselves, so a label would show it twice.
    const bool labelled = option.Kind != TScannerOption::Bool && option.Kind != TScannerOption::Button;
    if (labelled) {
      form->addRow(ToQString(option.Title) + QStringLiteral(":"), control);
    } else {
      form->addRow(control);
    }
  }
  pageLayout->addStretch(1);
  auto* scroller = new QScrollArea(this);
  scroller->setWidget(page);
  scroller->setWidgetResizable(true);
  scroller->setFrameShape(QFrame::NoFrame);
  scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

  auto* buttons = new QDialogButtonBox(this);
  ScanButton = buttons->addButton(QStringLiteral("&Scan"), QDialogButtonBox::AcceptRole);
  ScanButton->setObjectName(QStringLiteral("ScanButton"));
  ScanButton->setDefault(true);
  buttons->addButton(QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(scroller, 1);
  layout->addWidget(buttons);
  // The controls are still empty here. Refresh can fill them only now that they sit in their
  // forms, because it reaches the labels through the parent's layout.
  Refresh();

  // The whole page when it fits, else as much as the screen allows with a scroll bar.
  const QSize wanted = page->sizeHint() + QSize(40, buttons->sizeHint().height() + 40);
  // At most 85 percent of the free screen: a height of 1000 leaves 850 for the dialog.
  const QSize room = screen() ? screen()->availableSize() * 0.85 : QSize(1024, 600);
  resize(std::min(wanted.width(), room.width()), std::min(wanted.height(), room.height()));
}

// The handlers hold a copy of the option as it was when the dialog was built and replace only its
// value before handing it to Apply. The control has no parent until the constructor adds it to a
// form.
QWidget* TQorScannerSettingsDialog::NewControl(const TScannerOption& option) {
  switch (option.Kind) {
    case TScannerOption::Bool: {
      auto* box = new QCheckBox(ToQString(option.Title));
      connect(box, &QCheckBox::toggled, this, [this, option](bool checked) {
        TScannerOption changed = option;
        changed.Values = {checked ? 1.0 : 0.0};
        Apply(changed);
      });
      return box;
    }
    case TScannerOption::Button: {
      auto* button = new QPushButton(ToQString(option.Title));
      // An auto-default button becomes the one Enter presses when it gets the focus, in place of
      // Scan.
      button->setAutoDefault(false);
      button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
      connect(button, &QPushButton::clicked, this, [this, option] { Apply(option); });
      return button;
    }
    case TScannerOption::String: {
      if (option.Constraint == TScannerOption::TextList) {
        auto* list = NewList();
        for (const std::string& choice : option.TextChoices) list->addItem(ToQString(choice));
        // activated comes only from the user's choice, not from setCurrentIndex.
        connect(list, &QComboBox::activated, this, [this, option, list](int) {
          TScannerOption changed = option;
          changed.Text = ToLatin1(list->currentText());
          Apply(changed);
        });
        return list;
      }
      auto* edit = new QLineEdit;
      // SANE counts the closing null in a string's size, so a size of 32 leaves room for 31
      // characters.
      if (option.Size > 1) edit->setMaxLength(option.Size - 1);
      connect(edit, &QLineEdit::editingFinished, this, [this, option, edit] {
        TScannerOption changed = option;
        changed.Text = ToLatin1(edit->text());
        Apply(changed);
      });
      return edit;
    }
    default:
      break;
  }
  // Tested before the number list below, so an array is edited as text even when its values are
  // constrained to a list.
  if (IsNumberArray(option)) {
    auto* edit = new QLineEdit;
    connect(edit, &QLineEdit::editingFinished, this, [this, option, edit] {
      TScannerOption changed = option;
      changed.Values.clear();
      // Empty parts are dropped, so "1,,3" gives 1 and 3. A part of blanks only is kept and fails
      // as a number.
      for (const QString& part : edit->text().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        changed.Values.push_back(part.trimmed().toDouble(&ok));
        if (!ok) {
          MsgDlg("\"" + ToLatin1(part.trimmed()) + "\" is not a number.", mtError, TMsgDlgButtons{mbOK}, 0);
          // Nothing has been written yet; this puts back the values last read from the scanner.
          Refresh();
          return;
        }
      }
      Apply(changed);
    });
    return edit;
  }
  if (option.Constraint == TScannerOption::NumberList) {
    auto* list = NewList();
    // The number travels as item data, so the unit in the text never has to be parsed and Refresh
    // can look the entry up by value.
    for (double choice : option.NumberChoices) list->addItem(NumberText(choice) + Suffix(option), choice);
    connect(list, &QComboBox::activated, this, [this, option, list](int) {
      TScannerOption changed = option;
      changed.Values = {list->currentData().toDouble()};
      Apply(changed);
    });
    return list;
  }
  // Typing changes nothing until Enter or leaving the box.
  auto* spin = new TQorDoubleSpinBox;
  spin->setKeyboardTracking(false);
  // Set before Refresh gives the range and the value, since the spin box rounds both to its
  // decimals.
  spin->setDecimals(Decimals(option));
  spin->setSuffix(Suffix(option));
  connect(spin, &QDoubleSpinBox::valueChanged, this, [this, option](double value) {
    TScannerOption changed = option;
    changed.Values = {value};
    Apply(changed);
  });
  return spin;
}

void TQorScannerSettingsDialog::Apply(TScannerOption option) {
  try {
    FDevice.SetOption(option);
  } catch (const std::exception& error) {
    MsgDlg(error.what(), mtError, TMsgDlgButtons{mbOK}, 0);
  }
  // Whether taken, rounded or refused, every control shows the scanner's values.
  try {
    // Read in a try of its own, so it also happens after a refused write. If reading fails, the
    // old list stays and Refresh shows that.
    FOptions = FDevice.Options();
  } catch (const std::exception& error) {
    MsgDlg(error.what(), mtError, TMsgDlgButtons{mbOK}, 0);
  }
  Refresh();
}

void TQorScannerSettingsDialog::Refresh() {
  for (const TScannerOption& option : FOptions) {
    const auto found = FControls.find(option.Number);
    // Groups are in the list but have no control.
    if (found == FControls.end()) continue;
    QWidget* control = found->second;
    // setChecked and setValue would otherwise emit their change signals and lead back into Apply.
    const QSignalBlocker quiet(control);
    control->setEnabled(option.Active && option.Settable);
    if (auto* form = qobject_cast<QFormLayout*>(control->parentWidget()->layout()))
      if (QWidget* label = form->labelForField(control)) label->setEnabled(control->isEnabled());
    const double value = option.Values.empty() ? 0.0 : option.Values[0];
    if (auto* box = qobject_cast<QCheckBox*>(control)) {
      box->setChecked(value != 0);
    } else if (auto* spin = qobject_cast<QDoubleSpinBox*>(control)) {
      const auto [minimum, maximum] = Limits(option);
      // The range goes first because setValue clamps: under the spin box's default range, which
      // ends near 100, a value of 300 would be cut.
      spin->setRange(minimum, maximum);
      spin->setSingleStep(option.Step > 0 ? option.Step : 1);
      spin->setValue(value);
    } else if (auto* list = qobject_cast<QComboBox*>(control)) {
      // A value that is not among the entries gives index -1, so the list shows no choice.
      list->setCurrentIndex(option.Kind == TScannerOption::String ? list->findText(ToQString(option.Text))
                                                                  : list->findData(value));
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
      edit->setText(option.Kind == TScannerOption::String ? ToQString(option.Text) : ValuesText(option.Values));
    }
  }
}

// Looks in the options as last read and stops at the first with this name; a group gives nullptr
// too.
QWidget* TQorScannerSettingsDialog::Control(const std::string& optionName) const {
  for (const TScannerOption& option : FOptions) {
    if (option.Name != optionName) continue;
    const auto found = FControls.find(option.Number);
    return found == FControls.end() ? nullptr : found->second;
  }
  return nullptr;
}

bool TQorScannerSettingsDialog::Run(bool modal) {
  if (modal) return exec() == QDialog::Accepted;
  // Beside the other windows: the events run here until the dialog closes,
  // as they do while a modal one is open.
  setWindowModality(Qt::NonModal);
  // Destroyed after the result below has been worked out, so the window's close is queued only
  // when the answer is settled.
  TOwnerCloseHold hold(parentWidget() ? parentWidget()->window() : nullptr, *this);
  QEventLoop loop;
  connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
  show();
  loop.exec();
  // A close asked for counts as a cancel even if the result says Scan.
  return result() == QDialog::Accepted && !hold.CloseAsked();
}
