// TSystem: the operating-system interface (gSystem); here the event-loop
// entry ProcessEvents, sleeping and environment access.
#ifndef ROOTLITE_TSystem
#define ROOTLITE_TSystem

#include "TNamed.h"

class TSystem : public TNamed {
   RL_CLASS(TSystem, TNamed)
public:
   TSystem(const char *name = "Generic", const char *title = "Generic System");
   virtual ~TSystem();
   virtual Bool_t ProcessEvents();
   virtual void Sleep(UInt_t milliSec);
   virtual const char *Getenv(const char *env);
   virtual Bool_t AccessPathName(const char *path, Int_t mode = 0);
   virtual int mkdir(const char *name, Bool_t recursive = kFALSE);
   virtual Int_t Load(const char *module, const char *entry = "", Bool_t system = kFALSE);

   // rootlite: the window system's event pump, installed by the gui library.
   static void SetEventPump(Bool_t (*pump)());
};

R__EXTERN TSystem *gSystem;

#endif
