/*
 * Lays out a page of links at fixed coordinates, with no layout manager. The constructor makes the
 * frames and labels first and then loads the manual link, the custom links and the reports link.
 * The manual goes before the reports because both share shpManual: LoadLinkToManual hides that box
 * and LoadLinkToReports may show it again, taller. FWidestLink and the hidden FWidthReference
 * carry the width the custom links need from LoadALink to resizeEvent, and FreeLinks resets both
 * before a reload.
 */
#include "framework/screens/overview_form.h"

#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QStyle>

#include "foundation/services/dialogs/cursor_stack.h"
#include "foundation/services/files/shell_open.h"
#include "foundation/services/options/option_files.h"
#include "framework/screens/preference_panels.h"
#include "ui/widgets/latin1_text.h"

namespace {

constexpr int OverviewBoxTop = 10;
constexpr int OverviewBoxWidth = 260;
constexpr int OverviewBoxHeight = 120;
constexpr int OtherLinksLeft = 290;

QFrame* OverviewBox(QWidget* parent, const char* name, const QRect& geometry) {
  auto* box = new QFrame(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setFrameShape(QFrame::Box);
  box->setGeometry(geometry);
  return box;
}

QFrame* OverviewBevel(QWidget* parent, const char* name, int left, int top, int width) {
  auto* bevel = new QFrame(parent);
  bevel->setObjectName(QString::fromLatin1(name));
  bevel->setFrameShape(QFrame::HLine);
  bevel->setFrameShadow(QFrame::Sunken);
  bevel->setGeometry(left, top, width, 2);
  return bevel;
}

QLabel* OverviewHeading(QWidget* parent, const char* name, const QString& caption, int left, int top) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(QString::fromLatin1(name));
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  label->move(left, top);
  label->adjustSize();
  return label;
}

// completeBaseName cuts only at the last dot, so "tool.v2.exe" gives "tool.v2".
QString OverviewProgramBaseName() {
  return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

// Empty both without an options file and for a missing key; the constructor hides a maker link
// whose address is empty.
std::string OverviewMakerAddress(const char* key) {
  return AppOptionsFile ? AppOptionsFile->ReadString("URLs", key, "") : "";
}

}  // namespace

// Callers append folder names directly, so the result must end in "/". An empty path from the set
// function is returned as it is, which makes the paths built on it relative.
std::string OverviewReportFilesPath() {
  if (TQOROverviewForm::ReportFilesPath) {
    std::string path = TQOROverviewForm::ReportFilesPath();
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
  }
  return ToLatin1(QCoreApplication::applicationDirPath() + QStringLiteral("/REPORTS/"));
}

TQOROverviewForm::TQOROverviewForm(QWidget* parent) : TQorSecondaryForm(parent) {
  FormCreate();
  setWindowTitle(tr("<productname> Overview").replace(QStringLiteral("<productname>"), QApplication::applicationName()));
  resize(600, 400);
  shpMavrelLinks = OverviewBox(this, "shpMavrelLinks", {10, OverviewBoxTop, OverviewBoxWidth, OverviewBoxHeight});
  lblMavrelLinks = OverviewHeading(this, "lblMavrelLinks", tr("Mavrel on the Web"), 20, 16);
  bvlMavrelLinks = OverviewBevel(this, "bvlMavrelLinks", 20, 38, FWidestLink);
  lblMavrelLink1 =
      MakeLink("lblMavrelLink1", tr("Create a Support Request"), ToQString(OverviewMakerAddress("SupportRequest")), 46);
  // The caption becomes rich text, where a doubled ampersand would show as two, so it is halved
  // before MakeLink escapes it.
  lblMavrelLink2 = MakeLink("lblMavrelLink2", tr("Online Training && Support").replace("&&", "&"),
                            ToQString(OverviewMakerAddress("TrainingAndSupport")), 46 + LinkSpacing);
  lblMavrelLink3 = MakeLink("lblMavrelLink3", tr("Join a Support Meeting"),
                            ToQString(OverviewMakerAddress("SupportMeeting")), 46 + 2 * LinkSpacing);
  // MakeLink leaves each label at x 0 with only its top set. The plain address is read back from
  // the property because the label's text holds it inside HTML.
  for (QLabel* link : {lblMavrelLink1, lblMavrelLink2, lblMavrelLink3}) {
    link->move(20, link->y());
    link->setVisible(!link->property("address").toString().isEmpty());
  }
  shpOtherLinks =
      OverviewBox(this, "shpOtherLinks", {OtherLinksLeft, OverviewBoxTop, OverviewBoxWidth, OverviewBoxHeight});
  lblOtherLinks = OverviewHeading(this, "lblOtherLinks", tr("Other useful links"), OtherLinksLeft + 10, 16);
  bvlOtherLinks = OverviewBevel(this, "bvlOtherLinks", OtherLinksLeft + 10, 38, FWidestLink);
  shpManual = OverviewBox(this, "shpManual", {10, 150, OverviewBoxWidth, 32});
  lblManual = new QLabel(this);
  lblManual->setObjectName(QStringLiteral("lblManual"));
  lblManual->move(20, 157);
  lblReports = new QLabel(this);
  lblReports->setObjectName(QStringLiteral("lblReports"));
  // The box spans 150 to 182 at its first height of 32, so this label fits inside only after
  // LoadLinkToReports grows it to 54, down to 204.
  lblReports->move(20, 179);
  imgMavrel = new QLabel(this);
  imgMavrel->setObjectName(QStringLiteral("imgMavrel"));
  imgMavrel->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(48, 48));
  imgMavrel->resize(48, 48);
  // The custom links box never shrinks below this edit's width.
  FWidthReference = new QLineEdit(this);
  FWidthReference->setObjectName(QStringLiteral("edtWidthReference"));
  FWidthReference->setGeometry(shpOtherLinks->x(), 176, shpOtherLinks->width(), 22);
  FWidthReference->hide();
  // Must be taken before LoadLinks: FreeLinks goes back to this width, and LoadALink and
  // resizeEvent use it as the lower limit for the box.
  FOtherLinksDesignWidth = shpOtherLinks->width();
  connect(lblManual, &QLabel::linkActivated, this, [] {
    THourglassScope hourglass;
    // The link's own target, "manual", is just a marker. The path is built again on each click,
    // and a file that has gone since the page was filled is ignored.
    const QString manual = QCoreApplication::applicationDirPath() + "/" + ToQString(HelpManualNameIs());
    if (QFileInfo::exists(manual)) ShellOpen(ToLatin1(manual));
  });
  connect(lblReports, &QLabel::linkActivated, this, [this] {
    THourglassScope hourglass;
    // The path is worked out at the click, so a ReportsFolder changed after this constructor, as
    // TVNSOverviewForm does, is respected.
    URLExecute("file://" + ReportsPagePath());
  });
  LoadLinkToManual();
  LoadLinks();
  LoadLinkToReports();
}

