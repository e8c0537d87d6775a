// Helpers of the program's acceptance tests: a generated scan made once, and
// the tovalin program run as a child process with its output captured.
#ifndef TOVALIN_TESTS_APPS_APPTESTKIT_H
#define TOVALIN_TESTS_APPS_APPTESTKIT_H

#include "ScanWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace apptest {

// The generated scan every test uses: its options and three input files.
struct Scan {
   mkscan::Options fOptions;
   std::string fCurves, fLog, fMaps;
};
const Scan &GeneratedScan();

// A folder for one test's output, emptied first.
std::string FreshFolder(const std::string &name);

struct Result {
   int fStatus = -1; // exit status, or -1 when the program did not exit normally
   std::string fOut, fErr;
};

// Runs tovalin with args (environment as the test's, DISPLAY removed unless keepDisplay).
Result RunTovalin(const std::vector<std::string> &args, bool keepDisplay = false);
// The same for another program.
Result RunProgram(const std::string &program, const std::vector<std::string> &args, bool keepDisplay = false);

// "CURVES LOG MAPS --sample S --scan N" of the generated scan, after the command.
std::vector<std::string> ScanArgs(const char *command);

// The lines of a text, without their ends.
std::vector<std::string> Lines(const std::string &text);

// Whether a file exists and starts with the bytes of its format (PNG, PDF, SVG) or is not empty.
bool LooksWritten(const std::string &path);

} // namespace apptest

#endif
