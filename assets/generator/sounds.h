// Makes the game's sounds: voice lines with espeak-ng, effects and music with sox, all
// encoded to MP3 with lame. Each tool runs as its own process with an argument vector.
#pragma once

#include <string>
#include <vector>

#include "manifest.h"

namespace acre::assetgen {

// The external programs a sound needs that are not on PATH (empty when all are there).
std::vector<std::string> missingSoundTools();

// Makes one sound into outDir (a sub folder of the name is created). Returns "" on success,
// otherwise one line saying what went wrong.
std::string makeSound(const SoundSpec& spec, const std::string& outDir);

}  // namespace acre::assetgen
