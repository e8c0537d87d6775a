// Runs examples/inspect.C as compiled C++, in batch: the macro is built with
// the project, so it keeps compiling against the library and the framework.
//   example_inspect <prefix> <scan> <curves> <maps> <log>
#include "inspect.C"

#include "TROOT.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
   if (argc != 6) {
      std::fprintf(stderr, "usage: example_inspect <prefix> <scan> <curves> <maps> <log>\n");
      return 2;
   }
   gROOT->SetBatch(kTRUE);
   tovalin *t = inspect(argv[1], std::atoi(argv[2]), argv[3], argv[4], argv[5]);
   delete t;
   return 0;
}
