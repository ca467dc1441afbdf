/*
 * Edits a report letter in a rich text window and writes it back to its file. ShowReportLetterForm
 * drives the order: LoadLetter fills the editor and remembers the file name, the window runs
 * modally, and SaveLetter writes to that name, so loading must come first. A letter is read as RTF
 * or HTML but written as RTF, so an HTML letter changes format the first time it is saved.
 */
#include "reportframework/screens/report_letter_form.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>
#include <QVBoxLayout>
#include <stdexcept>

#include "platform/report/rtf_text.h"
#include "reportframework/rules/qor_routines.h"
#include "ui/widgets/alt_letter_stop.h"
#include "ui/widgets/latin1_text.h"

namespace {

// A letter file's text: UTF-8 when it says so, else ISO-8859-1.
QString LetterText(const QByteArray& bytes) {
  // Only the first 1024 bytes are searched, in lower case, so "charset=UTF-8" in the head is
  // recognised while a later declaration is not. The Latin-1 fallback maps every byte to a
  // character and cannot fail.
  const QByteArray head = bytes.left(1024).toLower();
  const bool utf8 = head.contains("charset=utf-8") || head.contains("charset=\"utf-8\"");
  return utf8 ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}

}  // namespace

TQorReportLetterForm::TQorReportLetterForm(QWidget* parent) : TVNSSecondaryForm(parent) {
  FormCreate();
  setObjectName(QStringLiteral("QorReportLetterForm"));
  setWindowTitle(QStringLiteral("Text for Letter"));
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  lblInstructions = new QLabel(QStringLiteral("Enter the text you wish to have on the letter."), this);
  lblInstructions->setObjectName(QStringLiteral("lblInstructions"));
  RichEdit1 = new QTextEdit(this);
  RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
  RichEdit1->setAcceptRichText(true);
  // The letter is a document: Tab types a tab in it.
  RichEdit1->setProperty(DocumentEditorProperty, true);
  RichEdit1->setTabChangesFocus(false);
  // Turns off the editor's built-in menu and raises the signal connected below, which opens
  // PopupMenu1 instead. Its position is relative to the editor, so it is mapped to the screen.
  RichEdit1->setContextMenuPolicy(Qt::CustomContextMenu);
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  AddFormatActions();
  connect(RichEdit1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu1->exec(RichEdit1->mapToGlobal(at)); });
  btnOK = new QPushButton(QStringLiteral("&OK"), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnOK->setDefault(true);
  btnOK->setAutoDefault(false);
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblInstructions);
  layout->addWidget(RichEdit1, 1);
  layout->addWidget(btnOK, 0, Qt::AlignHCenter);  // centred under the editor at every size
  resize(560, 420);
}

