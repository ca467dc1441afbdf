#pragma once

#include <string>
#include <vector>

class QWidget;

// What a user would see wrong on a shown window, one line each, naming the
// control by its object name (else its class) and its text:
// - a caption, button, edit or combo box too small for its text ("clipped");
// - a control reaching past the window's edge ("off the window");
// - two such controls over each other ("overlaps");
// - a list column narrower than its caption or a shown cell, whose text a
//   list that wraps words may show over the lines of its row, or reaching
//   past the list's right edge ("column").
// Hidden controls and those on pages not shown are left out.
std::vector<std::string> LayoutFaults(QWidget* window);

// "title cut: <title>" when the window is too narrow for its title bar to
// show its title whole (in bold, beside the window's icon and a close
// button); empty when it shows whole or the window has no title.
std::string TitleFault(QWidget* window);
