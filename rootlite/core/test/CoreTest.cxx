// Tests of rootlite's core: strings, collections, directories, the registry
// and the interpreter stand-in.
#include "RootliteInterpreter.h"
#include "TDirectory.h"
#include "TError.h"
#include "TList.h"
#include "TNamed.h"
#include "TObjArray.h"
#include "TObjString.h"
#include "TROOT.h"
#include "TString.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

// Exercises the core through its public calls, mostly with small tables or short sequences whose
// expected values spell out the behaviour that callers rely on. The string tests cover splitting,
// number parsing, line reading and formatting; the others cover class identity, directories,
// registered commands and collections. Tests that expect a message capture stderr around the call
// and check the text. Tokens copies each token into a std::string before deleting the array, so
// its results do not depend on the array's lifetime.
std::vector<std::string> Tokens(const char *text, const char *delim)
{
   TObjArray *arr = TString(text).Tokenize(delim);
   std::vector<std::string> out;
   for (Int_t i = 0; i < arr->GetEntries(); ++i)
      out.push_back(static_cast<TObjString *>(arr->At(i))->GetString().Data());
   delete arr;
   return out;
}

} // namespace

TEST(TString, TokenizeDropsEmptyTokens)
{
   struct Case {
      const char *name, *text, *delim;
      std::vector<std::string> expected;
   } cases[] = {
      {"single spaces", "#S 7 x x 1.5", " ", {"#S", "7", "x", "x", "1.5"}},
      {"runs of spaces", "  #S   7  x ", " ", {"#S", "7", "x"}},
      {"tab is no separator", "a\tb c", " ", {"a\tb", "c"}},
      {"tabs and spaces as delimiters", "a\t\tb  c", " \t", {"a", "b", "c"}},
      {"empty input", "", " ", {}},
      {"only separators", "    ", " ", {}},
   };
   for (const Case &c : cases) EXPECT_EQ(Tokens(c.text, c.delim), c.expected) << c.name;
}

TEST(TString, NumberConversionsFollowTheFramework)
{
   // Spaces between digits are skipped, so "1 2" reads as 12, and parsing stops at the first
   // foreign character. A comma ends the integer but acts as a decimal point for Atof: "1,5" gives
   // 1 and 1.5.
   struct Case {
      const char *text;
      Int_t atoi;
      Double_t atof;
   } cases[] = {
      {"12", 12, 12.0}, {"1 2", 12, 12.0}, {"12ab", 12, 12.0}, {"abc", 0, 0.0},
      {"", 0, 0.0},     {"1,5", 1, 1.5},   {"x", 0, 0.0},      {"-0.25", 0, -0.25},
   };
   for (const Case &c : cases) {
      EXPECT_EQ(TString(c.text).Atoi(), c.atoi) << c.text;
      EXPECT_DOUBLE_EQ(TString(c.text).Atof(), c.atof) << c.text;
   }
}

TEST(TString, ReadLineSkipsLeadingWhiteSpaceAndBlankLines)
{
   // By default leading white space is skipped, newlines included, so the blank line vanishes and
   // the indented one loses its indent.
   std::istringstream in("first\n\n   \t indented line\nlast");
   TString line;
   std::vector<std::string> lines;
   while (line.ReadLine(in)) lines.push_back(line.Data());
   EXPECT_EQ(lines, (std::vector<std::string>{"first", "indented line", "last"}));
   // The read that ends the loop also empties the string, so no stale last line remains.
   EXPECT_TRUE(line.IsNull());

   // With kFALSE the blank line is kept as an empty string, and the final newline adds no further
   // entry.
   std::istringstream raw("a\n\nb\n");
   std::vector<std::string> kept;
   while (line.ReadLine(raw, kFALSE)) kept.push_back(line.Data());
   EXPECT_EQ(kept, (std::vector<std::string>{"a", "", "b"}));
}

TEST(TString, PrefixAndFormatting)
{
   TString s("#S 71 x");
   EXPECT_TRUE(s.BeginsWith("#S 7"));
   EXPECT_FALSE(s.BeginsWith("#s 7"));
   EXPECT_TRUE(s.BeginsWith("#s 7", TString::kIgnoreCase));
   EXPECT_TRUE(s.BeginsWith(""));
   EXPECT_FALSE(TString("ab").BeginsWith("abc"));

   TString f;
   f.Form("#S %d", 7);
   EXPECT_STREQ(f.Data(), "#S 7");
   EXPECT_STREQ(TString::Format("%s scan %d", "S1", 12).Data(), "S1 scan 12");
   // Both pointers are held before either is checked, which would fail if Form reused a single
   // buffer for each call.
   const char *a = Form("%d", 1);
   const char *b = Form("%d", 2);
   EXPECT_STREQ(a, "1") << "earlier results survive later short ones in the ring";
   EXPECT_STREQ(b, "2");
}

