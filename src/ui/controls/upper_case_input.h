#pragma once

class QLineEdit;
class QWidget;

// Letters typed into the edit show as capitals.
void MakeUpperCaseInput(QLineEdit* edit);

// A named line edit that takes what is typed in upper case.
QLineEdit* NewUpperCaseEdit(QWidget* parent, const char* name);
