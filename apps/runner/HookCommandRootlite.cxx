// Exec hook commands for the rootlite build: the function registered by name.
#include "HookCommand.h"

#include "RootliteInterpreter.h"

namespace TovalinApp {

TString HookCommand(const char *name, void (*fn)())
{
   if (!rootlite::IsCommandRegistered(name))
      rootlite::RegisterCommand(name, [fn](const std::vector<TString> &) -> Long_t {
         fn();
         return 0;
      });
   return TString::Format("%s();", name);
}

} // namespace TovalinApp
