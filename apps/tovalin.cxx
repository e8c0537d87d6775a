// tovalin: the rocking-curve inspector as a program, for users without ROOT:
// "tovalin inspect" picks pixels in windows or renders pictures, "tovalin
// report" writes all maps on one page with their statistics.
#include "Run.h"

#include "TApplication.h"

#include <iostream>
#include <new>

int main(int argc, char **argv)
{
   // The application object first: windows need it. It is given no
   // arguments, so that it takes none of the program's.
   int appArgc = 1;
   char *appArgv[] = {argv[0], nullptr};
   TApplication app("tovalin", &appArgc, appArgv);
   try {
      return TovalinApp::Run(argc, argv, std::cout, std::cerr);
   } catch (const std::bad_alloc &) {
      std::cout.flush();
      std::cerr << "tovalin: not enough memory for this scan\n";
      return 1;
   }
}
