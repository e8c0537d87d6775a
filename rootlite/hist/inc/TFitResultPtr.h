// TFitResultPtr: what TH1::Fit returns: the fit status, and with option "S"
// a shared handle on the full TFitResult.
#ifndef ROOTLITE_TFitResultPtr
#define ROOTLITE_TFitResultPtr

#include <memory>

class TFitResult;

class TFitResultPtr {
private:
   int fStatus;                          // fit status, 0 = success
   std::shared_ptr<TFitResult> fPointer; // full result, null without "S"

public:
   TFitResultPtr(int status = -1) : fStatus(status) {}
   TFitResultPtr(const std::shared_ptr<TFitResult> &p);
   TFitResultPtr(TFitResult *p);
   TFitResultPtr(const TFitResultPtr &rhs) : fStatus(rhs.fStatus), fPointer(rhs.fPointer) {}
   TFitResultPtr &operator=(const TFitResultPtr &rhs);
   virtual ~TFitResultPtr();

   operator int() const { return fStatus; }
   TFitResult &operator*() const;
   TFitResult *operator->() const;
   TFitResult *Get() const { return fPointer.get(); }
};

#endif
