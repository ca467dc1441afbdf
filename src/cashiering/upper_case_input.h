#pragma once

class QLineEdit;

// Letters typed into the edit show as capitals.
void MakeUpperCaseInput(QLineEdit* edit);
