// levelgen: designs the level tables and writes game/levels/LevelTables.h/.cpp.
//   levelgen --out DIR     write the two files into DIR
//   levelgen --dump FILE   one line per level (table, slot, modern, string) for the picture tool
// The quality report always goes to stdout.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "levelgen.h"

namespace {

bool WriteFile(const std::string& path, const std::string& text) {
  std::ofstream f(path, std::ios::binary);
  f << text;
  return bool(f);
}

}  // namespace

int main(int argc, char** argv) {
  std::string out, dump;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--out") && i + 1 < argc) {
      out = argv[++i];
    } else if (!std::strcmp(argv[i], "--dump") && i + 1 < argc) {
      dump = argv[++i];
    } else {
      std::fprintf(stderr, "usage: levelgen [--out DIR] [--dump FILE]\n");
      return 2;
    }
  }
  std::string report;
  std::vector<levelgen::Table> tables;
  try {
    tables = levelgen::BuildAll(report);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "levelgen: %s\n", e.what());
    return 1;
  }
  std::cout << report;
  if (!out.empty()) {
    if (!WriteFile(out + "/LevelTables.h", levelgen::EmitHeader(tables)) ||
        !WriteFile(out + "/LevelTables.cpp", levelgen::EmitSource(tables))) {
      std::fprintf(stderr, "levelgen: cannot write into %s\n", out.c_str());
      return 1;
    }
  }
  if (!dump.empty()) {
    std::string text;
    for (const auto& t : tables)
      for (size_t s = 0; s < t.levels.size(); ++s) {
        std::string str = t.levels[s].Text();
        for (char& c : str)
          if (c == '\x10') c = '.';
        text += t.design.name + "\t" + std::to_string(s) + "\t" + (t.design.modern ? "1" : "0") +
                "\t" + t.levels[s].shapeName + "\t" + t.levels[s].scheme + "\t" + str + "\n";
      }
    if (!WriteFile(dump, text)) return 1;
  }
  return 0;
}
