// TApplication: the application object (gApplication) whose Run serves
// window events until Terminate is called. rootlite's Run also ends when no
// canvas window is left open (or none was ever opened, as in batch mode).
#ifndef ROOTLITE_TApplication
#define ROOTLITE_TApplication

#include "TObject.h"
#include "TString.h"

class TApplication : public TObject {
   RL_CLASS(TApplication, TObject)
private:
   TString fAppName;
   Int_t fArgc;
   char **fArgv;
   Bool_t fReturnFromRun;
   Bool_t fRunning;
   Bool_t fTerminated;
   Int_t fExitStatus;

   TApplication(const TApplication &) = delete;
   TApplication &operator=(const TApplication &) = delete;
   void GetOptions(Int_t *argc, char **argv);
   Bool_t KeepRunning() const;

public:
   TApplication(const char *appClassName, Int_t *argc, char **argv, void *options = 0, Int_t numOptions = 0);
   virtual ~TApplication();

   virtual void Run(Bool_t retrn = kFALSE);
   virtual void Terminate(Int_t status = 0);
   virtual const char *ApplicationName() const { return fAppName.Data(); }
   Int_t Argc() const { return fArgc; }
   char **Argv() const { return fArgv; }
   char *Argv(Int_t index) const;
   Bool_t IsRunning() const { return fRunning; }
   Bool_t ReturnFromRun() const { return fReturnFromRun; }
   void SetReturnFromRun(Bool_t ret) { fReturnFromRun = ret; }
};

R__EXTERN TApplication *gApplication;

#endif
