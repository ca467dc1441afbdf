/*
 * Makes a combo box editable unless it has items and the drop-down list style; the items are
 * counted at the call, so fill the box first.
 */
#include "ui/widgets/forms/combo_box_style.h"

#include <QComboBox>

void AssignComboboxStyle(QComboBox* comboBox, TComboBoxStyle style) {
  comboBox->setEditable(comboBox->count() == 0 || style != csDropDownList);
}
