// TString: formatting, tokenizing, line reading and conversions with the
// framework's exact rules (see the notes at each function).
#include "TString.h"

#include "TObjArray.h"
#include "TObjString.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <ostream>
#include <vector>

namespace {

/// Formats a printf-style argument list into a std::string.
std::string VFormat(const char *fmt, va_list ap)
{
   if (!fmt) return std::string();
   va_list copy;
   // The arguments may be walked twice, and vsnprintf uses up the list it is given, so the first
   // pass works on a copy.
   va_copy(copy, ap);
   char small[512];
   int n = std::vsnprintf(small, sizeof(small), fmt, copy);
   va_end(copy);
   if (n < 0) return std::string();
   // n excludes the terminator: 511 characters still fit here, while 512 need the second pass.
   if (n < (int)sizeof(small)) return std::string(small, n);
   // The extra character is room for the terminator, which the resize below cuts off again: n =
   // 600 formats into 601 and ends at 600.
   std::string out(n + 1, '\0');
   std::vsnprintf(&out[0], n + 1, fmt, ap);
   out.resize(n);
   return out;
}

// Only the sign of the result matters. Both arguments must have n readable characters, so callers
// check lengths first.
int CompareChars(const char *a, const char *b, size_t n, TString::ECaseCompare cmp)
{
   if (cmp == TString::kExact) return std::memcmp(a, b, n);
   for (size_t i = 0; i < n; ++i) {
      // The casts are needed because tolower is undefined for negative char values.
      int d = std::tolower((unsigned char)a[i]) - std::tolower((unsigned char)b[i]);
      if (d) return d;
   }
   return 0;
}

} // namespace

TString &TString::operator=(const char *s)
{
   fData = s ? s : "";
   return *this;
}

TString &TString::operator=(const std::string &s)
{
   fData = s;
   return *this;
}

TString &TString::operator=(char c)
{
   fData.assign(1, c);
   return *this;
}

TString &TString::Append(const char *cs)
{
   if (cs) fData += cs;
   return *this;
}

TString &TString::Append(const char *cs, Ssiz_t n)
{
   // Exactly n characters are copied without looking for a terminator, so cs must have that many.
   if (cs && n > 0) fData.append(cs, n);
   return *this;
}

TString &TString::Append(const TString &s)
{
   fData += s.fData;
   return *this;
}

TString &TString::Append(const TString &s, Ssiz_t n)
{
   // A negative n counts as 0 and a large one stops at the end of s.
   fData.append(s.fData, 0, std::min<size_t>(n < 0 ? 0 : n, s.fData.size()));
   return *this;
}

TString &TString::Append(char c, Ssiz_t rep)
{
   if (rep > 0) fData.append(rep, c);
   return *this;
}

TString &TString::Prepend(const char *cs)
{
   if (cs) fData.insert(0, cs);
   return *this;
}

TString &TString::Insert(Ssiz_t pos, const char *cs)
{
   // A pos equal to Length() appends; a position outside the string leaves it unchanged.
   if (cs && pos >= 0 && pos <= Length()) fData.insert(pos, cs);
   return *this;
}

TString &TString::Remove(Ssiz_t pos)
{
   if (pos >= 0 && pos < Length()) fData.erase(pos);
   return *this;
}

TString &TString::Remove(Ssiz_t pos, Ssiz_t n)
{
   // An n reaching past the end is clipped: pos 4, n 10 turns "abcdef" into "abcd".
   if (pos >= 0 && pos < Length() && n > 0) fData.erase(pos, n);
   return *this;
}

TString &TString::ReplaceAll(const char *s1, const char *s2)
{
   // An empty pattern would match at every position, so it is refused.
   if (!s1 || !*s1) return *this;
   // Copies are taken because s1 or s2 may point into this string, which changes during the loop.
   std::string from(s1), to(s2 ? s2 : "");
   size_t pos = 0;
   while ((pos = fData.find(from, pos)) != std::string::npos) {
      fData.replace(pos, from.size(), to);
      // Continue after the inserted text; otherwise replacing "a" by "aa" would find its own
      // output and never end.
      pos += to.size();
   }
   return *this;
}

