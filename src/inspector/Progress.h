// Progress: an internal hook through which a program built on the library
// follows its long passes over the curve file (the pass of Normalize, and of
// rebuilding "rcurve"). Not part of the class: nothing is written by the
// library itself, so its own messages stay as they are.
#ifndef TOVALIN_PROGRESS_H
#define TOVALIN_PROGRESS_H

#include "RtypesCore.h"

namespace TovalinProgress {

/// Receives curves read and the total of one pass, now and then during it
/// and once with done equal to total at its end.
using Callback = void (*)(Long64_t done, Long64_t total);

/// Sets the callback (null: none) and returns the one set before.
Callback SetCallback(Callback callback);

/// Passes the progress of a pass to the callback, when one is set.
void Report(Long64_t done, Long64_t total);

} // namespace TovalinProgress

#endif
