// libFuzzer target of the NeXus/HDF4 reader (SD interface): any bytes as an image file.
#include "Hdf4Reader.h"
#include "IsolatedReader.h"

#include "FuzzReaders.h"

/// One input: stored as a file, then read with the default dataset names.
extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size)
{
   const std::string &path = FuzzReaders::ScratchFile(".hdf");
   if (!FuzzReaders::Store(path, data, size)) return 0;
#ifdef FUZZ_DIRECT
   // In process, for coverage of the reader and triage of libhdf4's own crashes.
   TovalinImport::Hdf4Reader reader;
#else
   // As the importer runs it: libhdf4 itself crashes on many corrupted files.
   TovalinImport::IsolatedReader reader(std::make_unique<TovalinImport::Hdf4Reader>());
#endif
   FuzzReaders::Exercise(reader, path);
   std::remove(path.c_str());
   return 0;
}
