// The streaming buffer's encoding (ROOT's bytes), its bounds on reading, object
// and class references, and the compression codecs.
#include "RZip.h"
#include "TBufferFile.h"
#include "TClass.h"
#include "TNamed.h"
#include "TString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<unsigned char> Bytes(const TBuffer &b)
{
   return std::vector<unsigned char>(b.Buffer(), b.Buffer() + b.Length());
}

TEST(BufferFile, BasicTypesAreBigEndianAndReadBack)
{
   TBufferFile w(TBuffer::kWrite);
   w << (Int_t)0x01020304 << (Short_t)-2 << 1.5 << 2.5f << (Long64_t)-3 << kTRUE;
   std::vector<unsigned char> b = Bytes(w);
   ASSERT_EQ(b.size(), 4u + 2 + 8 + 4 + 8 + 1);
   EXPECT_EQ(std::vector<unsigned char>(b.begin(), b.begin() + 6), (std::vector<unsigned char>{1, 2, 3, 4, 0xff, 0xfe}));
   EXPECT_EQ(b[6], 0x3f); // 1.5 = 3FF8000000000000
   EXPECT_EQ(b[7], 0xf8);

   TBufferFile r(TBuffer::kRead, w.Length(), w.Buffer(), kFALSE);
   Int_t i;
   Short_t s;
   Double_t d;
   Float_t f;
   Long64_t l;
   Bool_t t;
   r >> i >> s >> d >> f >> l >> t;
   EXPECT_EQ(i, 0x01020304);
   EXPECT_EQ(s, -2);
   EXPECT_EQ(d, 1.5);
   EXPECT_EQ(f, 2.5f);
   EXPECT_EQ(l, -3);
   EXPECT_TRUE(t);
   EXPECT_FALSE(r.IsOverrun());
}

TEST(BufferFile, StringsShortAndLong)
{
   for (int n : {0, 1, 254, 255, 300}) {
      TBufferFile w(TBuffer::kWrite);
      TString s(std::string(n, 'x').c_str());
      w.WriteTString(s);
      EXPECT_EQ(w.Length(), n + (n < 255 ? 1 : 5)) << n;
      TBufferFile r(TBuffer::kRead, w.Length(), w.Buffer(), kFALSE);
      TString back;
      r.ReadTString(back);
      EXPECT_EQ(back, s) << n;
   }
}

TEST(BufferFile, VersionWithByteCount)
{
   TBufferFile w(TBuffer::kWrite);
   UInt_t pos = w.WriteVersion(TClass::GetClass("TNamed"), kTRUE);
   w << (Int_t)7;
   w.SetByteCount(pos, kTRUE);
   EXPECT_EQ(Bytes(w), (std::vector<unsigned char>{0x40, 0, 0, 6, 0, 1, 0, 0, 0, 7}));
   TBufferFile r(TBuffer::kRead, w.Length(), w.Buffer(), kFALSE);
   UInt_t start = 1, count = 0;
   EXPECT_EQ(r.ReadVersion(&start, &count), 1);
   EXPECT_EQ(start, 0u);
   EXPECT_EQ(count, 6u);
   Int_t member = 0;
   r >> member;
   EXPECT_EQ(member, 7);
   EXPECT_EQ(r.CheckByteCount(start, count, "X"), 0);
   EXPECT_EQ(r.Length(), 10);
}

// A length that lies never reads past the buffer: zeros, the overrun mark, no crash.
TEST(BufferFile, ReadsPastTheEndAreRefused)
{
   unsigned char lying[] = {0x7f, 0xff, 0xff, 0xff, 1, 2};
   struct Case {
      const char *what;
      std::function<void(TBufferFile &)> read;
   } cases[] = {
      {"int from 2 bytes", [](TBufferFile &r) { r.SetBufferOffset(4); Int_t i = 5; r >> i; EXPECT_EQ(i, 0); }},
      {"counted array", [](TBufferFile &r) { Double_t *d = 0; EXPECT_EQ(r.ReadArray(d), 0); EXPECT_EQ(d, nullptr); }},
      {"long string", [](TBufferFile &r) { r.SetBufferOffset(0); TString s; unsigned char *b = (unsigned char *)r.Buffer(); b[0] = 255; r.ReadTString(s); EXPECT_EQ(s, ""); }},
      {"object", [](TBufferFile &r) { EXPECT_EQ(r.ReadObjectAny(0), nullptr); }},
   };
   for (auto &c : cases) {
      unsigned char copy[sizeof(lying)];
      std::memcpy(copy, lying, sizeof(copy));
      TBufferFile r(TBuffer::kRead, sizeof(copy), copy, kFALSE);
      c.read(r);
      EXPECT_TRUE(r.IsOverrun()) << c.what;
      EXPECT_LE(r.Length(), (Int_t)sizeof(copy)) << c.what;
   }
}

