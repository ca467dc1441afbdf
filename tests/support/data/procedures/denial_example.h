#pragma once

#include <string>

// A W20 bill whose principal-residence exemption (100 %) is denied on
// 2022-06-10: an 18-mill school operating levy on a taxable value of 100,000,
// penalty 3 % from 2021-02-15, and a D22 denial period with its fee levy.
std::string DenialExampleSetupSql();
