// The tree codec installed by the tree library.
#include "RlTreeRecord.h"

namespace rootlite {
namespace io {

namespace {
TreeRecordCodec gTreeCodec;
bool gTreeCodecSet = false;
} // namespace

/// Installs the tree codec.
void SetTreeRecordCodec(const TreeRecordCodec &codec)
{
   gTreeCodec = codec;
   gTreeCodecSet = true;
}

/// The installed tree codec, or null.
const TreeRecordCodec *GetTreeRecordCodec()
{
   return gTreeCodecSet ? &gTreeCodec : 0;
}

} // namespace io
} // namespace rootlite
