/*
 * Holds the one TLibraries, built on the first call to Libraries().
 */
#include "model/libraries.h"

TLibraries &Libraries() {
  static TLibraries libraries;
  return libraries;
}
