// GpuResource: identity of data a backend keeps a copy of (meshes, textures).
//
// Models: a unique id per object (a copy gets a new one) and a version that
// moves on with every change, so a backend uploads again only when it moved.
// Destroyed ids are queued; backends drain the queue and free their copies.
// Does not: hold any backend object itself, or work across threads.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

class GpuResource {
 public:
  std::uint64_t resourceId() const { return id_; }
  std::uint32_t version() const { return version_; }
  /// Call after changing the data so the backend uploads it again.
  void MarkChanged() { ++version_; }

  /// Ids destroyed since the last call (backends free their copies).
  static std::vector<std::uint64_t> TakeReleased();

 protected:
  GpuResource();
  GpuResource(const GpuResource&);
  GpuResource& operator=(const GpuResource&);
  ~GpuResource();

 private:
  std::uint64_t id_;
  std::uint32_t version_ = 1;
};

}  // namespace platform
