// How the engine keeps its memory from growing over hours of play: large blocks (decoded
// pictures, a render target's pixels read back) live in mappings of their own, and what the
// heap holds free goes back to the system when a scene has gone. Every program that runs an
// engine (desktop, phone, web page, headless runner) behaves the same, as the engine does this
// itself.
//
//   keepLargeBlocksApart();  // the engine, as it starts
//   returnFreedMemory();     // the director, when a scene has been released
#pragma once

#include <cstddef>

namespace acre {

// Blocks of this size or more are mapped on their own and unmapped when freed.
inline constexpr size_t kOwnMappingBytes = size_t{1} << 20;

// Sets the allocator up so; the same for every engine of the process.
void keepLargeBlocksApart();
// Gives the pages the heap holds free back to the system (nothing where the allocator cannot).
void returnFreedMemory();

}  // namespace acre
