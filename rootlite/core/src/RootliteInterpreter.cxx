// The interpreter stand-in: a table of command texts and the parser of
// simple calls "Name(arg, ...);".
#include "RootliteInterpreter.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <string>

namespace rootlite {
namespace {

// Runs command lines by looking up C++ callbacks by name instead of interpreting code.
// RegisterCommand fills the table, and RunCommand splits a line with ParseCall, finds the name and
// calls the entry with its argument texts. Arguments stay text, so a command converts them itself,
// using ParsePointer for addresses.
std::map<std::string, Command> &Commands()
{
   // Made on first use, so commands can be registered during static initialization.
   static std::map<std::string, Command> commands;
   return commands;
}

std::string Trim(const std::string &s)
{
   size_t b = 0, e = s.size();
   while (b < e && std::isspace((unsigned char)s[b])) ++b;
   while (e > b && std::isspace((unsigned char)s[e - 1])) --e;
   return s.substr(b, e - b);
}

/// Splits "Name(a, b)" into the name and its argument texts.
bool ParseCall(const std::string &text, std::string &name, std::vector<TString> &args)
{
   std::string s = Trim(text);
   while (!s.empty() && s.back() == ';') s = Trim(s.substr(0, s.size() - 1));
   size_t open = s.find('(');
   if (open == std::string::npos || s.empty() || s.back() != ')') return false;
   name = Trim(s.substr(0, open));
   // The length leaves out both parentheses: for "f(a)" the size is 4 and open is 1, which gives
   // 1.
   std::string inner = Trim(s.substr(open + 1, s.size() - open - 2));
   args.clear();
   if (inner.empty()) return !name.empty();
   int depth = 0;
   std::string cur;
   for (char c : inner) {
      if (c == '(') ++depth;
      if (c == ')') --depth;
      // Only a comma outside nested parentheses separates arguments: "f(g(1,2),3)" yields "g(1,2)"
      // and "3".
      if (c == ',' && depth == 0) {
         args.emplace_back(Trim(cur));
         cur.clear();
      } else {
         cur += c;
      }
   }
   args.emplace_back(Trim(cur));
   return !name.empty();
}

} // namespace

void RegisterCommand(const char *qualifiedName, Command command)
{
   if (qualifiedName && command) Commands()[qualifiedName] = std::move(command);
}

Bool_t IsCommandRegistered(const char *qualifiedName)
{
   return qualifiedName && Commands().count(qualifiedName) > 0;
}

Bool_t RunCommand(const char *line, Long_t &result)
{
   if (!line) return kFALSE;
   std::string name;
   std::vector<TString> args;
   if (!ParseCall(line, name, args)) return kFALSE;
   auto it = Commands().find(name);
   if (it == Commands().end()) return kFALSE;
   Command command = it->second; // the command may register or remove others
   result = command(args);
   return kTRUE;
}

void *ParsePointer(const TString &arg)
{
   std::string s = arg.Data();
   size_t close = s.rfind(')');
   // Drops a cast by keeping what follows the last ')': "(T*)0x10" becomes "0x10", which base 0
   // then reads as hexadecimal.
   if (close != std::string::npos) s = s.substr(close + 1);
   s = Trim(s);
   if (s.empty()) return 0;
   return reinterpret_cast<void *>(std::strtoull(s.c_str(), 0, 0));
}

} // namespace rootlite
