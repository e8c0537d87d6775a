// Input of ROOT's dictionary generator: exports the inspector class to the interpreter.
#ifdef __CLING__
#pragma link off all globals;
#pragma link off all classes;
#pragma link off all functions;
#pragma link C++ class tovalin;
#endif
