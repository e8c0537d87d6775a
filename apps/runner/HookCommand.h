// HookCommand: the command text of an exec hook that calls a compiled
// function of the program. ROOT's interpreter runs any call; rootlite runs
// only calls of names registered with it, so each build has its own form.
#ifndef TOVALIN_APP_HOOKCOMMAND_H
#define TOVALIN_APP_HOOKCOMMAND_H

#include "TString.h"

namespace TovalinApp {

// Makes fn callable from an exec hook under name; returns the command text.
TString HookCommand(const char *name, void (*fn)());

} // namespace TovalinApp

#endif
