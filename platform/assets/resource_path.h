// The one check that a resource path stays inside the resource root.
//
// Models: a resource path is relative to a root folder and has no extension
// ("Textures/Wood"). Empty paths, absolute paths and ".." segments are
// rejected, so data can never name a file outside the root.
// Header-only: the resource store and the libraries that keep their own
// roots (textures, materials) share it whether or not the store is built.
// Does not: resolve symbolic links, or check that the file exists.
#pragma once

#include <fmt/format.h>

#include <filesystem>
#include <string_view>

#include "platform/assets/result.h"

namespace platform {

/// Ok, or an error (with an empty file) saying why `path` is refused.
inline Status CheckResourcePath(std::string_view path) {
  if (path.empty()) return Error{"", "", "empty resource path"};
  if (path.front() == '/' || path.front() == '\\' || std::filesystem::path(path).is_absolute())
    return Error{"", "", fmt::format("resource path '{}' is absolute; paths are relative to the resource root", path)};
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = path.size();
    if (path.substr(start, end - start) == "..")
      return Error{"", "", fmt::format("resource path '{}' leaves the resource root ('..')", path)};
    start = end + 1;
  }
  return Ok{};
}

}  // namespace platform