TEST(BufferFile, ObjectReferencesAndClassTags)
{
   TNamed a("a", "first"), b("b", "second");
   TBufferFile w(TBuffer::kWrite);
   w.WriteObjectAny(&a, TClass::GetClass("TNamed"));
   Int_t second = w.Length();
   w.WriteObjectAny(&b, TClass::GetClass("TNamed"));
   Int_t third = w.Length();
   w.WriteObjectAny(&a, TClass::GetClass("TNamed"));
   w.WriteObjectAny(0, TClass::GetClass("TNamed"));
   std::vector<unsigned char> bytes = Bytes(w);
   // first: byte count, new-class tag and name; second: byte count and a class
   // tag (offset of the first tag + 2, class bit); third: the object's tag.
   EXPECT_EQ(std::vector<unsigned char>(bytes.begin() + 4, bytes.begin() + 8), (std::vector<unsigned char>{0xff, 0xff, 0xff, 0xff}));
   EXPECT_EQ(std::vector<unsigned char>(bytes.begin() + second + 4, bytes.begin() + second + 8), (std::vector<unsigned char>{0x80, 0, 0, 6}));
   EXPECT_EQ(std::vector<unsigned char>(bytes.begin() + third, bytes.begin() + third + 4), (std::vector<unsigned char>{0, 0, 0, 2}));

   TBufferFile r(TBuffer::kRead, w.Length(), w.Buffer(), kFALSE);
   TNamed *ra = static_cast<TNamed *>(r.ReadObject(TClass::GetClass("TNamed")));
   TNamed *rb = static_cast<TNamed *>(r.ReadObject(TClass::GetClass("TNamed")));
   TObject *again = r.ReadObject(TClass::GetClass("TNamed"));
   TObject *null = r.ReadObject(TClass::GetClass("TNamed"));
   ASSERT_TRUE(ra && rb);
   EXPECT_STREQ(ra->GetTitle(), "first");
   EXPECT_STREQ(rb->GetName(), "b");
   EXPECT_EQ(again, nullptr) << "a TNamed is not shared: a second reference has no second owner";
   EXPECT_EQ(null, nullptr);
   EXPECT_EQ(r.Length(), w.Length());
   delete ra;
   delete rb;
}

// An object of a class rootlite cannot make is stepped over by its byte count.
TEST(BufferFile, UnknownClassIsSkipped)
{
   TNamed a("a", "t");
   TBufferFile w(TBuffer::kWrite);
   w.WriteObjectAny(&a, TClass::GetClass("TNamed"));
   w << (Int_t)42;
   std::memcpy(w.Buffer() + 8, "TNamez", 6);
   TBufferFile r(TBuffer::kRead, w.Length(), w.Buffer(), kFALSE);
   EXPECT_EQ(r.ReadObjectAny(0), nullptr);
   Int_t after = 0;
   r >> after;
   EXPECT_EQ(after, 42);
   EXPECT_FALSE(r.IsOverrun());
}

std::vector<char> Compressible(size_t n)
{
   std::vector<char> v(n);
   std::mt19937 gen(1);
   for (size_t i = 0; i < n; ++i) v[i] = (char)("abcd"[gen() % 4] + (i % 7 == 0));
   return v;
}

