/*
 * Builds and runs a modal about box from the running program's own version values. The constructor
 * makes the labels, buttons and timer, then the layouts and the Tab order; after that the form
 * only reacts to events. A one-second timer refreshes the two resource labels, and an event filter
 * turns clicks and the space key on the two link labels into calls of the form's click methods.
 * Those methods check the label's text before they hand it to the mail or browser helper.
 */
#include "admin/screens/about_form.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <regex>

#include "foundation/services/dialogs/cursor_stack.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/files/build_numbers.h"
#include "foundation/services/files/program_info.h"
#include "foundation/services/files/shell_open.h"
#include "foundation/services/files/system_info.h"
#include "ground/values/qor_sys_utils.h"
#include "platform/mail/mail_hand_off.h"
#include "ui/widgets/forms/form_classes.h"
#include "framework/screens/exception_handlers.h"
#include "ui/widgets/latin1_text.h"

namespace {

// Registers a factory under the class name during static initialisation, so the form can be made
// by name.
const TFormClassRegistration aboutFormRegistration("TQorAboutForm",
                                                   [] { return std::make_unique<TQorAboutForm>(); });

constexpr const char* LegalWarning =
    "Warning: this computer program is protected by copyright law and international treaties. Unauthorized "
    "reproduction or distribution of this program, or any portion of it, may result in severe civil and criminal "
    "penalties, and will be prosecuted to the maximum extent possible under the law.";

// The label's text is the value stored under versionKey in the program file's version values; the
// parent owns the label.
QLabel* AboutLabel(QWidget* parent, const char* name, const std::string& versionKey) {
  auto* label = new QLabel(ToQString(ResourcePropertyValue(ProgramFileName(), versionKey)), parent);
  label->setObjectName(name);
  return label;
}

// A label shown as a link: blue, underlined, with the hand cursor.
QLabel* LinkLabel(QWidget* parent, const char* name, const std::string& versionKey) {
  QLabel* label = AboutLabel(parent, name, versionKey);
  label->setStyleSheet("color: blue; text-decoration: underline;");
  label->setCursor(Qt::PointingHandCursor);
  // A plain QLabel takes no keyboard focus; without this policy neither Tab nor the space key
  // would reach the link.
  label->setFocusPolicy(Qt::StrongFocus);
  return label;
}

// Clicks and the space key on a link label.
class TLinkLabelFilter : public QObject {
 public:
  // The filter is made a child of the label it watches, so it is deleted with the label and nobody
  // needs to keep a pointer to it.
  TLinkLabelFilter(QLabel* label, std::function<void()> click) : QObject(label), FClick(std::move(click)) {
    label->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    // A release of any mouse button counts as a click, while the key must be the space key.
    const bool clicked = event->type() == QEvent::MouseButtonRelease ||
                         (event->type() == QEvent::KeyPress &&
                          static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space);
    if (clicked) {
      THourglassScope busy;
      // Qt does not support exceptions leaving an event handler, so the click runs inside
      // RunHandlingErrors.
      RunHandlingErrors(FClick);
    }
    // True stops a handled event here; every other event goes on to the label, which still paints
    // and takes focus as usual.
    return clicked;
  }

 private:
  std::function<void()> FClick;
};

}  // namespace

// Each entry is itself a list of words, the form in which the chosen program is passed on to
// SpawnDetached.
const std::vector<std::vector<std::string>> SystemInformationPrograms = {
    {"hardinfo2"}, {"hardinfo"}, {"kinfocenter"}, {"gnome-system-monitor"}, {"mate-system-monitor"},
    {"xfce4-taskmanager"}};

bool IsSingleMailAddress(const std::string& text) {
  static const std::regex address(R"([A-Za-z0-9._%+\-]+@[A-Za-z0-9\-]+(\.[A-Za-z0-9\-]+)+)");
  return std::regex_match(text, address);
}