// Address and caption are escaped for the HTML text but kept plain in the properties. The label is
// left at x 0, so the caller must move it into its box.
QLabel* TQOROverviewForm::MakeLink(const char* name, const QString& caption, const QString& address, int top) {
  auto* link = new QLabel(this);
  link->setObjectName(QString::fromLatin1(name));
  link->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(address.toHtmlEscaped(), caption.toHtmlEscaped()));
  link->setProperty("address", address);
  link->setProperty("caption", caption);
  link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  // With external opening off, QLabel emits linkActivated instead of opening the address itself,
  // so the click reaches URLExecute.
  link->setOpenExternalLinks(false);
  connect(link, &QLabel::linkActivated, this, [](const QString& target) { URLExecute(ToLatin1(target)); });
  link->move(0, top);
  link->adjustSize();
  return link;
}

void TQOROverviewForm::FreeLinks() {
  FLinkCount = 0;
  FWidestLink = 231;
  shpOtherLinks->setMinimumWidth(0);
  FWidthReference->resize(FOtherLinksDesignWidth, FWidthReference->height());
  for (QLabel* label : findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
    if (label->objectName().startsWith(QStringLiteral("custom"))) {
      label->hide();
      label->deleteLater();
      // deleteLater keeps the label alive until the event loop runs. Clearing its name stops a
      // search for "custom1" from finding the old label beside its replacement.
      label->setObjectName(QString());
    }
}

void TQOROverviewForm::LoadLinks() {
  FreeLinks();
  try {
    GetCustomWebSites(shURLs, shTitles);
  } catch (const std::exception&) {
    // Without application options there are no custom links.
    shURLs.Clear();
    // Both lists are cleared, since the call may have filled one before it threw.
    shTitles.Clear();
  }
  if (shURLs.Count() == 0) {
    shpOtherLinks->resize(shpMavrelLinks->size());
    bvlOtherLinks->resize(bvlMavrelLinks->width(), bvlOtherLinks->height());
    return;
  }
  for (int i = 0; i < shURLs.Count(); ++i) {
    // With fewer titles than addresses, the address serves as the link's text.
    const std::string title = i < shTitles.Count() ? shTitles.Strings(i) : shURLs.Strings(i);
    LoadALink(ToQString(title), ToQString(shURLs.Strings(i)));
  }
}

void TQOROverviewForm::LoadALink(const QString& title, const QString& address) {
  ++FLinkCount;
  QLabel* link = MakeLink(("custom" + std::to_string(FLinkCount)).c_str(), title, address,
                          lblMavrelLink1->y() + (FLinkCount - 1) * LinkSpacing);
  link->move(shpOtherLinks->x() + 10, link->y());
  link->setFont(lblMavrelLink1->font());
  link->adjustSize();
  // Done before the width is recorded so that the box fits the form: at width 600 and x 300 a
  // longer link is cut to 295, and the box, 15 wider at x 290, ends at 600.
  if (link->x() + link->width() > width()) link->resize(width() - link->x() - 5, link->height());
  // A child added to a form already on screen stays hidden until it is shown.
  link->show();
  FWidestLink = std::max(FWidestLink, link->width());
  // The box reaches 8 pixels below the newest link but is never lower than the left box. With
  // links 16 high, the second at y 68 needs 82 and the box stays at 120; the fifth at y 134 needs
  // 148.
  const int height = FLinkCount > 1 ? link->y() + link->height() - shpOtherLinks->y() + 8 : shpMavrelLinks->height();
  bvlOtherLinks->resize(FWidestLink - 40, bvlOtherLinks->height());
  FWidthReference->resize(FWidestLink + 15, FWidthReference->height());
  shpOtherLinks->resize(std::max(FOtherLinksDesignWidth, FWidestLink + 15), std::max(height, shpMavrelLinks->height()));
  shpOtherLinks->setMinimumWidth(FWidestLink + 15);
}

std::string TQOROverviewForm::HelpManualNameIs() {
  return ToLatin1(OverviewProgramBaseName() + QStringLiteral("_manual.pdf"));
}

// A file of 10000 bytes or less counts as no manual. Box and label are hidden first, so an early
// return leaves neither showing.
void TQOROverviewForm::LoadLinkToManual() {
  shpManual->hide();
  lblManual->hide();
  const QFileInfo manual(QCoreApplication::applicationDirPath() + "/" + ToQString(HelpManualNameIs()));
  if (!manual.exists() || manual.size() <= 10000) return;
  lblManual->setText(QStringLiteral("<a href=\"manual\">Mavrel %1 Manual</a>").arg(OverviewProgramBaseName().toUpper()));
  lblManual->adjustSize();
  shpManual->show();
  lblManual->show();
}

std::string TQOROverviewForm::ReportsPagePath() const {
  return OverviewReportFilesPath() + ReportsFolder + "/" + ReportsPage;
}

// Can be called again after ReportsFolder changes: the label and the box height are reset first.
// Without a reports page the box keeps the visibility it had.
void TQOROverviewForm::LoadLinkToReports() {
  lblReports->hide();
  shpManual->resize(shpManual->width(), 32);
  if (!QFileInfo::exists(ToQString(ReportsPagePath()))) return;
  lblReports->setText(QStringLiteral("<a href=\"reports\">Mavrel %1 Reports</a>").arg(OverviewProgramBaseName().toUpper()));
  lblReports->adjustSize();
  lblReports->show();
  shpManual->resize(shpManual->width(), 54);
  shpManual->show();
}

void TQOROverviewForm::resizeEvent(QResizeEvent* event) {
  TQorSecondaryForm::resizeEvent(event);
  imgMavrel->move(width() - imgMavrel->width() - 20, height() - imgMavrel->height() - 10);
  // FWidthReference still holds the width LoadALink worked out, so resizing the form doesn't
  // shrink the box below its links.
  shpOtherLinks->resize(std::max(FOtherLinksDesignWidth, FWidthReference->width()), shpOtherLinks->height());
  bvlOtherLinks->resize(shpOtherLinks->width() - 27, bvlOtherLinks->height());
}

TVNSOverviewForm::TVNSOverviewForm(QWidget* parent) : TQOROverviewForm(parent) {
  const std::string state = LastOpenedDatabaseState ? LastOpenedDatabaseState() : std::string();
  ReportsFolder = state == "KY" ? "kymanual" : "manual";
  // The base constructor has already looked in "manual", so the link must be loaded again for the
  // folder chosen here.
  LoadLinkToReports();
}
