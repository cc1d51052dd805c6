#include "platform/render/gpu_resource.h"

namespace platform {
namespace {

std::uint64_t& NextId() {
  static std::uint64_t next = 1;
  return next;
}
// Never destroyed: cached meshes and textures may be released while the
// process's other statics are torn down at exit.
std::vector<std::uint64_t>& Released() {
  static auto* released = new std::vector<std::uint64_t>;
  return *released;
}

}  // namespace

GpuResource::GpuResource() : id_(NextId()++) {}
GpuResource::GpuResource(const GpuResource&) : id_(NextId()++) {}
GpuResource& GpuResource::operator=(const GpuResource&) {
  ++version_;  // keeps its own id; the contents changed
  return *this;
}
GpuResource::~GpuResource() { Released().push_back(id_); }

std::vector<std::uint64_t> GpuResource::TakeReleased() {
  std::vector<std::uint64_t> out;
  out.swap(Released());
  return out;
}

}  // namespace platform
