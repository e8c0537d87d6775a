// Histogram records: TH1D and TH2D to bytes and back. A record is parsed and
// checked whole into a view before anything of the target histogram changes.
#ifndef ROOTLITE_RlHistCodec
#define ROOTLITE_RlHistCodec

#include "RlBuffer.h"

#include <typeinfo>
#include <vector>

class TArrayD;
class TObject;

class TH1;

namespace rootlite {
namespace io {

struct AxisView {
   const char *fTitle = "";
   uint32_t fTitleLen = 0;
   float fTitleOffset = 1;
   int32_t fNbins = 1;
   double fXmin = 0, fXmax = 1;
   const unsigned char *fEdges = 0; // nbins+1 doubles when the bins vary
};

struct HistView {
   const char *fName = "";
   uint32_t fNameLen = 0;
   const char *fTitle = "";
   uint32_t fTitleLen = 0;
   int fDim = 1;
   AxisView fAxis[2];
   AxisView fYTitle; // title and offset of a 1-D histogram's y axis
   double fEntries = 0;
   double fMaximum = -1111, fMinimum = -1111;
   uint32_t fNstats = 0;
   const unsigned char *fStats = 0;
   int32_t fNcontour = 0;
   bool fUserContour = false;
   const unsigned char *fContour = 0;
   uint64_t fNcells = 0;
   const unsigned char *fCells = 0;
   bool fHasSumw2 = false;
   const unsigned char *fSumw2 = 0;
   // The axes part of the record parsed last (dimension byte up to the
   // entry count) and where its titles and edges lie in it: a record whose
   // axes part is the same bytes keeps the checked axes without checking
   // them again (reading a tree, every entry has the same axes).
   std::vector<unsigned char> fAxesBytes;
   uint32_t fTitleAt[3] = {0, 0, 0}; // x, y (2-D) and y-title (1-D)
   uint32_t fEdgesAt[2] = {0, 0};
};

/// Record dimension of a histogram class name: 1, 2, or 0 when not stored.
int HistClassDim(const char *classname);
/// A new, directory-less histogram of a stored class, or null.
TH1 *NewHist(const char *classname);
/// Why h cannot be stored (not a TH1D or TH2D, non-finite axis), or null.
const char *WhyNotStorable(const TH1 *h);
/// Appends the record of h; false (nothing appended) when it cannot be stored.
bool EncodeHist(const TH1 *h, WBuffer &b);
/// Parses and checks a record of n bytes; false when it is malformed.
bool ParseHist(const unsigned char *p, uint64_t n, HistView &v);
/// Gives h the parsed record, reusing its arrays when the binning matches.
bool ApplyHist(const HistView &v, TH1 *h);

// A histogram resolved once for repeated decoding: the casts and the class
// check are redone only when the object (or its dynamic type) changes.
class HistTarget {
   const TObject *fObj = 0;
   const std::type_info *fType = 0;
   TH1 *fHist = 0;
   TArrayD *fCells = 0;
   int fDim = 0;

public:
   /// Resolves obj; false when it is not a stored histogram class.
   bool Resolve(TObject *obj);
   /// Applies a parsed record of the resolved histogram's dimension.
   bool Apply(const HistView &v) const;
};

} // namespace io
} // namespace rootlite

#endif
