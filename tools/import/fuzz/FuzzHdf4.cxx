// libFuzzer target of the NeXus/HDF4 reader (SD interface): any bytes as an
// image file, read in process so that libFuzzer sees the reader's coverage.
// (The importer runs it in a child: the isolation is tested on the committed
// inputs on which libhdf4 itself crashes or never returns.)
#include "Hdf4Reader.h"

#include "FuzzReaders.h"

/// One input: stored as a file, then read with the default dataset names.
extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size)
{
   const std::string &path = FuzzReaders::ScratchFile(".hdf");
   if (!FuzzReaders::Store(path, data, size)) return 0;
   TovalinImport::Hdf4Reader reader;
   FuzzReaders::Exercise(reader, path);
   std::remove(path.c_str());
   return 0;
}