TEST(TObject, ClassChainAndHeapBit)
{
   TNamed stack("n", "t");
   EXPECT_FALSE(stack.IsOnHeap());
   TNamed *heap = new TNamed("n", "t");
   EXPECT_TRUE(heap->IsOnHeap());
   EXPECT_TRUE(heap->InheritsFrom("TObject"));
   EXPECT_TRUE(heap->InheritsFrom("TNamed"));
   EXPECT_FALSE(heap->InheritsFrom("TH1"));
   EXPECT_STREQ(heap->ClassName(), "TNamed");
   heap->SetBit(BIT(30));
   EXPECT_FALSE(heap->TestBit(BIT(30))) << "bits above the mask are not settable";
   delete heap;
}

TEST(TDirectory, DeletedObjectLeavesTheRegistry)
{
   TNamed *obj = new TNamed("core_probe", "");
   gROOT->Append(obj);
   EXPECT_EQ(gROOT->FindObject("core_probe"), obj);
   delete obj;
   EXPECT_EQ(gROOT->FindObject("core_probe"), nullptr);
}

TEST(TDirectory, ReplaceDetachesSameNamedObjects)
{
   // Appending with replacement only detaches the older object. It stays alive, so the test has to
   // delete it itself at the end.
   TDirectory dir("d", "d");
   TNamed *first = new TNamed("same", "1");
   TNamed *second = new TNamed("same", "2");
   dir.Append(first);
   testing::internal::CaptureStderr();
   dir.Append(second, kTRUE);
   std::string err = testing::internal::GetCapturedStderr();
   EXPECT_NE(err.find("Replacing existing TNamed: same (Potential memory leak)."), std::string::npos) << err;
   EXPECT_EQ(dir.FindObject("same"), second);
   EXPECT_EQ(dir.GetList()->GetEntries(), 1);
   delete first;
}

TEST(TROOT, ProcessLineRunsRegisteredCommandsOnly)
{
   int calls = 0;
   // The command returns its argument count, which shows both that ProcessLine passes the result
   // back and how it splits arguments: "a, (T*)0x10" gives 2, with the inner parentheses left
   // intact.
   rootlite::RegisterCommand("probe::Run", [&calls](const std::vector<TString> &args) -> Long_t {
      ++calls;
      return (Long_t)args.size();
   });
   EXPECT_EQ(gROOT->ProcessLine("probe::Run();"), 0);
   EXPECT_EQ(gROOT->ProcessLine("  probe::Run( a, (T*)0x10 ) ; "), 2);
   EXPECT_EQ(calls, 2);

   Int_t error = 0;
   testing::internal::CaptureStderr();
   gROOT->ProcessLine("probe::Missing();", &error);
   std::string err = testing::internal::GetCapturedStderr();
   EXPECT_EQ(error, 1);
   EXPECT_EQ(err, "Error in <TROOT::ProcessLine>: cannot run \"probe::Missing();\": not known to the interpreter\n");
   // The address is only compared, never dereferenced.
   EXPECT_EQ(rootlite::ParsePointer("(TH1D*)0x10"), reinterpret_cast<void *>(0x10));
}

TEST(TCollection, ListAndArrayBasics)
{
   TList list;
   TNamed a("a", ""), b("b", "");
   list.Add(&a, "colz");
   list.Add(&b);
   EXPECT_EQ(list.FindObject("b"), &b);
   EXPECT_STREQ(list.GetOptionAt(0), "colz");
   list.RecursiveRemove(&a);
   EXPECT_EQ(list.GetEntries(), 1);
   EXPECT_EQ(list.First(), &b);

   TObjArray arr;
   // Storing at index 3 leaves slots 0 to 2 empty: GetEntries counts the one object, while
   // GetEntriesFast gives the last used index plus one, 4.
   arr.AddAt(&a, 3);
   EXPECT_EQ(arr.GetEntries(), 1);
   EXPECT_EQ(arr.GetEntriesFast(), 4);
   testing::internal::CaptureStderr();
   // An index past the end yields null and an error message.
   EXPECT_EQ(arr.At(10), nullptr);
   EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());
   arr.Clear();
}
