#include "platform/core/ComponentAllocator.h"

#include <memory>
#include <new>
#include <vector>

#include "platform/core/Sanitizers.h"

// Under a sanitizer every component comes from the global allocator, where the sanitizer sees it.
#if CANOPY_ADDRESS_SANITIZER || CANOPY_THREAD_SANITIZER
#define CANOPY_COMPONENT_POOL 0
#else
#define CANOPY_COMPONENT_POOL 1
#endif

namespace canopy::detail {
#if CANOPY_COMPONENT_POOL
namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kLargest = 512;  // bigger components go to the global allocator
constexpr std::size_t kClasses = kLargest / kGranule;
constexpr std::size_t kBlockBytes = std::size_t{64} * 1024;
constexpr std::size_t kLineBytes = 64;

struct BlockDelete {
    void operator()(std::byte* p) const noexcept { ::operator delete[](p, std::align_val_t{kLineBytes}); }
};

struct FreeNode {
    FreeNode* next;
};

struct SizeClass {
    FreeNode* free = nullptr;
    std::byte* cursor = nullptr;
    std::byte* end = nullptr;
};

struct Pools {
    SizeClass classes[kClasses];
    std::vector<std::unique_ptr<std::byte[], BlockDelete>> blocks;  // freed only at exit
};

Pools& ThePools() {
    // process-lifetime: the blocks every engine's components live in, reused across engines
    static Pools* pools = new Pools();  // never destroyed: components of statics may outlive it
    return *pools;
}

}  // namespace
#endif

void* ComponentAllocator::Allocate(std::size_t size) {
#if CANOPY_COMPONENT_POOL
    if (size == 0 || size > kLargest) {
        return ::operator new(size);
    }
    SizeClass& c = ThePools().classes[(size - 1) / kGranule];
    const std::size_t rounded = ((size + kGranule - 1) / kGranule) * kGranule;
    if (c.free != nullptr) {
        FreeNode* node = c.free;
        c.free = node->next;
        return node;
    }
    if (c.cursor == nullptr || c.cursor + rounded > c.end) {
        // Blocks start on a cache line, so where a component's fields fall in lines does not
        // depend on the heap's alignment.
        std::unique_ptr<std::byte[], BlockDelete> block(new (std::align_val_t{kLineBytes})
                                                            std::byte[kBlockBytes]);
        c.cursor = block.get();
        c.end = c.cursor + kBlockBytes;
        ThePools().blocks.push_back(std::move(block));
    }
    void* p = c.cursor;
    c.cursor += rounded;
    return p;
#else
    return ::operator new(size);
#endif
}

void ComponentAllocator::Free(void* p, std::size_t size) noexcept {
#if CANOPY_COMPONENT_POOL
    if (p == nullptr) {
        return;
    }
    if (size == 0 || size > kLargest) {
        ::operator delete(p);
        return;
    }
    SizeClass& c = ThePools().classes[(size - 1) / kGranule];
    auto* node = static_cast<FreeNode*>(p);
    node->next = c.free;
    c.free = node;
#else
    // Unsized: clang offers the sized form only with -fsized-deallocation.
    static_cast<void>(size);
    ::operator delete(p);
#endif
}

}  // namespace canopy::detail
