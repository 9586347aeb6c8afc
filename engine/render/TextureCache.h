// The texture cache: pictures loaded once by name and shared. A missing or unreadable picture
// gives a clearly visible placeholder of a fixed size and one error line naming the file.
#pragma once

#include <map>
#include <string>

#include "engine/render/Texture.h"

namespace acre {

class FileLocator;

class TextureCache {
 public:
  static constexpr int kPlaceholderSize = 64;

  explicit TextureCache(const FileLocator& files) : files_(files) {}

  // Never null: the placeholder stands in for a picture that cannot be read.
  TexturePtr addImage(const std::string& name);
  bool contains(const std::string& name) const { return textures_.count(name) != 0; }
  size_t size() const { return textures_.size(); }

  // Forgets every texture; sprites keep theirs alive as long as they use them. A picture that
  // could not be read stays known as such (it is not read again, nor its error line written).
  void removeAllTextures() { textures_.clear(); }
  // Forgets the textures that no sprite uses any more (the bad pictures stay known too).
  void removeUnusedTextures();
  // The same, but the placeholders stay, so that a bad picture's error line is still written
  // once. The director calls it when a scene has been released: the pictures only the old
  // scene showed go with it, from the CPU side and the GPU's.
  void releaseUnusedPictures();

 private:
  const FileLocator& files_;
  std::map<std::string, TexturePtr> textures_;
  // The pictures that could not be read, with their placeholders, for the whole run.
  std::map<std::string, TexturePtr> failed_;
};

}  // namespace acre
