// How the engine keeps its memory from growing over hours of play: large blocks (decoded
// pictures, a render target's pixels read back) live in mappings of their own, and what the
// heap holds free goes back to the system when a scene has gone. Every program that runs an
// engine (desktop, phone, web page, headless runner) behaves the same, as the engine does this
// itself.
//
//   keepLargeBlocksApart();  // the engine, as it starts
//   returnFreedMemory();     // the director, when a scene has been released, and once a second
//
// A program that counts the engine's own heap (the headless runner's profile) leaves out what
// the driver allocates inside GL calls: the GL renderer marks those calls on its thread.
//
//   { const DriverCalls inDriver;  glDrawElements(...); }
//   if (!DriverCalls::inside()) count(bytes);   // in the program's operator new
#pragma once

#include <cstddef>

namespace acre {

// Blocks of this size or more are mapped on their own and unmapped when freed.
inline constexpr size_t kOwnMappingBytes = size_t{1} << 20;

// Sets the allocator up so; the same for every engine of the process.
void keepLargeBlocksApart();
// Gives the pages the heap holds free back to the system (nothing where the allocator cannot).
void returnFreedMemory();

// Marks the calling thread as inside the driver's calls while it lives (nests).
class DriverCalls {
 public:
  DriverCalls() { ++depth(); }
  ~DriverCalls() { --depth(); }
  DriverCalls(const DriverCalls&) = delete;
  DriverCalls& operator=(const DriverCalls&) = delete;
  static bool inside() { return depth() > 0; }

 private:
  static int& depth();
};

}  // namespace acre
