// Where the game's data (the layouts) lives. The installed game keeps it beside its program, in
// ../share/souk relative to the directory of the running binary; the build tree keeps it in the
// sources. SOUK_ASSETS in the environment names a directory of its own and wins over both.
#pragma once

#include <functional>
#include <string>

namespace souk {

struct AssetSearch {
  std::string from_environment;  // SOUK_ASSETS, "" when unset
  std::string executable;        // the running binary's own path, "" when it cannot be known
  std::string built_in;          // the data directory of the build tree
  // Whether a directory holds the game's data; the real one looks for layout/menu.json.
  std::function<bool(const std::string& dir)> holds_data;
};

// The data directory: SOUK_ASSETS when set (as it is, even if it holds nothing, so that a wrong
// value gives a clear error instead of a silent fallback); else the installed place next to the
// executable when it holds the data; else the build tree's directory. A missing `holds_data`
// counts as holding nothing.
std::string find_asset_dir(const AssetSearch& search);

// The running program's own path, from /proc/self/exe; "" where that cannot be read.
std::string own_executable_path();

// Whether `dir` holds the game's layouts.
bool holds_layouts(const std::string& dir);

}  // namespace souk
