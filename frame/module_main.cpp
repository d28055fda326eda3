// The module's main: the host calls it first, to bind the plug-in to the
// host's bundle. Only the loadable module carries it; unit tests that link the
// plug-in's code directly call fxpdk::BundleMain instead.
#include "frame/finalepdk/bundle_binding.h"

int main(int count, char** pointer) { return fxpdk::BundleMain(count, pointer); }
