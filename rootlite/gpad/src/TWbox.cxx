#include "TWbox.h"

TWbox::~TWbox() {}

/// A copy of the box.
TObject *TWbox::Clone(const char *) const
{
   return new TWbox(*this);
}
