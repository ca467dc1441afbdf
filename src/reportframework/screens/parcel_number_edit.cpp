/*
 * Equips a masked edit for parcel numbers and moves numbers in and out of it.
 * SetPartialParcelNbrMask applies the mask from the system options and attaches a link object,
 * which forwards the edit's changes, exits and clicks to the option handlers. Through the
 * IParcelNbrEdit interface those handlers read and write the edit in return.
 */
#include "reportframework/screens/parcel_number_edit.h"

#include <QEvent>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVariant>

#include "ui/controls/mask_edit.h"
#include "ground/values/text_basics.h"
#include "ui/widgets/latin1_text.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"

namespace {

// The masked edit as the option handlers see it; lives as the edit's child.
class TParcelNbrEditLink : public QObject, public IParcelNbrEdit {
 public:
  explicit TParcelNbrEditLink(TQORMaskEdit* edit) : QObject(edit), FEdit(edit) {
    // textChanged also fires for text set by code, so a SetText from inside the handler that
    // alters the text comes back through here.
    connect(edit, &QLineEdit::textChanged, this, [this] { FOption.ParcelNbrChange(FEdit, this); });
    connect(edit, &QLineEdit::editingFinished, this, [this] { FOption.ParcelNbrExit(FEdit); });
    edit->installEventFilter(this);
  }

  bool Modified() const override { return FEdit->isModified(); }
  void SetModified(bool value) override { FEdit->setModified(value); }
  std::string Text() const override { return ToLatin1(FEdit->MaskedText()); }
  void SetText(const std::string& value) override { ShowParcelNbr(*FEdit, value); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == FEdit && event->type() == QEvent::MouseButtonRelease) {
      FOption.ParcelNbrClick(FEdit, this);
      // In a blank masked edit a click could leave the cursor in the middle of the mask; typing
      // should start at its front. A selection is left alone, as moving the cursor would drop it.
      if (FEdit->IsBlank() && !FEdit->hasSelectedText()) FEdit->setCursorPosition(0);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  TQORMaskEdit* FEdit;
  TSysOption FOption;
};

}  // namespace

void SetPartialParcelNbrMask(TQORMaskEdit* edit) {
  // The mask sets the case itself.
  edit->setValidator(nullptr);
  edit->SetEditMask(TCachedSysOption().GetPartialParcelNbrFormat());
  // The property marks an edit that already has its link. A repeated call renews only the mask; a
  // second link would run each handler twice.
  if (edit->property("parcelNbrHandlers").toBool()) return;
  edit->setProperty("parcelNbrHandlers", true);
  new TParcelNbrEditLink(edit);
}

TQORMaskEdit* NewPartialParcelNbrEdit(QWidget* parent, const char* name) {
  auto* edit = new TQORMaskEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  SetPartialParcelNbrMask(edit);
  // Empties the edit so that displayText shows the bare mask for measuring: 15 positions are
  // measured as 17 zeros.
  edit->clear();
  // Wide enough for the whole mask in digits, with a little room, and no
  // wider: the quick-search panel is narrow.
  const QString digits(edit->displayText().size() + 2, QLatin1Char('0'));
  QStyleOptionFrame frame;
  frame.initFrom(edit);
  const QSize text(edit->fontMetrics().horizontalAdvance(digits), edit->fontMetrics().height());
  edit->setMinimumWidth(edit->style()->sizeFromContents(QStyle::CT_LineEdit, &frame, text, edit).width());
  return edit;
}

std::string TypedParcelNbr(const TQORMaskEdit& edit) {
  if (edit.IsBlank()) return {};
  const std::string text = ToLatin1(edit.MaskedText());
  // Trimming under a mask would cut a blank last position, so "12-3 " stays as it is there and
  // becomes "12-3" without a mask.
  return edit.inputMask().isEmpty() ? Trim(text) : text;
}

void ShowParcelNbr(TQORMaskEdit& edit, const std::string& number) {
  edit.setText(ToQString(number));
  // Typing starts at the first position of an emptied edit.
  if (number.empty()) edit.setCursorPosition(0);
}
