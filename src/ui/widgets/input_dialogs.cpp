/*
 * Builds and runs two modal text prompts and hands the typed text back as Latin-1. The input box
 * has its own dialog class because its buttons, default button and Escape handling depend on the
 * request; the query is put together on a plain QDialog with OK and Cancel. Both use the same
 * helpers for edit box, buttons and centring. Each call blocks in exec(), and the text is read
 * afterwards, while the dialog and its edit box still exist.
 */
#include "ui/widgets/input_dialogs.h"

#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "ui/widgets/dialog_buttons.h"
#include "ui/widgets/latin1_text.h"
#include "ui/widgets/qt_cursor_display.h"

namespace {

// The edit box is 164 of the dialog's horizontal units wide (four to an
// average character).
int EditBoxWidth(const QWidget& dialog) {
  // An average character 7 pixels wide gives 7 * 164 / 4 = 287 pixels, the room of 41 such
  // characters.
  return dialog.fontMetrics().averageCharWidth() * 164 / 4;
}

QLineEdit* AddEditBox(QDialog& dialog, QVBoxLayout& layout, const std::string& value) {
  auto* edit = new QLineEdit(ToQString(value), &dialog);
  edit->setObjectName(QStringLiteral("Edit"));
  // The box already holds the value here, so a longer one is cut to the limit too.
  edit->setMaxLength(static_cast<int>(InputTextMaxLength));
  edit->setMinimumWidth(EditBoxWidth(dialog));
  layout.addWidget(edit);
  return edit;
}

QPushButton* AddButton(QDialog& dialog, QHBoxLayout& row, const QString& name, const QString& caption) {
  auto* button = new QPushButton(caption, &dialog);
  button->setObjectName(name);
  // Buttons in a dialog are auto-default unless told otherwise, and one with the focus would take
  // Enter from the button set as default.
  button->setAutoDefault(false);
  row.addWidget(button);
  return button;
}

void CentreOnScreen(QDialog& dialog) {
  // The size must be settled before it is halved. On a 1920 x 1080 screen at the origin the centre
  // is (959, 539), so a 400 x 200 dialog goes to (759, 439).
  dialog.adjustSize();
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  dialog.move(screen.center() - QPoint(dialog.width() / 2, dialog.height() / 2));
}

// Escape presses the box's cancel button, or nothing when it has none; the
// close box always cancels.
class TInputBoxForm : public QDialog {
 public:
  TInputBoxForm(const TInputBoxRequest& request, QWidget* parent) : QDialog(parent) {
    setWindowTitle(ToQString(request.Caption));
    auto* layout = new QVBoxLayout(this);
    auto* prompt = new QLabel(ToQString(request.Prompt), this);
    prompt->setObjectName(QStringLiteral("Message"));
    prompt->setTextFormat(Qt::PlainText);
    prompt->setWordWrap(false);
    layout->addWidget(prompt);
    FEdit = AddEditBox(*this, *layout, std::string());

    auto* row = new QHBoxLayout();
    row->addStretch();
    // The buttons appear in the table's order; the request only says which are present.
    for (const TDialogButtonText& text : DialogButtonTexts) {
      if (!request.Buttons.Contains(text.Button)) continue;
      QPushButton* button = AddButton(*this, *row, QString::fromLatin1(text.Name), QString::fromLatin1(text.Name));
      // Help gets no connection here, so pressing it leaves the dialog open.
      if (text.Button != mbHelp) {
        const TModalResult result = ModalResultOfButton(text.Button);
        connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
      }
      FButtons[text.Button] = button;
    }
    row->addStretch();
    layout->addLayout(row);

    TMsgDlgBtn chosen;
    if (DefaultMessageButton(request.Buttons, chosen)) FButtons[chosen]->setDefault(true);
    // Cancel is preferred, then No. Escape clicks the button itself, so in a Yes/No box it ends
    // with No's result, while the close box gives mrCancel.
    FCancel = request.Buttons.Contains(mbCancel) ? FButtons[mbCancel]
              : request.Buttons.Contains(mbNo)   ? FButtons[mbNo]
                                                 : nullptr;
  }

  std::string Text() const { return ToLatin1(FEdit->text()); }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    // Caught before QDialog sees it, since QDialog would answer Escape with reject() and close
    // even a box without a cancel button.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
      if (FCancel != nullptr) FCancel->click();
      event->accept();
      return;
    }
    QDialog::keyPressEvent(event);
  }
  void reject() override { done(mrCancel); }

 private:
  QLineEdit* FEdit = nullptr;
  QPushButton* FCancel = nullptr;
  // Indexed by button; the entry of a button not requested stays null.
  std::array<QPushButton*, MsgDlgBtnCount> FButtons{};
};

}  // namespace

TInputBoxAnswer ShowQtInputBox(const TInputBoxRequest& request, QWidget* MainWindow) {
  TInputBoxForm form(request, MainWindow);
  // Otherwise the dialog is left to Qt, which places it over its parent.
  if (!request.CenterOnMainWindow || MainWindow == nullptr) CentreOnScreen(form);
  TModalCursorScope defaultCursor;
  const int result = form.exec();
  // The text is returned whichever button closed the box, so the caller must look at the result
  // first.
  return {result, form.Text()};
}

TInputQueryAnswer ShowQtInputQuery(const TInputQueryRequest& request, QWidget* MainWindow) {
  QDialog form(MainWindow);
  form.setWindowTitle(ToQString(request.Caption));
  auto* layout = new QVBoxLayout(&form);
  auto* prompt = new QLabel(ToQString(request.Prompt), &form);
  prompt->setObjectName(QStringLiteral("Prompt"));
  prompt->setTextFormat(Qt::PlainText);
  layout->addWidget(prompt);
  QLineEdit* edit = AddEditBox(form, *layout, request.Value);
  if (request.Masked) edit->setEchoMode(QLineEdit::Password);
  edit->selectAll();

  auto* row = new QHBoxLayout();
  row->addStretch();
  QPushButton* ok = AddButton(form, *row, QStringLiteral("OK"), QStringLiteral("OK"));
  QPushButton* cancel = AddButton(form, *row, QStringLiteral("Cancel"), QStringLiteral("Cancel"));
  row->addStretch();
  layout->addLayout(row);
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, &form, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, &form, &QDialog::reject);
  if (MainWindow == nullptr) CentreOnScreen(form);

  TModalCursorScope defaultCursor;
  // Closing without OK gives back the original value, not the edited or shortened text.
  if (form.exec() != QDialog::Accepted) return {false, request.Value};
  return {true, ToLatin1(edit->text())};
}
