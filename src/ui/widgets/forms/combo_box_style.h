#pragma once

class QComboBox;

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList };

// Style when the combo box has items; an editable, always open box when it has none.
void AssignComboboxStyle(QComboBox* comboBox, TComboBoxStyle style);
