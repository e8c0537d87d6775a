// TString: the framework's string, with formatting, tokenizing, line reading
// and number conversion as the framework defines them.
#ifndef ROOTLITE_TString
#define ROOTLITE_TString

#include "RtypesCore.h"
#include <iosfwd>
#include <string>

// Wraps a std::string in an interface built on C strings and signed lengths. Constructors and
// assignments fill fData, the += operators sort their operand by type and pass it to Append or to
// a private number helper, and the queries are const. Append, Prepend, Insert, Remove and
// ReplaceAll return TString &, so edits can be chained, while ToLower, ToUpper and Resize return
// nothing. The free operators after the class cover concatenation, comparison and streaming for
// mixes of TString, C strings and characters.
class TObjArray;

class TString {
private:
   // The sole data member; it owns the text, which is why the defaulted copy, move and destructor
   // are enough.
   std::string fData;

public:
   // The values are bits: kLeading | kTrailing is 0x1 | 0x2 = 0x3, which is kBoth.
   enum EStripType { kLeading = 0x1, kTrailing = 0x2, kBoth = 0x3 };
   enum ECaseCompare { kExact, kIgnoreCase };

   TString() {}
   // A null pointer becomes the empty string here; std::string itself must not be built from null.
   TString(const char *s) : fData(s ? s : "") {}
   TString(const std::string &s) : fData(s) {}
   // Takes exactly n characters and does not stop at a NUL, so s must have at least n readable
   // characters.
   TString(const char *s, Ssiz_t n) : fData(s ? std::string(s, n) : std::string()) {}
   TString(char c) : fData(1, c) {}
   // A negative count is turned into 0, because as an unsigned size -1 would ask for an enormous
   // string.
   TString(char c, Ssiz_t n) : fData(n > 0 ? n : 0, c) {}
   TString(const TString &) = default;
   TString(TString &&) noexcept = default;
   TString &operator=(const TString &) = default;
   TString &operator=(TString &&) noexcept = default;
   TString &operator=(const char *s);
   TString &operator=(const std::string &s);
   TString &operator=(char c);
   ~TString() = default;

   // The pointer leads into fData, so it goes stale once this string is changed or destroyed; copy
   // the text if it must live longer.
   operator const char *() const { return fData.c_str(); }
   const char *Data() const { return fData.c_str(); }
   Ssiz_t Length() const { return (Ssiz_t)fData.size(); }
   Bool_t IsNull() const { return fData.empty(); }
   // The index goes to std::string unchecked, so callers must keep it within the string.
   char &operator[](Ssiz_t i) { return fData[i]; }
   char operator[](Ssiz_t i) const { return fData[i]; }
   char &operator()(Ssiz_t i) { return fData[i]; }
   char operator()(Ssiz_t i) const { return fData[i]; }

   TString &operator+=(const char *s) { return Append(s); }
   TString &operator+=(const TString &s) { return Append(s); }
   // The operand's type decides the outcome: a char is appended as a character, while short and
   // int operands take the number path below.
   TString &operator+=(char c) { return Append(c); }
   TString &operator+=(short i) { return AppendNumber((long long)i); }
   TString &operator+=(unsigned short i) { return AppendUnsigned(i); }
   TString &operator+=(int i) { return AppendNumber(i); }
   TString &operator+=(unsigned int i) { return AppendUnsigned(i); }
   TString &operator+=(long i) { return AppendNumber(i); }
   TString &operator+=(unsigned long i) { return AppendUnsigned(i); }
   TString &operator+=(long long i) { return AppendNumber(i); }
   TString &operator+=(unsigned long long i) { return AppendUnsigned(i); }
   TString &operator+=(float f) { return AppendFloat(f); }
   TString &operator+=(double f) { return AppendFloat(f); }
   TString &operator+=(long double f) { return AppendFloat(f); }

