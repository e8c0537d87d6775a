#include "tovalin.h"
