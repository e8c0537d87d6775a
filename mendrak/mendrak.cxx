#include "mendrak.h"
