// "Freeze Settlement Amounts": registered under its class name with its
// caption and a Close button; it does nothing more yet.
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/widgets/forms/form_classes.h"
#include "framework/screens/child_form.h"

namespace {

// Being in the unnamed namespace, the class can't be named elsewhere; the registration below is
// the way to open it.
class TQVFreezeSettlementAmountsForm : public TVNSSecondaryForm {
 public:
  TQVFreezeSettlementAmountsForm() {
    FormCreate();
    setObjectName(QStringLiteral("QVFreezeSettlementAmountsForm"));
    setWindowTitle(QStringLiteral("Freeze Settlement Amounts"));
    auto* btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    // As the default button, it also answers the Enter key.
    btnClose->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    layout->addLayout(buttons);
    resize(320, 140);
    // Closing by the button ends the dialog as accepted, not as cancelled.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
  }
};

// Each call makes a new form without a parent, owned by whoever asked for it.
const TFormClassRegistration freezeSettlementRegistration("TQVFreezeSettlementAmountsForm", [] {
  return std::unique_ptr<QDialog>(new TQVFreezeSettlementAmountsForm());
});

}  // namespace
