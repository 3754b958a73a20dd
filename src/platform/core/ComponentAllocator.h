#pragma once
// Storage for components: size classes of 16 bytes carved from 64 KiB blocks, so components made one
// after another sit next to each other and the frame loop walks warm memory instead of missing the
// cache on every behaviour. Main thread only, like the scene. Under AddressSanitizer it passes through
// to the global allocator so use-after-free is still caught.
#include <cstddef>

namespace canopy::detail {

class ComponentAllocator {
public:
    static void* Allocate(std::size_t size);
    static void Free(void* p, std::size_t size) noexcept;
};

}  // namespace canopy::detail
