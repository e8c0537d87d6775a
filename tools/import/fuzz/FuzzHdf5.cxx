// libFuzzer target of the NeXus/HDF5 reader: any bytes as an image file.
#include "Hdf5Reader.h"
#include "IsolatedReader.h"

#include "FuzzReaders.h"

/// One input: stored as a file, then read with the default dataset names.
extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size)
{
   const std::string &path = FuzzReaders::ScratchFile(".h5");
   if (!FuzzReaders::Store(path, data, size)) return 0;
#ifdef FUZZ_DIRECT
   // In process, for coverage of the reader and triage of libhdf5's own crashes.
   TovalinImport::Hdf5Reader reader;
#else
   // As the importer runs it: libhdf5 1.10 itself crashes on some corrupted files.
   TovalinImport::IsolatedReader reader(std::make_unique<TovalinImport::Hdf5Reader>());
#endif
   FuzzReaders::Exercise(reader, path);
   std::remove(path.c_str());
   return 0;
}