void TString::ToLower()
{
   for (char &c : fData) c = (char)std::tolower((unsigned char)c);
}

void TString::ToUpper()
{
   for (char &c : fData) c = (char)std::toupper((unsigned char)c);
}

void TString::Resize(Ssiz_t n)
{
   // Growing pads with blanks, and a negative size empties the string.
   fData.resize(n > 0 ? n : 0, ' ');
}

/// Removes every blank, then converts like C atoi ("1 2" gives 12, "abc" 0).
Int_t TString::Atoi() const
{
   std::string s;
   for (char c : fData)
      if (c != ' ') s += c;
   return std::atoi(s.c_str());
}

Long64_t TString::Atoll() const
{
   std::string s;
   for (char c : fData)
      if (c != ' ') s += c;
   return std::atoll(s.c_str());
}

/// Replaces the first comma by a dot and removes blanks, then C atof.
Double_t TString::Atof() const
{
   std::string s = fData;
   size_t comma = s.find(',');
   // "1 234,5" becomes "1234.5". A second comma stays and ends the number, so "1,234,5" gives
   // 1.234.
   if (comma != std::string::npos) s[comma] = '.';
   std::string t;
   for (char c : s)
      if (c != ' ') t += c;
   return std::atof(t.c_str());
}

// Blanks are ignored but at least one digit is required: "12 3" passes, while "", " " and "-1" do
// not.
Bool_t TString::IsDigit() const
{
   bool any = false;
   for (char c : fData) {
      if (c == ' ') continue;
      if (!std::isdigit((unsigned char)c)) return kFALSE;
      any = true;
   }
   return any;
}

Bool_t TString::IsFloat() const
{
   if (fData.empty()) return kFALSE;
   char *end = 0;
   std::strtod(fData.c_str(), &end);
   // The whole text must be consumed, so "1.5 " with a trailing blank fails, as does "1,5"
   // although Atof accepts it.
   return end && *end == '\0';
}

Bool_t TString::BeginsWith(const char *s, ECaseCompare cmp) const
{
   if (!s) return kTRUE;
   size_t n = std::strlen(s);
   // The length test must come first, as it keeps CompareChars inside the string. A null prefix
   // matches, as does an empty one.
   return n <= fData.size() && CompareChars(fData.data(), s, n, cmp) == 0;
}

Bool_t TString::BeginsWith(const TString &pat, ECaseCompare cmp) const
{
   return BeginsWith(pat.Data(), cmp);
}

Bool_t TString::EndsWith(const char *pat, ECaseCompare cmp) const
{
   if (!pat) return kTRUE;
   size_t n = std::strlen(pat);
   // Testing the length first also keeps the unsigned size() - n from wrapping around.
   return n <= fData.size() && CompareChars(fData.data() + fData.size() - n, pat, n, cmp) == 0;
}

Bool_t TString::Contains(const char *pat, ECaseCompare cmp) const
{
   // A null pattern is not contained, unlike in BeginsWith and EndsWith; an empty one is.
   return Index(pat, 0, cmp) != kNPOS;
}

Bool_t TString::Contains(const TString &pat, ECaseCompare cmp) const
{
   return Index(pat.Data(), 0, cmp) != kNPOS;
}

Ssiz_t TString::Index(const char *pat, Ssiz_t i, ECaseCompare cmp) const
{
   if (!pat) return kNPOS;
   size_t n = std::strlen(pat);
   if (i < 0) i = 0;
   // Written as p + n because size() - n would wrap around for a pattern longer than the string.
   // An empty pattern matches at i itself while i is within the length.
   for (size_t p = i; p + n <= fData.size(); ++p)
      if (CompareChars(fData.data() + p, pat, n, cmp) == 0) return (Ssiz_t)p;
   return kNPOS;
}

