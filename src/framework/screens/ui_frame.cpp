/*
 * Holds the frame bases of the screens, with the checks and binding they run on their controls,
 * plus the parcel number header. Grid rows and plain edits take separate paths: a grid's focused
 * row validates itself and any messages become an exception, while edits are found by walking the
 * container's children and handing each mapped one to the binder.
 */
#include "framework/screens/ui_frame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QTableView>
#include <QTreeWidget>

#include "foundation/services/model/custom_model.h"
#include "ground/values/string_list.h"
#include "framework/rules/business_rule_errors.h"
#include "framework/rules/business_rules.h"
#include "framework/screens/grid_data_source.h"
#include "framework/screens/control_values.h"
#include "framework/screens/ui_binder.h"

TQORFrame::TQORFrame(QWidget* parent) : QFrame(parent) {
  setProperty("qorContainer", true);
}

TQORUIFrame::TQORUIFrame(QWidget* parent) : TQORFrame(parent) {}

TQORUIFrame::~TQORUIFrame() = default;

void TQORUIFrame::ValidateGridRowBeforePost(QTableView* grid) {
  auto* source = dynamic_cast<TQORCXGDataSource*>(grid->model());
  if (source == nullptr || !grid->currentIndex().isValid()) return;
  // The grid's current row index is used directly as the item index of the data source, and a row
  // without an item passes unchecked.
  TCustomModel* item = source->Item(grid->currentIndex().row());
  if (item == nullptr) return;
  TStringList messages;
  item->Validate(&messages);
  if (!messages.IsEmpty()) DoRaiseException(messages);
}

void TQORUIFrame::DoRaiseException(const TStringList& messages) {
  throw EValidationException(messages.Text());
}

void TQORUIFrame::BindContainerAndValidate(QWidget* container) {
  const TQORUIBinder& binder = GetUIBinder();
  for (QObject* child : container->children()) {
    auto* control = qobject_cast<QWidget*>(child);
    if (control == nullptr || qobject_cast<QTableView*>(control) || qobject_cast<QTreeWidget*>(control)) continue;
    if (dynamic_cast<IQorBindToBR*>(control) != nullptr) continue;  // a nested bound frame binds its own
    if (IsContainerControl(control)) {
      // Only the container's contents are bound here, so a control nested two group boxes deep is
      // reached by two further calls.
      BindContainerAndValidate(control);
    } else if (control->focusPolicy() != Qt::NoFocus) {
      // A focusable control that the map lacks is skipped, since it has no property to receive its
      // value.
      for (const TControlMapEntry& entry : binder.ControlMap())
        if (entry.Control == control) {
          // Leaving the loop straight after the bind hands the value over once, even if several
          // entries name the control, and the map is not read further after rules have run.
          BindPropAndValidate(control);
          break;
        }
    }
  }
}

TVNSHeaderParcelNumberFrame::TVNSHeaderParcelNumberFrame(QWidget* parent) : TQORUIFrame(parent) {
  setObjectName("TVNSHeaderParcelNumberFrame");
  auto* layout = new QHBoxLayout(this);
  lblParcelNbrCaption = new QLabel("Parcel Number:", this);
  lblParcelNbrCaption->setObjectName("Label1");
  lblParcelNbr = new QLabel("00-000-M00-000-000-00", this);
  lblParcelNbr->setObjectName("lblParcelNbr");
  QFont bold = lblParcelNbr->font();
  bold.setBold(true);
  lblParcelNbr->setFont(bold);
  layout->addWidget(lblParcelNbrCaption);
  layout->addWidget(lblParcelNbr, 1);
}
