// Fuzz target: the key-value store's file as the game reads it (the host writes it too): any
// bytes read as the keys they hold or as empty, and a write after them keeps a corrupt file
// aside and leaves a file that reads back.
#include <cstdint>

#include "engine/journal/Journal.h"
#include "engine/store/KeyValueStore.h"
#include "tools/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quiet();
  namespace fs = std::filesystem;
  const fs::path dir = fuzz::scratch();
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) fs::remove(e.path(), ec);
  const fs::path file = dir / acre::KeyValueStore::kFileName;
  fuzz::writeFile(file, data, size);

  acre::Journal journal;
  journal.setKeepEvents(false);
  acre::KeyValueStore store(journal, file);
  store.getBool("AllowApplovin");
  store.getBool("=");
  store.setBool("AllowApplovin", true);
  // What was written reads back as written.
  acre::KeyValueStore again(journal, file);
  if (!again.getBool("AllowApplovin", false)) __builtin_trap();
  return 0;
}
