// The trial restore a backup or a restore runs in a process of its own.
#include "foundation/services/metadata/trial_restore_process.h"

int main(int argc, char** argv) {
  return TrialRestoreMain(argc, argv);
}
