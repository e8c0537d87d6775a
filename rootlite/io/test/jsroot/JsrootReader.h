// JSROOT (the ROOT project's JavaScript reader, npm jsroot 7.11.2) as an
// independent reader of the files rootlite writes: installed once into the
// build folder, run by node on a file, its reading returned as JSON text.
#ifndef ROOTLITE_IO_JSROOT_READER
#define ROOTLITE_IO_JSROOT_READER

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace jsroot {

#ifndef TOVALIN_JSROOT_DIR
#define TOVALIN_JSROOT_DIR "/tmp/rootlite_jsroot"
#endif
#ifndef TOVALIN_JSROOT_SCRIPT
#define TOVALIN_JSROOT_SCRIPT ""
#endif

inline bool Runs(const std::string &cmd)
{
   return std::system((cmd + " > /dev/null 2>&1").c_str()) == 0;
}

/// Installs jsroot into the build folder (once, under a lock); "" when ready,
/// else why not (node or npm missing, no registry).
inline std::string Install()
{
   const std::string dir = TOVALIN_JSROOT_DIR;
   struct stat st;
   if (!Runs("command -v node") || !Runs("command -v npm")) return "node or npm is not installed";
   if (::stat((dir + "/node_modules/jsroot/package.json").c_str(), &st) != 0) {
      ::mkdir(dir.c_str(), 0755);
      std::string cmd = "cd '" + dir + "' && flock .lock npm install --ignore-scripts --no-audit --no-fund jsroot@7.11.2";
      if (!Runs(cmd)) return "npm could not install jsroot@7.11.2";
   }
   // The script sits beside node_modules, where node resolves 'jsroot'.
   std::ifstream in(TOVALIN_JSROOT_SCRIPT);
   std::ofstream out(dir + "/dump.mjs");
   out << in.rdbuf();
   return out ? "" : "cannot copy the JSROOT script";
}

/// What JSROOT reads from a file (keys, objects, messages) as JSON text.
inline std::string Dump(const std::string &path)
{
   std::string cmd = "node '" + std::string(TOVALIN_JSROOT_DIR) + "/dump.mjs' '" + path + "' 2>&1";
   std::string text;
   if (FILE *p = ::popen(cmd.c_str(), "r")) {
      std::array<char, 65536> buf;
      size_t n;
      while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) text.append(buf.data(), n);
      ::pclose(p);
   }
   return text;
}

} // namespace jsroot

#endif
