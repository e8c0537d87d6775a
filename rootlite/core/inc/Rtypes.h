// Basic macros of the framework, plus rootlite's class-name chain.
#ifndef ROOTLITE_Rtypes
#define ROOTLITE_Rtypes

#include "RtypesCore.h"
#include <cstring>

#define BIT(n) (1ULL << (n))

#ifndef R__EXTERN
#define R__EXTERN extern
#endif

// rootlite only: gives a class its name and its place in the class chain, so
// that ClassName() and InheritsFrom(name) behave as with the dictionary.
// Leaves the access specifier public.
#define RL_CLASS(name, base)                                                          \
public:                                                                               \
   const char *ClassName() const override { return #name; }                           \
   Bool_t InheritsFrom(const char *cl) const override                                 \
   {                                                                                  \
      return (cl && std::strcmp(cl, #name) == 0) || base::InheritsFrom(cl);           \
   }                                                                                  \
   using base::InheritsFrom;

#endif
