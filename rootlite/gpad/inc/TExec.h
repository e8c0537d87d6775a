// TExec: a named command text run through the interpreter; pads keep a list
// of them and run them on every event (the exec hooks).
#ifndef ROOTLITE_TExec
#define ROOTLITE_TExec

#include "TNamed.h"

class TExec : public TNamed {
   RL_CLASS(TExec, TNamed)
public:
   TExec();
   TExec(const char *name, const char *command);
   TExec(const TExec &e);
   virtual ~TExec();
   TObject *Clone(const char *newname = "") const override;
   virtual void Exec(const char *command = "");
   void Paint(Option_t *option = "") override;
   virtual void SetAction(const char *action) { SetTitle(action); }
};

#endif
