#include "ui/widgets/qt_message_box.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <map>

#include "ui/widgets/dialog_buttons.h"
#include "ui/widgets/latin1_text.h"
#include "ui/widgets/qt_cursor_display.h"

namespace {

QMessageBox::Icon IconOf(TMsgDlgType type) {
  switch (type) {
    case mtWarning:
      return QMessageBox::Warning;
    case mtError:
      return QMessageBox::Critical;
    case mtInformation:
      return QMessageBox::Information;
    case mtConfirmation:
      return QMessageBox::Question;
    case mtCustom:
      break;
  }
  return QMessageBox::NoIcon;
}

// Escape and the close box press only the button chosen for them, so the
// other buttons must not look like a "reject" to the message box.
QMessageBox::ButtonRole RoleOf(TMsgDlgBtn button) {
  switch (button) {
    case mbYes:
      return QMessageBox::YesRole;
    case mbNo:
      return QMessageBox::NoRole;
    case mbOK:
      return QMessageBox::AcceptRole;
    case mbCancel:
      return QMessageBox::RejectRole;
    case mbHelp:
      return QMessageBox::HelpRole;
    default:
      return QMessageBox::ActionRole;
  }
}

// X and Y place the box where given; a missing one keeps its centred place.
void PlaceBox(QMessageBox& box, const TMessageDialogRequest& request) {
  if (request.X < 0 && request.Y < 0) return;
  box.adjustSize();
  QRect area = box.parentWidget() != nullptr ? box.parentWidget()->window()->frameGeometry()
                                             : QGuiApplication::primaryScreen()->availableGeometry();
  const QPoint centred = area.center() - QPoint(box.width() / 2, box.height() / 2);
  box.move(request.X >= 0 ? request.X : centred.x(), request.Y >= 0 ? request.Y : centred.y());
}

}  // namespace

QString MessageBoxShownText(const QString& message) {
  constexpr int MaxLines = 30;
  constexpr int MaxWord = 100;
  // A word longer than a line (a path) is never wrapped by the box, which
  // would widen off the screen: it is broken into lines of its own.
  QStringList lines;
  for (const QString& line : message.split(QLatin1Char('\n'))) {
    QStringList words;
    for (QString word : line.split(QLatin1Char(' '))) {
      while (word.size() > MaxWord) {
        words << word.left(MaxWord) + QLatin1Char('\n');
        word = word.mid(MaxWord);
      }
      words << word;
    }
    lines << words.join(QLatin1Char(' ')).replace(QStringLiteral("\n "), QStringLiteral("\n"));
  }
  QString shown = lines.join(QLatin1Char('\n'));
  const QStringList shownLines = shown.split(QLatin1Char('\n'));
  if (shownLines.size() <= MaxLines) return shown;
  // Taller than the screen: the first lines here, the whole under the details.
  return shownLines.mid(0, MaxLines).join(QLatin1Char('\n')) +
         QStringLiteral("\n...\n\nThe whole message is under \"Show Details...\".");
}

std::string MessageBoxCaption(TMsgDlgType DialogType) {
  switch (DialogType) {
    case mtWarning:
      return "Warning";
    case mtError:
      return "Error";
    case mtInformation:
      return "Information";
    case mtConfirmation:
      return "Confirm";
    case mtCustom:
      break;
  }
  return ToLatin1(QGuiApplication::applicationDisplayName());
}

TMessageDialogAnswer ShowQtMessageBox(const TMessageDialogRequest& request, QWidget* Parent) {
  QMessageBox box(Parent);
  box.setWindowTitle(ToQString(request.Caption.empty() ? MessageBoxCaption(request.DialogType) : request.Caption));
  box.setIcon(IconOf(request.DialogType));
  box.setTextFormat(Qt::PlainText);
  const QString message = ToQString(request.Message);
  const QString shown = MessageBoxShownText(message);
  box.setText(shown);
  // A message the box cannot show whole on the screen is there whole too,
  // in the details' scrolled box.
  if (shown.endsWith(QStringLiteral("\"Show Details...\"."))) box.setDetailedText(message);

  std::map<QAbstractButton*, TMsgDlgBtn> buttons;
  QPushButton* help = nullptr;
  for (const TDialogButtonText& text : DialogButtonTexts) {
    if (!request.Buttons.Contains(text.Button)) continue;
    QPushButton* button = box.addButton(QString::fromLatin1(text.MessageBoxCaption), RoleOf(text.Button));
    button->setObjectName(QString::fromLatin1(text.Name));
    buttons[button] = text.Button;
    if (text.Button == mbHelp) help = button;
  }
  const auto buttonFor = [&](TMsgDlgBtn wanted) {
    for (const auto& [button, kind] : buttons)
      if (kind == wanted) return static_cast<QPushButton*>(button);
    return static_cast<QPushButton*>(nullptr);
  };
  TMsgDlgBtn chosen;
  if (request.DefaultButton && request.Buttons.Contains(*request.DefaultButton))
    box.setDefaultButton(buttonFor(*request.DefaultButton));
  else if (DefaultMessageButton(request.Buttons, chosen))
    box.setDefaultButton(buttonFor(chosen));
  if (EscapeMessageButton(request.Buttons, chosen)) box.setEscapeButton(buttonFor(chosen));

  QCheckBox* doNotShowAgain = nullptr;
  if (request.WithDoNotShowAgain) {
    doNotShowAgain = new QCheckBox(QStringLiteral("Do not show this message again"));
    doNotShowAgain->setObjectName(QStringLiteral("chkDoNotShowAgain"));
    box.setCheckBox(doNotShowAgain);
  }
  PlaceBox(box, request);

  TModalCursorScope defaultCursor;
  // There is no help file to open: Help leaves the box showing.
  do {
    box.exec();
  } while (help != nullptr && box.clickedButton() == help);

  TMessageDialogAnswer answer;
  const auto clicked = buttons.find(box.clickedButton());
  answer.Result = clicked != buttons.end() ? ModalResultOfButton(clicked->second) : mrCancel;
  answer.DoNotShowAgain = doNotShowAgain != nullptr && doNotShowAgain->isChecked();
  return answer;
}
