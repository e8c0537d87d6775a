// TFitResultPtr: status plus an optional shared full result.
#include "TFitResultPtr.h"

#include "TError.h"
#include "TFitResult.h"

/// Shares p; the status is p's.
TFitResultPtr::TFitResultPtr(const std::shared_ptr<TFitResult> &p) : fStatus(p ? p->Status() : -1), fPointer(p) {}

/// Takes ownership of p; the status is p's.
TFitResultPtr::TFitResultPtr(TFitResult *p) : fStatus(p ? p->Status() : -1), fPointer(p) {}

/// Shares rhs's result.
TFitResultPtr &TFitResultPtr::operator=(const TFitResultPtr &rhs)
{
   fStatus = rhs.fStatus;
   fPointer = rhs.fPointer;
   return *this;
}

/// Drops this share of the result.
TFitResultPtr::~TFitResultPtr() {}

namespace {
/// What an empty handle dereferences to: an empty result, after an error.
TFitResult *EmptyResult()
{
   ::Error("TFitResultPtr", "TFitResult is empty - use the fit option S");
   static TFitResult *empty = new TFitResult(-1);
   return empty;
}
} // namespace

/// The full result (an empty one, with an error, without option "S").
TFitResult &TFitResultPtr::operator*() const
{
   return fPointer ? *fPointer : *EmptyResult();
}

/// The full result (an empty one, with an error, without option "S").
TFitResult *TFitResultPtr::operator->() const
{
   return fPointer ? fPointer.get() : EmptyResult();
}