   TString &Append(const char *cs);
   TString &Append(const char *cs, Ssiz_t n);
   TString &Append(const TString &s);
   TString &Append(const TString &s, Ssiz_t n);
   TString &Append(char c, Ssiz_t rep = 1);
   TString &Prepend(const char *cs);
   TString &Insert(Ssiz_t pos, const char *cs);
   TString &Remove(Ssiz_t pos);
   TString &Remove(Ssiz_t pos, Ssiz_t n);
   TString &ReplaceAll(const char *s1, const char *s2);
   void ToLower();
   void ToUpper();
   void Resize(Ssiz_t n);

   Int_t Atoi() const;
   Long64_t Atoll() const;
   Double_t Atof() const;
   Bool_t IsDigit() const;
   Bool_t IsFloat() const;

   Bool_t BeginsWith(const char *s, ECaseCompare cmp = kExact) const;
   Bool_t BeginsWith(const TString &pat, ECaseCompare cmp = kExact) const;
   Bool_t EndsWith(const char *pat, ECaseCompare cmp = kExact) const;
   Bool_t Contains(const char *pat, ECaseCompare cmp = kExact) const;
   Bool_t Contains(const TString &pat, ECaseCompare cmp = kExact) const;
   Ssiz_t Index(const char *pat, Ssiz_t i = 0, ECaseCompare cmp = kExact) const;
   Ssiz_t First(char c) const;
   Ssiz_t Last(char c) const;
   Int_t CompareTo(const char *cs, ECaseCompare cmp = kExact) const;

   // In the attribute the implicit this counts as argument 1, so fmt is 2 and the values start at
   // 3; the static Format has no this and uses 1 and 2.
   void Form(const char *fmt, ...)
#if defined(__GNUC__)
      __attribute__((format(printf, 2, 3)))
#endif
      ;
   static TString Format(const char *fmt, ...)
#if defined(__GNUC__)
      __attribute__((format(printf, 1, 2)))
#endif
      ;

   TObjArray *Tokenize(const TString &delim) const;
   // The position is a non-const reference, so the caller needs a variable of its own that lives
   // across the calls.
   Bool_t Tokenize(TString &tok, Ssiz_t &from, const char *delim = " ") const;
   std::istream &ReadLine(std::istream &str, Bool_t skipWhite = kTRUE);
   std::istream &ReadToken(std::istream &str);
   TString Strip(EStripType s = kTrailing, char c = ' ') const;
   TString Copy() const { return *this; }
   TString operator()(Ssiz_t start, Ssiz_t len) const;

   const std::string &String() const { return fData; }

private:
   // One helper per kind of number: operands are widened to the largest type first, so signed,
   // unsigned and floating values each need a single implementation.
   TString &AppendNumber(long long i);
   TString &AppendUnsigned(unsigned long long i);
   TString &AppendFloat(long double f);
};

TString operator+(const TString &s1, const TString &s2);
TString operator+(const TString &s, const char *cs);
TString operator+(const char *cs, const TString &s);
TString operator+(const TString &s, char c);
TString operator+(char c, const TString &s);
Bool_t operator==(const TString &s1, const TString &s2);
Bool_t operator==(const TString &s1, const char *s2);
// The mirrored forms swap their operands and the != forms negate ==, so equality is decided in
// just the two operator== functions declared above.
inline Bool_t operator==(const char *s1, const TString &s2) { return s2 == s1; }
inline Bool_t operator!=(const TString &s1, const TString &s2) { return !(s1 == s2); }
inline Bool_t operator!=(const TString &s1, const char *s2) { return !(s1 == s2); }
inline Bool_t operator!=(const char *s1, const TString &s2) { return !(s2 == s1); }
Bool_t operator<(const TString &s1, const TString &s2);
std::istream &operator>>(std::istream &str, TString &s);
std::ostream &operator<<(std::ostream &str, const TString &s);

// Formats into a thread-local ring buffer; the result stays valid only until
// later calls reuse its space.
char *Form(const char *fmt, ...)
#if defined(__GNUC__)
   __attribute__((format(printf, 1, 2)))
#endif
   ;
void Printf(const char *fmt, ...)
#if defined(__GNUC__)
   __attribute__((format(printf, 1, 2)))
#endif
   ;

#endif
