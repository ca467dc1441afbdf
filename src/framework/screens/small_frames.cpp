/*
 * Provides two frames: one to type or browse for a folder, and one that shows the help page for
 * the place it sits in. For help, ShowHelp looks up a keyword through the parent widgets, takes a
 * base address from the options, and joins the two into FAddress. A local page is displayed in the
 * frame; for any other address only a link is offered, which opens outside it.
 */
#include "framework/screens/small_frames.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "foundation/services/dialogs/dialog_service.h"
#include "foundation/services/files/file_system.h"
#include "foundation/services/files/shell_open.h"
#include "foundation/services/options/option_files.h"
#include "ground/values/text_basics.h"
#include "ui/widgets/latin1_text.h"

TQORPathSelectFrame::TQORPathSelectFrame(QWidget* parent) : TQORFrame(parent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  edtPath = new QLineEdit(this);
  edtPath->setObjectName(QStringLiteral("edtPath"));
  btnSelectPath = new QPushButton(QStringLiteral("..."), this);
  btnSelectPath->setObjectName(QStringLiteral("btnSelectPath"));
  btnSelectPath->setFixedWidth(25);
  layout->addWidget(edtPath, 1);
  layout->addWidget(btnSelectPath);
  connect(btnSelectPath, &QPushButton::clicked, this, [this] { btnSelectPathClick(); });
}

std::string TQORPathSelectFrame::GetPathName() const {
  return ToLatin1(edtPath->text().trimmed());
}

void TQORPathSelectFrame::SetPathName(const std::string& path) {
  edtPath->setText(ToQString(path).trimmed());
}

bool TQORPathSelectFrame::GetPathWritable() const {
  return IsPathWritable(GetPathName());
}

void TQORPathSelectFrame::btnSelectPathClick() {
  TFolderBrowserRequest request;
  request.InitialFolder = GetPathName();
  const std::string folder = DialogService().ShowFolderBrowser(request);
  // An empty result leaves the typed path as it was.
  if (folder.empty()) return;
  // A chosen folder ends in exactly the slash it needs: "/data" becomes "/data/", and "/data/"
  // stays. Typed paths are only trimmed, so they may lack it.
  edtPath->setText(ToQString(folder.back() == '/' ? folder : folder + "/"));
  if (edtPath->isEnabled() && edtPath->isVisible()) edtPath->setFocus();
}

// Returned by reference so that the program can assign it; it is empty until then.
std::string& InlineHelpVersionPath() {
  static std::string path;
  return path;
}

// Joins with a single slash and points to the header page: "/help" and "/forms/entry.htm" give
// "/help/forms/entryHeader.htm". Only the first ".htm" is changed, so "entry.html" becomes
// "entryHeader.html"; a keyword without it stays as it is.
std::string InlineHelpPageAddress(const std::string& base, const std::string& keyword) {
  std::string page = keyword;
  if (!page.empty() && page.front() == '/') page.erase(0, 1);
  const std::size_t htm = page.find(".htm");
  if (htm != std::string::npos) page.replace(htm, 4, "Header.htm");
  std::string address = base;
  if (address.empty() || address.back() != '/') address += '/';
  return address + page;
}

TQorHtmlInformationFrame::TQorHtmlInformationFrame(QWidget* parent) : TQORFrame(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  wbHint = new QTextBrowser(this);
  wbHint->setObjectName(QStringLiteral("wbHint"));
  // With link opening off, a click leaves the page in place and only emits anchorClicked, which
  // passes the address to URLExecute.
  wbHint->setOpenLinks(false);
  layout->addWidget(wbHint);
  connect(wbHint, &QTextBrowser::anchorClicked, this, [](const QUrl& url) { URLExecute(ToLatin1(url.toString())); });
}

std::string TQorHtmlInformationFrame::FindHelpKeyword(const QWidget* control) const {
  // The search starts at the control itself and the nearest non-empty keyword wins, so a panel's
  // keyword overrides its form's.
  for (; control != nullptr; control = control->parentWidget()) {
    const QString keyword = control->property("helpKeyword").toString();
    if (!keyword.isEmpty()) return ToLatin1(keyword);
  }
  return {};
}

void TQorHtmlInformationFrame::ShowHelp() {
  // Cleared first, so the early returns leave no earlier page or address behind.
  FAddress.clear();
  wbHint->clear();
  const std::string keyword = FindHelpKeyword(this);
  if (keyword.empty()) return;
  // The base address is a setting; shipped without one, in-line help shows nothing.
  std::string base = AppOptionsFile ? AppOptionsFile->ReadString("help", "server_url", "") : "";
  if (base.empty()) {
    const std::string site = AppOptionsFile ? AppOptionsFile->ReadString("URLs", "HelpSite", "") : "";
    if (site.empty()) return;
    // Without server_url, the base is built from HelpSite and the version path, and the keyword is
    // then joined to it below.
    base = InlineHelpPageAddress(site, InlineHelpVersionPath());
  }
  FAddress = InlineHelpPageAddress(base, keyword);
  const QUrl url = QUrl::fromUserInput(ToQString(FAddress));
  if (url.isLocalFile()) {
    wbHint->setSource(url);
    return;
  }
  // Escaping keeps quotes and ampersands in the address from breaking the attribute. Both values
  // go in one arg call, so a "%20" in the address is not taken for a place mark.
  wbHint->setHtml(QStringLiteral("<a href=\"%1\">%2</a>").arg(url.toString().toHtmlEscaped(), tr("Open the help page")));
}
