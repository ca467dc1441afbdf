// The treasurer's office program.
#include "qv_start_up.h"

int main(int argc, char* argv[]) {
  return RunQv(argc, argv);
}
