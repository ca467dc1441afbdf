#pragma once

// Has the database layer's main dispatcher (db::MainDispatcher) deliver its
// work (event alerts, idle timers, ends of worker threads) on the Qt event
// loop. Call once the application object exists; calling again does nothing.
void DeliverMainDispatchOnQtLoop();
