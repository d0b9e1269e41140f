// orbeno-host: plays the host application for the plug-in module.
#include "HostMain.h"

int main(int argc, char** argv) {
  return host::hostMain(argc, argv);
}
