// Frames in an unlinked temporary file, in the narrowest exact type.
#include "FrameStore.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace TovalinImport {

namespace {

/// True when every value is a whole count of 0 .. 65535 (not −0).
bool FitsU16(const std::vector<Double_t> &v)
{
   for (Double_t x : v)
      if (!(x >= 0 && x <= 65535) || x != (Double_t)(uint16_t)x || std::signbit(x)) return false;
   return true;
}

/// True when every value survives a round trip through float (NaN does not compare, so it stays double).
bool FitsF32(const std::vector<Double_t> &v)
{
   for (Double_t x : v)
      if ((Double_t)(float)x != x) return false;
   return true;
}

/// Writes all of size bytes at offset; false with errno set.
bool WriteAt(int fd, const void *buf, size_t size, Long64_t offset)
{
   const char *p = (const char *)buf;
   while (size) {
      ssize_t n = pwrite(fd, p, size, offset);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
         if (n == 0) errno = ENOSPC;
         return false;
      }
      p += n, size -= n, offset += n;
   }
   return true;
}

/// Reads all of size bytes at offset; false with errno set.
bool ReadAt(int fd, void *buf, size_t size, Long64_t offset)
{
   char *p = (char *)buf;
   while (size) {
      ssize_t n = pread(fd, p, size, offset);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
         if (n == 0) errno = EIO;
         return false;
      }
      p += n, size -= n, offset += n;
   }
   return true;
}

/// Bytes of one value of a type.
size_t Width(unsigned char type)
{
   return type == 0 ? 2 : type == 1 ? 4 : 8;
}

} // namespace

FrameStore::~FrameStore()
{
   if (fFd >= 0) close(fFd);
}

bool FrameStore::Open(const std::string &folder, std::string &err)
{
   std::string name = (folder.empty() ? std::string(".") : folder) + "/.tovalin-import-frames-XXXXXX";
   fFd = mkostemp(&name[0], O_CLOEXEC);
   if (fFd < 0) {
      err = name.substr(0, name.size() - 6) + "...: cannot create the temporary frame store (" +
            std::strerror(errno) + ")";
      return false;
   }
   unlink(name.c_str());
   return true;
}

bool FrameStore::Put(const std::vector<Double_t> &pixels, Long64_t &slot, std::string &err)
{
   const EType type = FitsU16(pixels) ? kU16 : FitsF32(pixels) ? kF32 : kF64;
   const size_t n = pixels.size(), bytes = n * Width(type);
   const void *data = pixels.data();
   if (type != kF64) {
      fBuffer.resize(bytes);
      if (type == kU16)
         for (size_t i = 0; i < n; ++i) ((uint16_t *)fBuffer.data())[i] = (uint16_t)pixels[i];
      else
         for (size_t i = 0; i < n; ++i) ((float *)fBuffer.data())[i] = (float)pixels[i];
      data = fBuffer.data();
   }
   if (!WriteAt(fFd, data, bytes, fEnd)) {
      err = std::string("cannot keep the frames in the temporary frame store beside the curve file (") +
            std::strerror(errno) + ")";
      return false;
   }
   slot = (Long64_t)fSlots.size();
   fSlots.push_back(Slot{fEnd, n, type});
   fEnd += (Long64_t)bytes;
   return true;
}

bool FrameStore::Get(Long64_t slot, size_t first, size_t count, Double_t *out, std::string &err) const
{
   if (slot < 0 || slot >= (Long64_t)fSlots.size() || first + count > fSlots[slot].fCount) {
      err = "the temporary frame store has no such pixels";
      return false;
   }
   const Slot &s = fSlots[slot];
   const size_t w = Width(s.fType);
   void *into = s.fType == kF64 ? (void *)out : (fBuffer.resize(count * w), (void *)fBuffer.data());
   if (!ReadAt(fFd, into, count * w, s.fOffset + (Long64_t)(first * w))) {
      err = std::string("cannot read the temporary frame store back (") + std::strerror(errno) + ")";
      return false;
   }
   if (s.fType == kU16)
      for (size_t i = 0; i < count; ++i) out[i] = ((const uint16_t *)fBuffer.data())[i];
   else if (s.fType == kF32)
      for (size_t i = 0; i < count; ++i) out[i] = ((const float *)fBuffer.data())[i];
   return true;
}

} // namespace TovalinImport
