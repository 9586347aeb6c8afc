// Writes a particle file (XML property list) from its manifest record: every key the
// engine's particle reader knows, with the manifest's values over the defaults below.
#pragma once

#include <string>

#include "manifest.h"

namespace acre::assetgen {

std::string particlePlist(const ParticleSpec& spec);

// True for a key of the file, or one of the four colour shorthands (startColor=r,g,b,a ...).
bool isKnownParticleKey(const std::string& key);

}  // namespace acre::assetgen
