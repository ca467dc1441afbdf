#pragma once

#include <string>

// The program's rule for three tasks that print one kind of form: a template
// fits "Manage Delinquent Bills", "Tax Bills" or "Print Denial Receipts" only
// when its binding name (the caption of "RTMDMNAME"), in upper case, holds one
// of the task's names. Other tasks, and a blank file, keep valid as it is.
void CheckTemplateForTask(const std::string& taskCaption, const std::string& templatePath, bool& valid);

// The same rule on a binding name already read.
bool BindingFitsTask(const std::string& taskCaption, const std::string& bindingName, bool valid);
