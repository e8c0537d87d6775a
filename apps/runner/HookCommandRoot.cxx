// Exec hook commands for the ROOT build: the interpreter calls the compiled
// function through its address.
#include "HookCommand.h"

namespace TovalinApp {

TString HookCommand(const char *, void (*fn)())
{
   return TString::Format("((void(*)())%p)();", reinterpret_cast<void *>(fn));
}

} // namespace TovalinApp
