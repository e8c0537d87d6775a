// libFuzzer target of the SPEC angle reader: any bytes as a SPEC data file,
// asked for scan 5 by label and by column number.
#include "SpecAngles.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

/// One input, parsed twice.
extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size)
{
   const std::string text((const char *)data, size);
   for (const char *motor : {"th", "2"}) {
      std::istringstream in(text);
      std::vector<Double_t> angles;
      std::string err;
      bool ok = TovalinImport::ParseSpecAngles(in, "fuzz.spec", 5, motor, angles, err);
      if (!ok && err.empty()) std::abort(); // a failure always says why
      for (Double_t a : angles)
         if (!std::isfinite(a)) std::abort(); // angles are always finite numbers
   }
   return 0;
}
