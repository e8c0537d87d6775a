// TH2F: declared with TH2, as the framework does.
#ifndef ROOTLITE_TH2F
#define ROOTLITE_TH2F

#include "TH2.h"

#endif
