// Windows: "tovalin inspect" with a display: the map window "c2" and the
// single-curve window "c1" served until the user closes them. Over the map,
// the key p starts picking again after a click has ended it, s saves the
// curve shown (picture and text), q closes both windows.
#ifndef TOVALIN_APP_WINDOWS_H
#define TOVALIN_APP_WINDOWS_H

#include "Options.h"

#include <ostream>

namespace TovalinApp {

class Session;

// Serves the windows; returns the exit status, or -1 when no window could be
// opened (the caller renders pictures instead).
int RunWindows(Session &session, const Options &opt, std::ostream &out, std::ostream &err);

} // namespace TovalinApp

#endif
