// rootlite: the pieces of the tree records that several tree classes
// stream: object arrays, the attribute bases, ROOT::TIOFeatures and the
// counted basic arrays of a StreamerInfo ("[fMaxBaskets]").
#ifndef ROOTLITE_TreeStreaming
#define ROOTLITE_TreeStreaming

#include "TBuffer.h"
#include "TString.h"

#include <algorithm>
#include <vector>

class TAttFill;
class TAttLine;
class TAttMarker;
class TObjArray;

namespace rootlite {
namespace tree {

/// Reads or writes a TObjArray held by value (version 3); returns the
/// entries the record has (those of classes rootlite lacks are left null).
Int_t StreamObjArray(TBuffer &b, TObjArray &a);
/// Reads or writes ROOT::TIOFeatures (a foreign class: version 0 and its checksum).
void StreamIOFeatures(TBuffer &b, UChar_t &bits);
void StreamAttLine(TBuffer &b, Short_t &color, Short_t &style, Short_t &width);
void StreamAttFill(TBuffer &b, Short_t &color, Short_t &style);
void StreamAttMarker(TBuffer &b, Short_t &color, Short_t &style, Float_t &size);

/// Reads a basic array of n values preceded by its "is set" byte; false
/// when n is negative or larger than the bytes left can hold.
template <class T> bool ReadCountedArray(TBuffer &b, std::vector<T> &v, Int_t n)
{
   Char_t isArray = 0;
   b >> isArray;
   v.clear();
   if (!isArray) return !b.IsOverrun();
   if (n < 0 || (Long64_t)n * (Long64_t)sizeof(T) > (Long64_t)(b.BufferSize() - b.Length())) return false;
   v.resize(n);
   if (n) b.ReadFastArray(v.data(), n);
   return !b.IsOverrun();
}

/// Writes the first n values of v (zeros past its end) with the "is set"
/// byte (0 for an empty array, as ROOT writes a null pointer).
template <class T> void WriteCountedArray(TBuffer &b, const std::vector<T> &v, Int_t n)
{
   b << (Char_t)(n > 0 ? 1 : 0);
   std::vector<T> out(v.begin(), v.begin() + std::min<size_t>(v.size(), (size_t)n));
   out.resize(n, 0);
   if (n) b.WriteFastArray(out.data(), n);
}

} // namespace tree
} // namespace rootlite

#endif
