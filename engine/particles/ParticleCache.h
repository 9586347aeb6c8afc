// The particle file cache: each particle file is read and parsed once, with its texture, and
// shared by every system made from it, as the texture cache shares pictures. A missing or
// corrupt file is cached as such, so that its error line is written once.
//
//   auto config = engine.particles().config("fruit.plist");
//   auto burst = std::make_unique<ParticleSystem>(config);
#pragma once

#include <map>
#include <memory>
#include <string>

namespace acre {

class FileLocator;
class TextureCache;
struct ParticleConfig;

class ParticleCache {
 public:
  ParticleCache(const FileLocator& files, TextureCache& textures)
      : files_(files), textures_(textures) {}

  // Never null; a file that cannot be read gives a config marked not valid.
  std::shared_ptr<const ParticleConfig> config(const std::string& name);
  bool contains(const std::string& name) const { return configs_.count(name) != 0; }
  size_t size() const { return configs_.size(); }

  // Forgets every file; systems keep theirs alive as long as they run.
  void removeAll() { configs_.clear(); }
  // Forgets the files that no system uses any more (the director does so when a scene has been
  // released); a file that could not be read, or whose picture could not, is kept, with its
  // error line written once.
  void removeUnused();

 private:
  const FileLocator& files_;
  TextureCache& textures_;
  std::map<std::string, std::shared_ptr<const ParticleConfig>> configs_;
};

}  // namespace acre
