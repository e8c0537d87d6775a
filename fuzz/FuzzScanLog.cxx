// libFuzzer target of the scan-log reader: fuzzed scan-log and companion
// contents (either may be missing) and scan number, read through
// tovalin::GetMicroradPerStep. Besides crashes, it checks the cache: a
// non-zero scale is returned again without the files, a zero one is not kept.
//   input: flags (bit 0 scan log present, bit 1 companion present), scan
//   number (2 bytes), scan-log text up to a 0 byte, then the companion text.
#include "FuzzKit.h"

#include <cstdio>
#include <cstring>

namespace {

struct Reader : public tovalin {
   using tovalin::tovalin;
   using tovalin::fSeq;
};

Reader *gReader = nullptr;
std::string gLog;

bool Same(double a, double b)
{
   return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
   FuzzKit::Quiet();
   const std::string curves = FuzzKit::ScratchPath("curves.root");
   FuzzKit::WriteCurveFile(curves, 1, 4, [](int, int b) { return double(b); });
   gLog = FuzzKit::ScratchPath("scan.log");
   gReader = new Reader("S", 0, curves.c_str(), gLog.c_str());
   return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
   FuzzKit::Input in(data, size);
   const uint8_t flags = in.Byte();
   gReader->fSeq = in.Short();
   const std::string log = in.Text(0);
   const std::string info = in.Text(0xff);
   const std::string infoPath = gLog + ".info";
   if (flags & 1)
      FuzzKit::WriteBytes(gLog, log.data(), log.size());
   else
      std::remove(gLog.c_str());
   if (flags & 2)
      FuzzKit::WriteBytes(infoPath, info.data(), info.size());
   else
      std::remove(infoPath.c_str());

   FuzzKit::State::fAngleScaleFactor = 0;
   const double first = gReader->GetMicroradPerStep();
   std::remove(gLog.c_str());
   std::remove(infoPath.c_str());
   const double again = gReader->GetMicroradPerStep();
   if (first != 0 || std::isnan(first)) {
      if (!Same(first, again)) {
         std::fprintf(stderr, "cached scale %g came back as %g\n", first, again);
         std::abort();
      }
   } else if (again != 0 || FuzzKit::State::fAngleScaleFactor != 0) {
      std::fprintf(stderr, "a zero scale was kept or changed: %g\n", again);
      std::abort();
   }
   return 0;
}
