#include "TWbox.h"

TWbox::~TWbox() {}

TObject *TWbox::Clone(const char *) const
{
   return new TWbox(*this);
}
