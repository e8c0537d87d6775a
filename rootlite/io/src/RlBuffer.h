// Little-endian encoding of the file records: a growing output buffer and a
// bounded input cursor that fails, instead of reading past its end.
#ifndef ROOTLITE_RlBuffer
#define ROOTLITE_RlBuffer

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace rootlite {
namespace io {

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
constexpr bool kHostLittle = false;
#else
constexpr bool kHostLittle = true;
#endif

/// Reverses the bytes of one value on big-endian hosts (the file is little-endian).
template <class T> inline T ToLittle(T v)
{
   if (kHostLittle) return v;
   unsigned char b[sizeof(T)];
   std::memcpy(b, &v, sizeof(T));
   for (size_t i = 0; i < sizeof(T) / 2; ++i) std::swap(b[i], b[sizeof(T) - 1 - i]);
   std::memcpy(&v, b, sizeof(T));
   return v;
}

// Appends values to a byte vector.
class WBuffer {
public:
   std::vector<unsigned char> fData;

   void Bytes(const void *p, size_t n)
   {
      const unsigned char *c = static_cast<const unsigned char *>(p);
      fData.insert(fData.end(), c, c + n);
   }
   template <class T> void Put(T v)
   {
      v = ToLittle(v);
      Bytes(&v, sizeof(T));
   }
   void U8(uint8_t v) { Put(v); }
   void U16(uint16_t v) { Put(v); }
   void U32(uint32_t v) { Put(v); }
   void I32(int32_t v) { Put(v); }
   void U64(uint64_t v) { Put(v); }
   void F32(float v) { Put(v); }
   void F64(double v) { Put(v); }
   /// A string: its length, its bytes and a NUL, so readers can use it in place.
   void Str(const char *s)
   {
      size_t n = s ? std::strlen(s) : 0;
      U32((uint32_t)n);
      Bytes(s, n);
      U8(0);
   }
   /// Appends n doubles stored in host order.
   void F64Array(const double *v, size_t n)
   {
      if (kHostLittle) {
         Bytes(v, n * sizeof(double));
         return;
      }
      for (size_t i = 0; i < n; ++i) F64(v[i]);
   }
   void Patch32(size_t at, uint32_t v)
   {
      v = ToLittle(v);
      std::memcpy(&fData[at], &v, 4);
   }
   size_t Size() const { return fData.size(); }
};

// Reads values from a byte range; once a read would pass the end the cursor
// is marked bad and every later read yields zero.
class RBuffer {
   const unsigned char *fCur;
   const unsigned char *fEnd;
   bool fOk = true;

public:
   RBuffer(const unsigned char *p, uint64_t n) : fCur(p), fEnd(p + n) {}

   bool Ok() const { return fOk; }
   void Fail() { fOk = false; fCur = fEnd; }
   uint64_t Left() const { return (uint64_t)(fEnd - fCur); }
   const unsigned char *Cur() const { return fCur; }
   /// True when n items of the given size still fit in what remains.
   bool Fits(uint64_t n, uint64_t size)
   {
      if (size && n > Left() / size) Fail();
      return fOk;
   }
   const unsigned char *Take(uint64_t n)
   {
      if (!fOk || n > Left()) {
         Fail();
         return 0;
      }
      const unsigned char *p = fCur;
      fCur += n;
      return p;
   }
   template <class T> T Get()
   {
      T v{};
      if (const unsigned char *p = Take(sizeof(T))) std::memcpy(&v, p, sizeof(T));
      return ToLittle(v);
   }
   uint8_t U8() { return Get<uint8_t>(); }
   uint16_t U16() { return Get<uint16_t>(); }
   uint32_t U32() { return Get<uint32_t>(); }
   int32_t I32() { return Get<int32_t>(); }
   uint64_t U64() { return Get<uint64_t>(); }
   float F32() { return Get<float>(); }
   double F64() { return Get<double>(); }
   /// A stored string as a NUL-terminated pointer into the range, and its length.
   const char *Str(uint32_t &len)
   {
      len = U32();
      const unsigned char *p = Take((uint64_t)len + 1);
      if (p && p[len] != 0) Fail();
      if (!fOk) {
         len = 0;
         return "";
      }
      return reinterpret_cast<const char *>(p);
   }
   std::string String()
   {
      uint32_t len;
      const char *p = Str(len);
      return std::string(p, len);
   }
   /// Copies n doubles out of the range into host order.
   static void CopyF64(double *dst, const unsigned char *src, uint64_t n)
   {
      if (kHostLittle) {
         std::memcpy(dst, src, n * sizeof(double));
         return;
      }
      for (uint64_t i = 0; i < n; ++i) {
         double v;
         std::memcpy(&v, src + i * sizeof(double), sizeof(double));
         dst[i] = ToLittle(v);
      }
   }
};

} // namespace io
} // namespace rootlite

#endif
