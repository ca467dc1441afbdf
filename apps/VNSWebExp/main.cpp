// The console program that writes the public tax web site's export files.
#include "webexport/rules/vns_web_exp.h"

int main(int argc, char* argv[]) {
  return VNSWebExpMain(argc, argv);
}
