#pragma once

// Requests that screens post to the program's main window; each runs later
// on the main thread, in the order posted.
inline constexpr int QVWindowUser = 1024;
// 1: open the pay list; 2: back to the tax bills; 3: as 2, then the PILT tool.
inline constexpr int StartPayListRequest = QVWindowUser + 100;
// The task of that index, when the task list is enabled.
inline constexpr int SelectTaskRequest = QVWindowUser + 101;
// Runs the tax-bill quick search again.
inline constexpr int ExecuteSearchRequest = QVWindowUser + 102;
// The tax bills, showing the bill with that ID.
inline constexpr int FocusBillDetailRequest = QVWindowUser + 103;

// Posts the request with its parameter to the program's main window; nothing
// while there is none.
void PostToMainForm(int request, int wParam);
