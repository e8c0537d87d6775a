// TH2D: declared with TH2, as the framework does.
#ifndef ROOTLITE_TH2D
#define ROOTLITE_TH2D

#include "TH2.h"

#endif
