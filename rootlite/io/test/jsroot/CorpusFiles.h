// The corpus of files written by ROOT itself (../shared/rootfiles), each
// beside the dump of what JSROOT reads from it (NAME.jsroot.json).
#ifndef ROOTLITE_IO_CORPUS_FILES
#define ROOTLITE_IO_CORPUS_FILES

#include <dirent.h>
#include <string>
#include <vector>

#ifndef TOVALIN_ROOTFILES_DIR
#define TOVALIN_ROOTFILES_DIR ""
#endif

namespace corpus {

/// The path of a corpus file, NAME relative to the corpus folder.
inline std::string Path(const std::string &name)
{
   return std::string(TOVALIN_ROOTFILES_DIR) + "/" + name;
}

/// Every file that has a JSROOT dump, as "source/stem" (no extension);
/// empty when the corpus is absent.
inline std::vector<std::string> DumpNames()
{
   std::vector<std::string> out;
   const std::string tail = ".jsroot.json";
   for (const char *sub : {"UnROOT.jl", "go-hep", "scikit-hep-testdata"}) {
      DIR *d = opendir(Path(sub).c_str());
      if (!d) continue;
      while (dirent *e = readdir(d)) {
         const std::string n = e->d_name;
         if (n.size() > tail.size() && n.compare(n.size() - tail.size(), tail.size(), tail) == 0)
            out.push_back(std::string(sub) + "/" + n.substr(0, n.size() - tail.size()));
      }
      closedir(d);
   }
   return out;
}

} // namespace corpus

#endif
