/*
 * Builds a modal error window once and refits it for each error. The constructor lays out header,
 * message, technical text, buttons and footer; the two text setters then store and show their
 * texts, and exec picks the view before the modal loop starts. A user text that is blank after
 * trimming marks a plain error, which offers no way to the details. Both texts persist between
 * runs, so a caller sets both before each exec.
 */
#include "framework/screens/exception_dialog.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

#include "ground/values/text_basics.h"
#include "ui/widgets/forms/gradients.h"
#include "ui/widgets/latin1_text.h"
#include "ui/widgets/metadata/archive_form.h"

namespace {

// Returns the control it names, so that creation, naming and assignment fit in one expression;
// ownership stays with the Qt parent given to the constructor.
template <class T>
T* ErrorDialogNamed(T* control, const char* name) {
  control->setObjectName(name);
  return control;
}

}  // namespace

TQORExceptionDialogForm::TQORExceptionDialogForm(QWidget* parent) : TQorSecondaryForm(parent) {
  FormCreate();
  setObjectName("TQORExceptionDialogForm");
  setWindowTitle("Error");
  const QString title = ToQString(ProductTitle());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);

  DialogHeaderPanel = ErrorDialogNamed(new TQorGradient(this), "DialogHeaderPanel");
  auto* header = new QHBoxLayout(DialogHeaderPanel);
  DialogHeaderGradientLabel = ErrorDialogNamed(new QLabel(title, DialogHeaderPanel), "DialogHeaderGradientLabel");
  QFont bold = DialogHeaderGradientLabel->font();
  bold.setBold(true);
  DialogHeaderGradientLabel->setFont(bold);
  header->addWidget(DialogHeaderGradientLabel);
  layout->addWidget(DialogHeaderPanel);

  auto* message = new QHBoxLayout();
  message->setContentsMargins(10, 4, 10, 4);
  Image = ErrorDialogNamed(new QLabel(this), "Image");
  Image->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32));
  Image->setAlignment(Qt::AlignTop);
  lblUserError = ErrorDialogNamed(new QLabel(this), "lblUserError");
  lblUserError->setWordWrap(true);
  lblUserError->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Error texts can contain characters such as < that Qt's automatic format detection could take
  // for markup.
  lblUserError->setTextFormat(Qt::PlainText);
  message->addWidget(Image);
  message->addWidget(lblUserError, 1);
  layout->addLayout(message, 1);

  memSystemError = ErrorDialogNamed(new QPlainTextEdit(this), "memSystemError");
  memSystemError->setReadOnly(true);
  memSystemError->setMinimumHeight(40);
  auto* details = new QHBoxLayout();
  details->setContentsMargins(10, 0, 10, 0);
  details->addWidget(memSystemError);
  layout->addLayout(details, 2);

  auto* buttons = new QHBoxLayout();
  buttons->setContentsMargins(10, 0, 10, 4);
  lblMavrel = ErrorDialogNamed(new QLabel(title, this), "lblMavrel");
  btnShowDetails = ErrorDialogNamed(new QPushButton("&Details", this), "btnShowDetails");
  btnHideDetails = ErrorDialogNamed(new QPushButton("&Details", this), "btnHideDetails");
  btnOK = ErrorDialogNamed(new QPushButton("OK", this), "btnOK");
  btnOK->setDefault(true);
  buttons->addWidget(lblMavrel, 1);
  buttons->addWidget(btnShowDetails);
  buttons->addWidget(btnHideDetails);
  buttons->addWidget(btnOK);
  layout->addLayout(buttons);

  pnlBottomGradient = ErrorDialogNamed(new TQorGradient(this), "pnlBottomGradient");
  auto* footer = new QHBoxLayout(pnlBottomGradient);
  footer->setContentsMargins(6, 2, 6, 2);
  DialogFooterGradientLabel = ErrorDialogNamed(new QLabel(pnlBottomGradient), "DialogFooterGradientLabel");
  footer->addWidget(DialogFooterGradientLabel);
  // The footer starts where the product name ends, less 75 pixels; a short
  // name leaves it at the left edge.
  auto* bottom = new QHBoxLayout();
  // With a name 200 pixels wide the margin is 125; with one 60 wide, -15 is raised to 0.
  bottom->setContentsMargins(std::max(0, lblMavrel->sizeHint().width() - 75), 0, 0, 0);
  bottom->addWidget(pnlBottomGradient);
  layout->addLayout(bottom);

  setTabOrder(btnOK, btnShowDetails);
  setTabOrder(btnShowDetails, btnHideDetails);
  setTabOrder(btnHideDetails, memSystemError);
  connect(btnShowDetails, &QPushButton::clicked, this, [this] { ShowDetail(true); });
  connect(btnHideDetails, &QPushButton::clicked, this, [this] { ShowDetail(false); });
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  resize(420, FNoDetailHeight);
  ControlColors()->SetScreenColor(this);
}

void TQORExceptionDialogForm::SetUserFriendlyError(const std::string& text) {
  FUserError = text;
  lblUserError->setText(ToQString(text));
}

// The text is kept as well as shown, because exec copies it to the message label for a plain
// error.
void TQORExceptionDialogForm::SetDatabaseSystemError(const std::string& text) {
  FSystemError = text;
  memSystemError->setPlainText(ToQString(text));
}

// Collapsing sets minimum and maximum to the same height, 182 by default, which forces the window
// down to it; the maximum is then released so that the user can still enlarge the window. The
// minimum stays in force until the next call.
void TQORExceptionDialogForm::ShowDetail(bool show) {
  memSystemError->setVisible(show);
  const int height = show ? FDetailHeight : FNoDetailHeight;
  setMinimumHeight(height);
  setMaximumHeight(show ? QWIDGETSIZE_MAX : height);
  resize(width(), height);
  setMaximumHeight(QWIDGETSIZE_MAX);
  const bool plainError = Trim(FUserError).empty();
  // At most one of the two buttons is visible, and as they share a caption they look like a single
  // toggle.
  btnShowDetails->setVisible(!show && !plainError);
  btnHideDetails->setVisible(show && !plainError);
  (show ? btnHideDetails : btnOK)->setFocus();
}

// Starts collapsed because the previous error may have left the details open. For a plain error
// FShowDetailOnError has no effect.
int TQORExceptionDialogForm::exec() {
  ShowDetail(false);
  if (Trim(FUserError).empty()) {
    // A plain error: its message is the only text, without Details.
    lblUserError->setText(ToQString(FSystemError));
  } else if (FShowDetailOnError) {
    ShowDetail(true);
  }
  return TQorSecondaryForm::exec();
}
