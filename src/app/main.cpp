/*
 * Hands the command line to RunQuolt, whose result becomes the exit code.
 */
#include "app/startup.h"

int main(int argc, char *argv[]) {
  return RunQuolt(argc, argv);
}
