// TH1D: declared with TH1, as the framework does.
#ifndef ROOTLITE_TH1D
#define ROOTLITE_TH1D

#include "TH1.h"

#endif
