// Small files read whole into memory through the C library's own files. (The C++ file streams
// link the whole of the C++ library's locale machinery, about 50 KB of the browser program's
// code, for reading a handful of small files; plain data, nothing of the project beneath it.)
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>

namespace souk {

struct FileText {
  std::string text;
  // A read that failed part-way: `text` holds what was read before it.
  bool read_failed = false;
};

// The first `limit` bytes of the file at `path`, or all of it when it is shorter: ask for one
// byte more than you accept to tell a file that is too large without reading the rest of it.
// Read in pieces, so a large limit costs no memory beyond the bytes the file has. nullopt when
// the file cannot be opened for reading (missing, a folder on some systems, no permission).
inline std::optional<FileText> read_file_at_most(const std::string& path, std::size_t limit) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return std::nullopt;
  constexpr std::size_t kPiece = 64 * 1024;
  FileText out;
  while (out.text.size() < limit) {
    const std::size_t at = out.text.size();
    out.text.resize(at + std::min(kPiece, limit - at));
    const std::size_t got = std::fread(out.text.data() + at, 1, out.text.size() - at, file);
    out.text.resize(at + got);
    if (got == 0 || std::feof(file) || std::ferror(file)) break;
  }
  out.read_failed = std::ferror(file) != 0;
  std::fclose(file);
  return out;
}

}  // namespace souk