Ssiz_t TString::First(char c) const
{
   size_t p = fData.find(c);
   return p == std::string::npos ? kNPOS : (Ssiz_t)p;
}

Ssiz_t TString::Last(char c) const
{
   size_t p = fData.rfind(c);
   return p == std::string::npos ? kNPOS : (Ssiz_t)p;
}

Int_t TString::CompareTo(const char *cs, ECaseCompare cmp) const
{
   std::string other(cs ? cs : "");
   size_t n = std::min(fData.size(), other.size());
   int d = CompareChars(fData.data(), other.data(), n, cmp);
   if (d) return d < 0 ? -1 : 1;
   // The common part is equal, so the shorter string sorts first: "ab" against "abc" gives -1.
   // Null compares as an empty string.
   if (fData.size() == other.size()) return 0;
   return fData.size() < other.size() ? -1 : 1;
}

void TString::Form(const char *fmt, ...)
{
   va_list ap;
   va_start(ap, fmt);
   // The text is built in a separate string first, so an argument may point into this string's own
   // data.
   fData = VFormat(fmt, ap);
   va_end(ap);
}

TString TString::Format(const char *fmt, ...)
{
   va_list ap;
   va_start(ap, fmt);
   TString s(VFormat(fmt, ap));
   va_end(ap);
   return s;
}

/// Splits at any character of delim; empty tokens are dropped. The caller
/// owns the returned array, which owns its TObjString entries.
TObjArray *TString::Tokenize(const TString &delim) const
{
   TObjArray *arr = new TObjArray();
   arr->SetOwner(kTRUE);
   std::string tok;
   for (char c : fData) {
      // strchr also matches the terminator of delim, so a null character in the data must be
      // excluded explicitly.
      if (std::strchr(delim.Data(), c) && c != '\0') {
         if (!tok.empty()) arr->Add(new TObjString(tok.c_str()));
         tok.clear();
      } else {
         tok += c;
      }
   }
   // The last token has no delimiter after it to trigger the Add in the loop.
   if (!tok.empty()) arr->Add(new TObjString(tok.c_str()));
   return arr;
}

// Takes one token per call and keeps the resume position in from; start at 0 and call until it
// returns false. With "a,,b" and ",", the first call gives "a" and from = 2, the second skips a
// comma, gives "b" and from = 4, and the third returns false.
Bool_t TString::Tokenize(TString &tok, Ssiz_t &from, const char *delim) const
{
   // tok is emptied before the search, so it must not be this string itself.
   tok = "";
   if (from < 0 || from >= Length()) return kFALSE;
   const char *d = delim ? delim : " ";
   Ssiz_t p = from;
   while (p < Length() && std::strchr(d, fData[p]) && fData[p] != '\0') ++p;
   if (p >= Length()) {
      from = Length();
      return kFALSE;
   }
   Ssiz_t start = p;
   while (p < Length() && !(std::strchr(d, fData[p]) && fData[p] != '\0')) ++p;
   tok = fData.substr(start, p - start);
   // Step over the delimiter that ended the token; at the end of the string there is none.
   from = p < Length() ? p + 1 : p;
   return kTRUE;
}

/// With skipWhite, spaces, tabs and newlines before the line are consumed
/// first, so blank lines are passed over; the newline is consumed, not kept.
std::istream &TString::ReadLine(std::istream &str, Bool_t skipWhite)
{
   if (skipWhite) str >> std::ws;
   fData.clear();
   if (!str.good()) {
      // Skipping white space can reach the end of input and set just eofbit. Setting failbit makes
      // a loop testing the stream stop.
      str.setstate(std::ios::failbit);
      return str;
   }
   std::getline(str, fData);
   return str;
}

std::istream &TString::ReadToken(std::istream &str)
{
   // Reading through a local leaves this string empty after a failed read, not holding its old
   // text.
   std::string s;
   str >> s;
   fData = s;
   return str;
}

