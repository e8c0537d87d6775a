// tovalin: the rocking-curve inspector as a program, for users without ROOT:
// "tovalin inspect" picks pixels in windows or renders pictures, "tovalin
// report" writes all maps on one page with their statistics.
#include "Run.h"

#include "TApplication.h"

#include <iostream>

int main(int argc, char **argv)
{
   // The application object first: windows need it. It is given no
   // arguments, so that it takes none of the program's.
   int appArgc = 1;
   char *appArgv[] = {argv[0], nullptr};
   TApplication app("tovalin", &appArgc, appArgv);
   return TovalinApp::Run(argc, argv, std::cout, std::cerr);
}
