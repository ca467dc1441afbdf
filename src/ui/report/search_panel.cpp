/*
 * Builds the Find Text panel and reports what the user entered, without searching itself. Find or
 * Enter emits findRequested(); the owner then reads search(), showAll() and fromFirstPage() to run
 * the search. The getters read the widgets directly, so they give the state at the time of the
 * call.
 */
#include "ui/report/search_panel.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "platform/report/text_search.h"

namespace report {

SearchPanel::SearchPanel(QWidget* parent) : QWidget(parent) {
  edit_ = new QLineEdit(this);
  edit_->setObjectName("searchEdit");
  find_ = new QPushButton(tr("&Find"), this);
  find_->setObjectName("findButton");
  find_->setDefault(true);
  done_ = new QPushButton(tr("&Done"), this);
  done_->setObjectName("doneButton");
  // Each option's first letter is its accelerator.
  showAll_ = new QCheckBox(tr("&Show All"), this);
  showAll_->setObjectName("ckbShowAll");
  caseSensitive_ = new QCheckBox(tr("&Case Sensitive"), this);
  caseSensitive_->setObjectName("ckbCaseSensitive");
  wholeWord_ = new QCheckBox(tr("&Whole Word"), this);
  wholeWord_->setObjectName("ckbWholeWord");
  auto* start = new QGroupBox(tr("Start Search &On"), this);
  // The group box is the parent of both buttons, which makes them exclude each other.
  firstPage_ = new QRadioButton(tr("First Page"), start);
  firstPage_->setObjectName("rbFirstPage");
  currentPage_ = new QRadioButton(tr("Current Page"), start);
  currentPage_->setObjectName("rbCurrPage");
  firstPage_->setChecked(true);
  auto* startLayout = new QHBoxLayout(start);
  startLayout->addWidget(firstPage_);
  startLayout->addWidget(currentPage_);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 2, 4, 2);
  layout->addWidget(edit_, 1);
  layout->addWidget(find_);
  layout->addWidget(done_);
  layout->addWidget(showAll_);
  layout->addWidget(caseSensitive_);
  layout->addWidget(wholeWord_);
  layout->addWidget(start);
  // Each call links one pair, so an option added in the middle needs the links on both sides
  // changed.
  setTabOrder(edit_, find_);
  setTabOrder(find_, done_);
  setTabOrder(done_, showAll_);
  setTabOrder(showAll_, caseSensitive_);
  setTabOrder(caseSensitive_, wholeWord_);
  setTabOrder(wholeWord_, firstPage_);

  connect(find_, &QPushButton::clicked, this, &SearchPanel::findRequested);
  connect(edit_, &QLineEdit::returnPressed, this, &SearchPanel::findRequested);
  connect(done_, &QPushButton::clicked, this, &SearchPanel::dismiss);
}

// Emits closed() after hiding, so a listener already finds the panel hidden. A plain hide() from
// outside sends no such signal.
void SearchPanel::dismiss() {
  hide();
  emit closed();
}

TextSearch SearchPanel::search() const {
  TextSearch s;
  // The search text is Latin-1 bytes; characters outside that set do not survive the conversion.
  s.text = edit_->text().toLatin1().toStdString();
  s.caseSensitive = caseSensitive_->isChecked();
  s.wholeWord = wholeWord_->isChecked();
  return s;
}

bool SearchPanel::showAll() const {
  return showAll_->isChecked();
}
bool SearchPanel::fromFirstPage() const {
  return firstPage_->isChecked();
}

void SearchPanel::focusEdit() {
  // Selecting the old text lets the next typed letter replace it.
  edit_->setFocus(Qt::OtherFocusReason);
  edit_->selectAll();
}

}  // namespace report
