// TDataMember is declared with TClass.
#include "TClass.h"
