// TObjString: a string as a collectable object.
#include "TObjString.h"

#include <cstdio>
#include <functional>

// Wraps a string as an object whose hash and equality both depend on its text, so equal strings
// hash alike.
TObjString::~TObjString() {}

TObject *TObjString::Clone(const char *) const
{
   return new TObjString(*this);
}

void TObjString::Print(Option_t *) const
{
   std::printf("TObjString = %s\n", fString.Data());
}

ULong_t TObjString::Hash() const
{
   return std::hash<std::string>()(fString.String());
}

Bool_t TObjString::IsEqual(const TObject *obj) const
{
   // Null or an object of another type gives a null cast and compares unequal.
   const TObjString *other = dynamic_cast<const TObjString *>(obj);
   return other && other->fString == fString;
}