TString TString::Strip(EStripType s, char c) const
{
   // The kept range is [b, e). Stripping 'x' from both ends of "xxaxx" gives b = 2, e = 3 and "a";
   // a string of only 'x' ends with b equal to e and yields an empty result.
   size_t b = 0, e = fData.size();
   if (s & kLeading)
      while (b < e && fData[b] == c) ++b;
   if (s & kTrailing)
      while (e > b && fData[e - 1] == c) --e;
   return TString(fData.substr(b, e - b));
}

TString TString::operator()(Ssiz_t start, Ssiz_t len) const
{
   if (start < 0 || start >= Length() || len <= 0) return TString();
   // substr clips a len that runs past the end.
   return TString(fData.substr(start, len));
}

TString &TString::AppendNumber(long long i)
{
   fData += std::to_string(i);
   return *this;
}

TString &TString::AppendUnsigned(unsigned long long i)
{
   fData += std::to_string(i);
   return *this;
}

TString &TString::AppendFloat(long double f)
{
   char buf[64];
   // Seventeen significant digits let a double be read back exactly, at the price of 0.1 held as a
   // double showing as "0.10000000000000001".
   std::snprintf(buf, sizeof(buf), "%.17Lg", f);
   fData += buf;
   return *this;
}

TString operator+(const TString &s1, const TString &s2) { return TString(s1.String() + s2.String()); }
TString operator+(const TString &s, const char *cs) { return TString(s.String() + (cs ? cs : "")); }
TString operator+(const char *cs, const TString &s) { return TString((cs ? cs : "") + s.String()); }
TString operator+(const TString &s, char c) { return TString(s.String() + c); }
TString operator+(char c, const TString &s) { return TString(std::string(1, c) + s.String()); }
Bool_t operator==(const TString &s1, const TString &s2) { return s1.String() == s2.String(); }
// Null equals an empty string.
Bool_t operator==(const TString &s1, const char *s2) { return s1.String() == (s2 ? s2 : ""); }
Bool_t operator<(const TString &s1, const TString &s2) { return s1.String() < s2.String(); }

std::istream &operator>>(std::istream &str, TString &s) { return s.ReadToken(str); }
std::ostream &operator<<(std::ostream &str, const TString &s) { return str << s.String(); }

namespace {
// The ring buffer behind the global Form: results of up to 2 KiB share a
// 4 KiB ring; longer ones use a buffer reused by the next long result.
thread_local char gFormRing[4096];
// Offset of the next free byte in this thread's ring.
thread_local size_t gFormPos = 0;
thread_local std::vector<char> gFormLong;
} // namespace

// The returned pointer belongs to this thread's buffers: do not free it, and copy the text if it
// must outlive later calls.
char *Form(const char *fmt, ...)
{
   va_list ap;
   va_start(ap, fmt);
   std::string s = VFormat(fmt, ap);
   va_end(ap);
   // The terminator counts, so the longest text kept in the ring has 2047 characters.
   size_t n = s.size() + 1;
   if (n > 2048) {
      gFormLong.assign(s.begin(), s.end());
      gFormLong.push_back('\0');
      return gFormLong.data();
   }
   // A result is never split: at offset 3000, n = 1500 would pass 4096, so it goes to the start
   // and overwrites older results. Since n is at most 2048, it fits there.
   if (gFormPos + n > sizeof(gFormRing)) gFormPos = 0;
   char *out = gFormRing + gFormPos;
   std::memcpy(out, s.c_str(), n);
   gFormPos += n;
   return out;
}

void Printf(const char *fmt, ...)
{
   va_list ap;
   va_start(ap, fmt);
   std::string s = VFormat(fmt, ap);
   va_end(ap);
   // fputs prints the finished text as it is, so a percent sign in it is not interpreted again.
   std::fputs(s.c_str(), stdout);
   std::fputc('\n', stdout);
}
