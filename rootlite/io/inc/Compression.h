// Compression settings as ROOT names them; rootlite files are not compressed,
// the setting is accepted and ignored.
#ifndef ROOTLITE_Compression
#define ROOTLITE_Compression

namespace ROOT {
struct RCompressionSetting {
   struct EDefaults {
      enum EValues { kUseGlobal = 0, kUseCompiledDefault = 101, kUseAnalysis = 404, kUseGeneralPurpose = 101, kUseSmallest = 207 };
   };
   struct ELevel {
      enum EValues { kUseMin = 0, kDefaultZLIB = 1, kDefaultLZ4 = 4, kDefaultZSTD = 5, kDefaultOld = 6, kDefaultLZMA = 7, kUseMax = 9 };
   };
   struct EAlgorithm {
      enum EValues { kUseGlobal = 0, kZLIB, kLZMA, kOldCompressionAlgo, kLZ4, kZSTD, kUndefined };
   };
};
} // namespace ROOT

#endif
