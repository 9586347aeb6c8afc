// The particle file cache: parsed files by name, each with its texture.
#include "engine/particles/ParticleCache.h"

#include "engine/particles/ParticleConfig.h"

namespace acre {

std::shared_ptr<const ParticleConfig> ParticleCache::config(const std::string& name) {
  if (auto it = configs_.find(name); it != configs_.end()) return it->second;
  auto loaded = loadParticleConfig(name, files_, textures_);
  configs_.emplace(name, loaded);
  return loaded;
}

void ParticleCache::removeUnused() {
  for (auto it = configs_.begin(); it != configs_.end();) {
    // A file that could not be read, or whose picture could not, stays, so that its error
    // line is still written once.
    if (it->second.use_count() == 1 && it->second->valid && !it->second->reported) {
      it = configs_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace acre
