#include "GpadTestHelpers.h"

#include "TColor.h"

#include <cmath>
#include <cstdlib>
#include <sys/stat.h>

namespace gpadtest {

/// 8-bit channels of a colour index (cairo rounds channel * 255).
Rgb ColorRgb(Int_t c)
{
   TColor *color = gROOT->GetColor(c);
   if (!color) return {-1, -1, -1};
   auto channel = [](Float_t v) { return Int_t(std::lround(v * 255.0)); };
   return {channel(color->GetRed()), channel(color->GetGreen()), channel(color->GetBlue())};
}

/// The scratch directory of the test run (created on first use).
std::string ScratchFile(const char *name)
{
   const char *base = std::getenv("TOVALIN_TEST_DATA");
   std::string dir = base && *base ? base : "/tmp/rootlite_gpad_test";
   mkdir(dir.c_str(), 0755);
   return dir + "/" + name;
}

} // namespace gpadtest
