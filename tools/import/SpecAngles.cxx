// SPEC data files: scan headers, column labels and data lines.
#include "SpecAngles.h"

#include "ImportFrames.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace TovalinImport {

namespace {

/// Splits at runs of blanks.
std::vector<std::string> Words(const std::string &line)
{
   std::istringstream in(line);
   std::vector<std::string> words;
   for (std::string w; in >> w;) words.push_back(w);
   return words;
}

/// Column labels of a "#L" line: SPEC separates them by two spaces, since a
/// label may hold one.
std::vector<std::string> Labels(const std::string &line)
{
   std::vector<std::string> labels;
   std::string rest = line.substr(2);
   size_t pos = 0;
   while (pos < rest.size()) {
      size_t start = rest.find_first_not_of(" \t", pos);
      if (start == std::string::npos) break;
      size_t end = rest.find("  ", start);
      size_t tab = rest.find('\t', start);
      end = std::min(end, tab);
      std::string label = rest.substr(start, end == std::string::npos ? std::string::npos : end - start);
      while (!label.empty() && (label.back() == ' ' || label.back() == '\r')) label.pop_back();
      labels.push_back(label);
      pos = end == std::string::npos ? rest.size() : end;
   }
   return labels;
}

/// Column of motor among labels, counted from 0; -1 when absent.
long Column(const std::vector<std::string> &labels, const std::string &motor)
{
   for (size_t i = 0; i < labels.size(); ++i)
      if (labels[i] == motor) return (long)i;
   char *end = nullptr;
   long n = std::strtol(motor.c_str(), &end, 10);
   if (!motor.empty() && !*end && n >= 1 && n <= 10000) return n - 1;
   return -1;
}

} // namespace

/// Collects the data lines of the last block of scan, then takes the motor column.
bool ParseSpecAngles(std::istream &in, const std::string &name, Int_t scan, const std::string &motor,
                     std::vector<Double_t> &angles, std::string &err)
{
   const std::string number = std::to_string(scan);
   bool found = false, inScan = false, dataEnded = false;
   std::vector<std::string> labels;
   std::vector<std::pair<long, std::string>> lines; // line number, text
   std::string line;
   for (long lineNo = 1; std::getline(in, line); ++lineNo) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.compare(0, 3, "#S ") == 0) {
         std::vector<std::string> w = Words(line);
         inScan = w.size() >= 2 && w[1] == number;
         if (inScan) {
            found = true;
            dataEnded = false;
            labels.clear();
            lines.clear();
         }
         continue;
      }
      if (!inScan) continue;
      if (line.compare(0, 3, "#L ") == 0) {
         labels = Labels(line);
         continue;
      }
      if (line.find_first_not_of(" \t") == std::string::npos) {
         dataEnded = dataEnded || !lines.empty();
         continue;
      }
      if (line[0] == '#' || dataEnded) continue;
      if (lines.size() >= (size_t)kMaxFrames) {
         err = name + ": scan " + number + " has more than " + std::to_string(kMaxFrames) + " points";
         return false;
      }
      lines.emplace_back(lineNo, line);
   }
   if (!found) {
      err = name + ": no scan " + number + " (no line \"#S " + number + " ...\")";
      return false;
   }
   long col = Column(labels, motor);
   if (col < 0) {
      std::string known;
      for (const std::string &l : labels) known += (known.empty() ? "" : ", ") + l;
      err = name + ": scan " + number + " has no column \"" + motor + "\"" +
            (labels.empty() ? " (no #L line)" : " (columns: " + known + ")");
      return false;
   }
   if (lines.empty()) {
      err = name + ": scan " + number + " has no data lines";
      return false;
   }
   angles.clear();
   for (const auto &l : lines) {
      std::vector<std::string> w = Words(l.second);
      Double_t a = 0;
      if ((long)w.size() <= col || !ParseAngle(w[col], a)) {
         err = name + ": line " + std::to_string(l.first) + ": " + motor + " value '" +
               ((long)w.size() <= col ? std::string() : w[col].substr(0, 40)) + "' is not a number";
         return false;
      }
      angles.push_back(a);
   }
   return true;
}

/// Opens the file and parses it.
bool ReadSpecAngles(const std::string &file, Int_t scan, const std::string &motor, std::vector<Double_t> &angles,
                    std::string &err)
{
   std::ifstream in(file);
   if (!in) {
      err = file + ": cannot open the SPEC file";
      return false;
   }
   return ParseSpecAngles(in, file, scan, motor, angles, err);
}

} // namespace TovalinImport
