/*
 * Chooses the directory the game's data is read from, trying the environment's value, then the
 * place derived from the executable's path, then the built-in one.
 */
#include "app/asset_dir.h"

#include <filesystem>
#include <system_error>

namespace souk {

namespace fs = std::filesystem;

namespace {

// bin/souk -> share/souk, the layout every installation prefix uses.
std::string installed_dir(const std::string& executable) {
  if (executable.empty()) return {};
  const fs::path bin = fs::path(executable).parent_path();
  // A bare name such as "souk" has no directory to start from. "/opt/bin/souk" gives
  // "/opt/share/souk".
  if (bin.empty()) return {};
  return (bin.parent_path() / "share" / "souk").lexically_normal().string();
}

}  // namespace

std::string find_asset_dir(const AssetSearch& search) {
  if (!search.from_environment.empty()) return search.from_environment;
  const std::string installed = installed_dir(search.executable);
  if (!installed.empty() && search.holds_data && search.holds_data(installed)) return installed;
  return search.built_in;
}

std::string own_executable_path() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : self.string();
}

bool holds_layouts(const std::string& dir) {
  // With an error code, an unreadable path counts as false instead of throwing.
  std::error_code ec;
  return fs::is_regular_file(fs::path(dir) / "layout" / "menu.json", ec);
}

}  // namespace souk
