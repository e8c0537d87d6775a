// Angles of a scan from a SPEC data file: the data lines of scan N ("#S N
// ..."), one per point, and the column of a motor named in its "#L" line.
#ifndef TOVALIN_IMPORT_SPECANGLES_H
#define TOVALIN_IMPORT_SPECANGLES_H

#include "RtypesCore.h"

#include <istream>
#include <string>
#include <vector>

namespace TovalinImport {

/// Reads the motor column of scan from the SPEC file; false with err
/// "FILE: problem". motor is a label of the "#L" line or a column number
/// counted from 1. When the file holds scan more than once, the last one counts.
bool ReadSpecAngles(const std::string &file, Int_t scan, const std::string &motor, std::vector<Double_t> &angles,
                    std::string &err);

/// The same, from a stream; name only labels the messages.
bool ParseSpecAngles(std::istream &in, const std::string &name, Int_t scan, const std::string &motor,
                     std::vector<Double_t> &angles, std::string &err);

} // namespace TovalinImport

#endif
