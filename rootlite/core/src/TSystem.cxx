// TSystem: event pump, sleep and environment.
#include "TSystem.h"

#include <cstdlib>
#include <thread>
#include <chrono>
#include <cerrno>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {
Bool_t (*gEventPump)() = 0;
}

TSystem *gSystem = new TSystem("Unix", "Unix System");

TSystem::TSystem(const char *name, const char *title) : TNamed(name, title) {}

TSystem::~TSystem()
{
   if (gSystem == this) gSystem = 0;
}

/// Serves the window system's pending events; kFALSE means not interrupted.
Bool_t TSystem::ProcessEvents()
{
   return gEventPump ? gEventPump() : kFALSE;
}

void TSystem::Sleep(UInt_t milliSec)
{
   std::this_thread::sleep_for(std::chrono::milliseconds(milliSec));
}

const char *TSystem::Getenv(const char *env)
{
   return env ? std::getenv(env) : 0;
}

/// As the framework: kFALSE when the path is accessible, kTRUE when not.
Bool_t TSystem::AccessPathName(const char *path, Int_t mode)
{
   if (!path) return kTRUE;
   int amode = mode == 0 ? F_OK : mode;
   return access(path, amode) != 0;
}

/// Makes a directory (and its parents when recursive); 0 on success, -1
/// when it could not be made or already exists.
int TSystem::mkdir(const char *name, Bool_t recursive)
{
   if (!name || !*name) return -1;
   if (recursive) {
      std::string path(name);
      for (size_t pos = path.find('/', 1); pos != std::string::npos; pos = path.find('/', pos + 1))
         ::mkdir(path.substr(0, pos).c_str(), 0755);
   }
   return ::mkdir(name, 0755) == 0 ? 0 : -1;
}

/// Libraries are linked, not loaded, with rootlite: report success.
Int_t TSystem::Load(const char *, const char *, Bool_t)
{
   return 0;
}

void TSystem::SetEventPump(Bool_t (*pump)())
{
   gEventPump = pump;
}
