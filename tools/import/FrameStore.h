// The frames of a scan kept on disk while it is assembled: each frame goes
// into an unlinked temporary file as soon as it is read, in the narrowest
// type that holds its counts exactly (16-bit, float or double), so that an
// import holds one frame in memory, not the scan. The curve writer reads
// them back a block of pixels of every frame at a time.
#ifndef TOVALIN_IMPORT_FRAMESTORE_H
#define TOVALIN_IMPORT_FRAMESTORE_H

#include "RtypesCore.h"

#include <string>
#include <vector>

namespace TovalinImport {

class FrameStore {
public:
   FrameStore() = default;
   ~FrameStore();
   FrameStore(const FrameStore &) = delete;
   FrameStore &operator=(const FrameStore &) = delete;

   /// Creates the store's file in folder, removed from the folder at once
   /// (it goes away with the process); false with err set.
   bool Open(const std::string &folder, std::string &err);
   /// Appends a frame's pixels; slot is its number. False with err set (disk full, ...).
   bool Put(const std::vector<Double_t> &pixels, Long64_t &slot, std::string &err);
   /// Pixels first .. first + count − 1 of the frame in slot into out; false with err set.
   bool Get(Long64_t slot, size_t first, size_t count, Double_t *out, std::string &err) const;
   /// Bytes stored so far.
   Long64_t Bytes() const { return fEnd; }

private:
   enum EType : unsigned char { kU16, kF32, kF64 };
   struct Slot {
      Long64_t fOffset;
      size_t fCount;
      EType fType;
   };
   int fFd = -1;
   Long64_t fEnd = 0;
   std::vector<Slot> fSlots;
   mutable std::vector<unsigned char> fBuffer;
};

} // namespace TovalinImport

#endif