// Needs PopupMenu1 to exist already, since each action is added to it at once.
void TQorReportLetterForm::AddFormatActions() {
  auto add = [this](const char* caption, const QKeySequence& keys, auto&& run) {
    auto* action = new QAction(QString::fromLatin1(caption), this);
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(action, &QAction::triggered, this, run);
    PopupMenu1->addAction(action);
    // Added to the form as well as to the menu, so the shortcut works while the menu is closed and
    // the focus is anywhere inside the window.
    addAction(action);
    return action;
  };
  auto format = [this](auto&& change) {
    // Starts empty, and each change sets just one property; merging it therefore leaves the font,
    // size and other styles of the text as they were.
    QTextCharFormat chars;
    change(chars, RichEdit1->currentCharFormat());
    RichEdit1->mergeCurrentCharFormat(chars);
  };
  add("Align Left", {}, [this] { RichEdit1->setAlignment(Qt::AlignLeft); });
  add("Align Right", {}, [this] { RichEdit1->setAlignment(Qt::AlignRight); });
  add("Bold", QKeySequence(Qt::CTRL | Qt::Key_B), [format] {
    format([](QTextCharFormat& f, const QTextCharFormat& now) {
      // A weight above Normal counts as bold: DemiBold goes to Normal, while Light goes to Bold.
      f.setFontWeight(now.fontWeight() > QFont::Normal ? QFont::Normal : QFont::Bold);
    });
  });
  add("Bullets", {}, [this] {
    QTextCursor cursor = RichEdit1->textCursor();
    // currentList() is null when the cursor's line is in no list, so one command both starts and
    // ends bullets. The removal takes out the block holding the cursor, not the whole list.
    if (QTextList* list = cursor.currentList()) {
      QTextBlockFormat block = cursor.blockFormat();
      list->remove(cursor.block());
      block.setIndent(0);
      cursor.setBlockFormat(block);
    } else {
      cursor.createList(QTextListFormat::ListDisc);
    }
  });
  add("Center", {}, [this] { RichEdit1->setAlignment(Qt::AlignHCenter); });
  add("Italic", QKeySequence(Qt::CTRL | Qt::Key_I),
      [format] { format([](QTextCharFormat& f, const QTextCharFormat& now) { f.setFontItalic(!now.fontItalic()); }); });
  add("Strikeout", {}, [format] {
    format([](QTextCharFormat& f, const QTextCharFormat& now) { f.setFontStrikeOut(!now.fontStrikeOut()); });
  });
  add("Underline", QKeySequence(Qt::CTRL | Qt::Key_U), [format] {
    format([](QTextCharFormat& f, const QTextCharFormat& now) { f.setFontUnderline(!now.fontUnderline()); });
  });
  PopupMenu1->addSeparator();
  add("Copy", QKeySequence(Qt::CTRL | Qt::Key_C), [this] { RichEdit1->copy(); });
  add("Cut", QKeySequence(Qt::CTRL | Qt::Key_X), [this] { RichEdit1->cut(); });
  add("Paste", QKeySequence(Qt::CTRL | Qt::Key_V), [this] { RichEdit1->paste(); });
  add("Select All", QKeySequence(Qt::CTRL | Qt::Key_A), [this] { RichEdit1->selectAll(); });
  add("Undo", QKeySequence(Qt::CTRL | Qt::Key_Z), [this] { RichEdit1->undo(); });
}

// A file that does not exist yet gives an empty editor; its name is kept all the same, so
// SaveLetter can create it.
void TQorReportLetterForm::LoadLetter(const std::string& letterFileName) {
  FLetterFileName = letterFileName;
  RichEdit1->clear();
  QFile file(ToQString(letterFileName));
  if (file.exists() && file.open(QIODevice::ReadOnly)) {
    const QByteArray bytes = file.readAll();
    const std::string_view text(bytes.constData(), static_cast<size_t>(bytes.size()));
    // RTF is recognised from the content, not from the file's extension, and converted to HTML;
    // anything else is taken as HTML in its own character set.
    RichEdit1->setHtml(report::IsRtf(text) ? QString::fromUtf8(report::RtfToHtml(text)) : LetterText(bytes));
  }
  // Typing continues after the existing text instead of in front of it.
  RichEdit1->moveCursor(QTextCursor::End);
  RichEdit1->setFocus();
}

void TQorReportLetterForm::SaveLetter() const {
  QFile file(ToQString(FLetterFileName));
  // Converted before the file is opened, because opening truncates it: a conversion that throws
  // leaves the old letter intact.
  const std::string rtf = report::DocumentToRtf(*RichEdit1->document());
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      file.write(rtf.data(), static_cast<qint64>(rtf.size())) < 0)
    throw std::runtime_error("Cannot create file \"" + FLetterFileName + "\". " + ToLatin1(file.errorString()));
}

void ShowReportLetterForm(const std::string& templateFileName) {
  TQorReportLetterForm form(QApplication::activeWindow());
  form.LoadLetter(ReportLetterFileName(templateFileName));
  // The dialog's result is not looked at: the letter is written whether the window was closed with
  // OK or in another way. An error in saving goes on to the caller.
  form.exec();
  form.SaveLetter();
}