TQorAboutForm::TQorAboutForm(QWidget* parent) : TQorSecondaryForm(parent) {
  setObjectName("TQorAboutForm");
  setWindowTitle(QString("About %1").arg(QApplication::applicationDisplayName()));
  setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
  AppImageBox = new QLabel(this);
  AppImageBox->setObjectName("AppImageBox");
  AppImageBox->setPixmap(QApplication::windowIcon().pixmap(48, 48));
  AppProductNameLabel = AboutLabel(this, "AppProductNameLabel", "ProductName");
  QFont heading = AppProductNameLabel->font();
  heading.setBold(true);
  // The heading is scaled from the label's own font, so it follows the desktop's setting: 10
  // points become 14.
  heading.setPointSizeF(heading.pointSizeF() * 1.4);
  AppProductNameLabel->setFont(heading);
  AppBuildLabel = new QLabel(ToQString("Build " + BuildNumber(ProgramFileName(), '.', 4)), this);
  AppBuildLabel->setObjectName("AppBuildLabel");
  AppLegalCopyrightLabel = new QLabel(ToQString(CopyrightTextIs()), this);
  AppLegalCopyrightLabel->setObjectName("AppLegalCopyrightLabel");
  AppLegalWarningLabel = new QLabel(LegalWarning, this);
  AppLegalWarningLabel->setObjectName("AppLegalWarningLabel");
  AppLegalWarningLabel->setWordWrap(true);
  CompanyNameLabel = AboutLabel(this, "CompanyNameLabel", "CompanyName");
  CompanyAddressLabel = AboutLabel(this, "CompanyAddressLabel", "CompanyAddress");
  CompanyCityStateZipLabel = AboutLabel(this, "CompanyCityStateZipLabel", "CompanyCityStateZip");
  CompanyPhoneLabel = AboutLabel(this, "CompanyPhoneLabel", "CompanyPhone");
  CompanyFaxLabel = AboutLabel(this, "CompanyFaxLabel", "CompanyFax");
  CompanyMailtoLabel = LinkLabel(this, "CompanyMailtoLabel", "CompanyMailto");
  CompanyWebSiteLabel = LinkLabel(this, "CompanyWebSiteLabel", "CompanyWebsite");
  // The callbacks capture the form, which stays valid for them because the labels, and so their
  // filters, are the form's children.
  new TLinkLabelFilter(CompanyMailtoLabel, [this] { CompanyMailtoLabelClick(); });
  new TLinkLabelFilter(CompanyWebSiteLabel, [this] { CompanyWebSiteLabelClick(); });
  UserResourceLabel = new QLabel(this);
  UserResourceLabel->setObjectName("UserResourceLabel");
  GDIResourceLabel = new QLabel(this);
  GDIResourceLabel->setObjectName("GDIResourceLabel");
  ResourceTimer = new QTimer(this);
  ResourceTimer->setObjectName("ResourceTimer");
  ResourceTimer->setInterval(1000);
  connect(ResourceTimer, &QTimer::timeout, this, &TQorAboutForm::UpdateResources);
  // Both resource labels must exist by now. This direct call fills them at once; the timer's first
  // tick comes a second later.
  UpdateResources();
  ResourceTimer->start();
  CloseButton = new QPushButton("Close", this);
  CloseButton->setObjectName("CloseButton");
  CloseButton->setDefault(true);
  connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
  SystemInfoButton = new QPushButton("&System Info", this);
  SystemInfoButton->setObjectName("SystemInfoButton");
  // With auto-default off, Enter closes the box even while System Info has the focus, because
  // Close is the default button.
  SystemInfoButton->setAutoDefault(false);
  connect(SystemInfoButton, &QPushButton::clicked, this, &TQorAboutForm::SystemInfoButtonClick);

  auto* identity = new QVBoxLayout;
  for (QLabel* label : {AppProductNameLabel, AppBuildLabel, AppLegalCopyrightLabel}) identity->addWidget(label);
  auto* top = new QHBoxLayout;
  top->addWidget(AppImageBox, 0, Qt::AlignTop);
  top->addLayout(identity, 1);
  auto* company = new QGridLayout;
  // Row counts the grid lines used so far. The "(P)" and "(F)" captions do not advance it, so each
  // shares its line with the number beside it: "(P)" and the phone are both on row 3, "(F)" and
  // the fax on row 4.
  int row = 0;
  for (QLabel* label : {CompanyNameLabel, CompanyAddressLabel, CompanyCityStateZipLabel})
    company->addWidget(label, row++, 1);
  company->addWidget(new QLabel("(P)", this), row, 0);
  company->addWidget(CompanyPhoneLabel, row++, 1);
  company->addWidget(new QLabel("(F)", this), row, 0);
  company->addWidget(CompanyFaxLabel, row++, 1);
  company->addWidget(CompanyMailtoLabel, row++, 1);
  company->addWidget(CompanyWebSiteLabel, row++, 1);
  company->setColumnStretch(1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(SystemInfoButton);
  buttons->addWidget(CloseButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addSpacing(8);
  layout->addLayout(company);
  layout->addSpacing(8);
  layout->addWidget(AppLegalWarningLabel);
  layout->addWidget(UserResourceLabel);
  layout->addWidget(GDIResourceLabel);
  layout->addLayout(buttons);
  setMinimumWidth(440);
  // Each call places its second control after its first, so the pairs chain in order: Close,
  // System Info, mail link, web link.
  setTabOrder(CloseButton, SystemInfoButton);
  setTabOrder(SystemInfoButton, CompanyMailtoLabel);
  setTabOrder(CompanyMailtoLabel, CompanyWebSiteLabel);
  CloseButton->setFocus();
  // Called last, when all the form's controls and layouts are in place.
  FormCreate();
}

void TQorAboutForm::UpdateResources() {
  // Only a negative figure counts as unreadable: -1 is shown as 90, but a real 0 stays 0.
  const auto shown = [](int percent) { return percent < 0 ? 90 : percent; };
  UserResourceLabel->setText(QString("Free User Resources: %1%").arg(shown(FreeMemoryPercent())));
  GDIResourceLabel->setText(QString("Free GDI Resources: %1%").arg(shown(FreeHandlesPercent())));
}

void TQorAboutForm::CompanyMailtoLabelClick() {
  const std::string address = ToLatin1(CompanyMailtoLabel->text());
  // Only a plain address goes into the link: nothing may add headers to it.
  if (IsSingleMailAddress(address)) MailViaBrowser(address, "", "");
}

void TQorAboutForm::CompanyWebSiteLabelClick() {
  const std::string address = ToLatin1(CompanyWebSiteLabel->text());
  if (address.starts_with("https://") || address.starts_with("http://")) BrowseToAddress(address);
}

void TQorAboutForm::SystemInfoButtonClick() {
  const std::vector<std::string> program = FirstInstalledProgram(SystemInformationPrograms);
  // An empty list means none of the programs was found, and nothing is started then; a non-zero
  // result from SpawnDetached brings the same message.
  if (program.empty() || SpawnDetached(program) != 0)
    MsgDlg("System Information Is Unavailable At This Time", mtInformation, TMsgDlgButtons{mbOK}, 0);
}

void ShowAboutForm() {
  // The form lives on the stack: exec returns once it is closed, and the form is then destroyed
  // together with its timer.
  TQorAboutForm form;
  form.exec();
}
