// rootlite: the entry of an object branch: streamed into a staging object
// of the branch's class first, then copied into the user's object, so a
// corrupted entry leaves the user's object as it was.
#ifndef ROOTLITE_ObjectEntry
#define ROOTLITE_ObjectEntry

#include <memory>
#include <string>

class TBranch;
class TBuffer;
class TBufferFile;
class TObject;

namespace rootlite {
namespace tree {

/// A new object of the class (null when rootlite cannot make it).
TObject *NewObjectOf(const char *classname);
/// Streams one object of classname from b into staging (made when empty or
/// of another class); false when the record is corrupted or passes end.
bool ParseObject(const char *classname, std::unique_ptr<TObject> &staging, TBufferFile &b, int end);
/// Reads the members of one object of classname, as its class's layout of
/// version lists them, with no version header (an unsplit element branch's
/// entry, as ROOT streams it through the class's StreamerInfo).
bool ParseMembers(const char *classname, int version, std::unique_ptr<TObject> &staging, TBufferFile &b, int end);
/// Writes the members of the object at the branch's address (its bases and
/// object members, each with its own streamer), with no version header.
bool FillMembers(TBranch &branch, const char *classname, TBuffer &b);
/// Copies staging into the object at the branch's address (made there when null).
bool ApplyObject(TBranch &branch, const char *classname, TObject *staging);
/// Streams the object at the branch's address into b.
bool FillObject(TBranch &branch, const char *classname, TBuffer &b);
/// Why objects of classname cannot be read, or empty.
std::string WhyObjectUnreadable(const char *classname);

} // namespace tree
} // namespace rootlite

#endif
