// The engine's own C++ heap, counted as it is allocated: this program's operator new and delete
// add and take away the usable size of every block, except inside the driver's calls (the GL
// renderer marks them: what the driver's compiler allocates there is the driver's). The
// profile reports it beside the process's whole heap.
#include "platform/headless/HeapCount.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/base/Memory.h"

namespace {

std::atomic<long long> heldBytes{0};
std::atomic<long long> mostBytes{0};

void* counted(void* p) {
  if (p && !acre::DriverCalls::inside()) {
    const long long now = heldBytes.fetch_add(static_cast<long long>(malloc_usable_size(p)),
                                              std::memory_order_relaxed) +
                          static_cast<long long>(malloc_usable_size(p));
    long long most = mostBytes.load(std::memory_order_relaxed);
    while (now > most && !mostBytes.compare_exchange_weak(most, now, std::memory_order_relaxed)) {
    }
  }
  return p;
}

void uncount(void* p) {
  if (p && !acre::DriverCalls::inside()) {
    heldBytes.fetch_sub(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
  }
}

void* allocate(std::size_t size) {
  if (void* p = counted(std::malloc(size ? size : 1))) return p;
  throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t align) {
  const auto a = static_cast<std::size_t>(align);
  // aligned_alloc wants a size that is a multiple of the alignment.
  if (void* p = counted(std::aligned_alloc(a, ((size ? size : 1) + a - 1) / a * a))) return p;
  throw std::bad_alloc();
}

void release(void* p) {
  uncount(p);
  std::free(p);
}

}  // namespace

namespace headless {

size_t engineHeapBytes() {
  const long long bytes = heldBytes.load(std::memory_order_relaxed);
  return bytes > 0 ? static_cast<size_t>(bytes) : 0;
}

size_t engineHeapPeakBytes() {
  return static_cast<size_t>(mostBytes.load(std::memory_order_relaxed));
}

}  // namespace headless

void* operator new(std::size_t size) {
  return allocate(size);
}
void* operator new[](std::size_t size) {
  return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return counted(std::malloc(size ? size : 1));
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return counted(std::malloc(size ? size : 1));
}
void* operator new(std::size_t size, std::align_val_t align) {
  return allocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
  return allocateAligned(size, align);
}
void operator delete(void* p) noexcept {
  release(p);
}
void operator delete[](void* p) noexcept {
  release(p);
}
void operator delete(void* p, std::size_t) noexcept {
  release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  release(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  release(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  release(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  release(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  release(p);
}
