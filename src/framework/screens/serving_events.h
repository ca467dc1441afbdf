#pragma once

#include <functional>

class QWidget;

// Runs the job on a worker thread while this (the GUI) thread serves its
// events, so that the windows repaint and a progress window's Cancel answers;
// the job's failure is raised here. The job must use connections of its own:
// the GUI thread may touch the program's database meanwhile.
void RunServingEvents(const std::function<void()>& job);

// Shows the window and serves events until the window system has shown and
// painted it (at most half a second), so that it is not blank while the
// GUI thread works next.
void ShowPainted(QWidget& window);
