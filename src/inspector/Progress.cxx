// The progress hook of the library's long passes over the curve file.
#include "inspector/Progress.h"

namespace {
TovalinProgress::Callback gCallback = nullptr;
}

TovalinProgress::Callback TovalinProgress::SetCallback(Callback callback)
{
   const Callback before = gCallback;
   gCallback = callback;
   return before;
}

void TovalinProgress::Report(Long64_t done, Long64_t total)
{
   if (gCallback) gCallback(done, total);
}
