// TH1F: declared with TH1, as the framework does.
#ifndef ROOTLITE_TH1F
#define ROOTLITE_TH1F

#include "TH1.h"

#endif
