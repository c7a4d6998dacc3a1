// Process entry: hand the command line to the platform, then run the
// program body, which ends the process with the job's history as status.
#include "executive/programbody.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  vok::platform::Setarguments(argc, argv);
  vok::Programbody();
}
