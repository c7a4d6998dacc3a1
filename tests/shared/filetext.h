// Whole-file reading and writing for the test programs (unit and document
// tests alike): the bytes of a file as a string, and a string as a file.
#pragma once
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace voktest {

// The bytes of the file at path (empty when it cannot be read).
inline std::string Readwhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Writes text as the whole file at path, making the directories it needs.
inline void Writewhole(const std::filesystem::path& path, const std::string& text) {
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << text;
}

}  // namespace voktest
