// How the file reads, writes and counts the records of trees, whose classes
// live in the tree library above this one: the tree library hands these
// functions over when it is loaded.
#ifndef ROOTLITE_RlTreeRecord
#define ROOTLITE_RlTreeRecord

class TFile;
class TKey;
class TObject;

namespace rootlite {
namespace io {

class WBuffer;

struct TreeRecordCodec {
   /// A tree read from its record of n bytes, or null when malformed.
   TObject *(*fDecode)(TFile *file, const unsigned char *p, unsigned long long n);
   /// Appends the record of tree for file; false when it cannot be written.
   bool (*fEncode)(const TObject *tree, TFile *file, WBuffer &b);
   /// The entry count a stored tree record gives, 0 when unreadable.
   unsigned long long (*fPeekEntries)(TFile *file, TKey *key);
};

/// Installs the tree codec (called once, when the tree library loads).
void SetTreeRecordCodec(const TreeRecordCodec &codec);
/// The installed tree codec, or null when no tree library is loaded.
const TreeRecordCodec *GetTreeRecordCodec();

} // namespace io
} // namespace rootlite

#endif
