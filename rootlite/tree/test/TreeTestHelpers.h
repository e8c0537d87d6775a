// Helpers shared by the tree tests.
#ifndef ROOTLITE_TREE_TEST_HELPERS
#define ROOTLITE_TREE_TEST_HELPERS

#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace treetest {

/// A path for a test's file in the tests' scratch folder ($TOVALIN_TEST_DATA).
inline std::string Scratch(const std::string &name)
{
   const char *env = std::getenv("TOVALIN_TEST_DATA");
   std::string dir = env && *env ? env : "/tmp/rootlite_tree_test";
   ::mkdir(dir.c_str(), 0755);
   return dir + "/" + name;
}

} // namespace treetest

#endif
