// Run: the tovalin program behind its main: the command line read, the
// inputs opened, and the command run. Everything writes to the given streams.
#ifndef TOVALIN_APP_RUN_H
#define TOVALIN_APP_RUN_H

#include <ostream>

namespace TovalinApp {

// Returns the program's exit status.
int Run(int argc, const char *const *argv, std::ostream &out, std::ostream &err);

} // namespace TovalinApp

#endif