TEST(Zip, EveryAlgorithmRoundTrips)
{
   struct Case {
      int setting;
      const char magic[3];
   } cases[] = {{101, "ZL"}, {1, "ZL"}, {301, "ZL"}, {404, "L4"}, {401, "L4"}, {505, "ZS"}, {207, "XZ"}};
   std::vector<char> src = Compressible(100000);
   for (const Case &c : cases) {
      std::vector<char> zipped;
      int n = rootlite::io::ZipRecord(c.setting, src.data(), (int)src.size(), zipped);
      ASSERT_GT(n, 0) << c.setting;
      EXPECT_LT(n, (int)src.size()) << c.setting;
      EXPECT_EQ(std::string(zipped.data(), 2), c.magic) << c.setting;
      std::vector<char> back(src.size());
      std::string err;
      EXPECT_TRUE(rootlite::io::UnzipRecord((const unsigned char *)zipped.data(), n, back.data(), (int)back.size(), err))
         << c.setting << err;
      EXPECT_EQ(back, src) << c.setting;
   }
}

// Objects beyond 16 MB are compressed in blocks of at most 0xffffff bytes.
TEST(Zip, LargeRecordsAreBlocked)
{
   std::vector<char> src = Compressible(rootlite::io::kMaxZipBuf + 1000);
   std::vector<char> zipped;
   int n = rootlite::io::ZipRecord(101, src.data(), (int)src.size(), zipped);
   ASSERT_GT(n, 0);
   const unsigned char *z = (const unsigned char *)zipped.data();
   int csize = 0, usize = 0;
   ASSERT_EQ(R__unzip_header(&csize, const_cast<unsigned char *>(z), &usize), 0);
   EXPECT_EQ(usize, rootlite::io::kMaxZipBuf);
   ASSERT_EQ(R__unzip_header(&csize, const_cast<unsigned char *>(z) + csize, &usize), 0);
   EXPECT_EQ(usize, 1000);
   std::vector<char> back(src.size());
   std::string err;
   ASSERT_TRUE(rootlite::io::UnzipRecord(z, n, back.data(), (int)back.size(), err)) << err;
   EXPECT_EQ(back, src);
}

TEST(Zip, IncompressibleOrLevelZeroIsStored)
{
   std::vector<char> noise(5000);
   std::mt19937 gen(2);
   for (char &c : noise) c = (char)gen();
   std::vector<char> zipped;
   EXPECT_EQ(rootlite::io::ZipRecord(101, noise.data(), (int)noise.size(), zipped), 0);
   std::vector<char> src = Compressible(5000);
   EXPECT_EQ(rootlite::io::ZipRecord(100, src.data(), (int)src.size(), zipped), 0);
   EXPECT_EQ(rootlite::io::ZipRecord(0, src.data(), (int)src.size(), zipped), 0);
}

TEST(Zip, DamagedRecordsAreRefused)
{
   std::vector<char> src = Compressible(20000);
   std::vector<char> lz4;
   int n = rootlite::io::ZipRecord(404, src.data(), (int)src.size(), lz4);
   ASSERT_GT(n, 0);
   std::vector<char> back(src.size());
   struct Case {
      const char *what;
      std::function<void(std::vector<char> &)> damage;
      int objlen;
   } cases[] = {
      {"lz4 body changed", [](std::vector<char> &z) { z[30] ^= 1; }, 20000},
      {"unknown magic", [](std::vector<char> &z) { z[0] = 'Q'; }, 20000},
      {"cut record", [](std::vector<char> &z) { z.resize(z.size() / 2); }, 20000},
      {"bomb: block claims 16 MB", [](std::vector<char> &z) { z[6] = z[7] = z[8] = (char)0xff; }, 0xffffff},
      {"sizes do not add up", [](std::vector<char> &) {}, 30000},
   };
   for (auto &c : cases) {
      std::vector<char> z = lz4;
      c.damage(z);
      std::vector<char> tgt(c.objlen);
      std::string err;
      EXPECT_FALSE(rootlite::io::UnzipRecord((const unsigned char *)z.data(), (long)z.size(), tgt.data(), c.objlen, err))
         << c.what;
      EXPECT_FALSE(err.empty()) << c.what;
   }
}

} // namespace
