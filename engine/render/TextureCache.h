// The texture cache: pictures loaded once by name and shared. A missing or unreadable picture
// gives a clearly visible placeholder of a fixed size and one error line naming the file.
#pragma once

#include <future>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace acre {

class FileLocator;
class Worker;

class TextureCache {
 public:
  static constexpr int kPlaceholderSize = 64;

  // Without a worker, nothing is decoded ahead.
  explicit TextureCache(const FileLocator& files, Worker* worker = nullptr)
      : files_(files), worker_(worker) {}

  // Never null: the placeholder stands in for a picture that cannot be read. A picture decoded
  // ahead is taken as it is (waiting for the worker if it is not through yet).
  TexturePtr addImage(const std::string& name);

  // Has the worker decode these pictures, for a scene about to be built, so that its addImage
  // calls find them ready. The decoding starts with startDecodingAhead (the director calls it
  // once the scene before has gone, so that its pictures and these are not held at once); the
  // files are read then. Pictures already cached or that cannot be read then are left to
  // addImage, which writes any error line when it would anyway. Pictures decoded ahead before
  // and not taken are forgotten.
  void decodeAhead(const std::vector<std::string>& names);
  // Starts decoding the pictures decodeAhead named, when it has not yet.
  void startDecodingAhead();
  // One picture decoded ahead that is ready and was not given out by this before, or null: the
  // director lets the renderer upload a few a frame, so the scene's first frame has none left.
  TexturePtr nextDecodedAhead();
  // Pictures decoded ahead or waiting to be, that no addImage has taken yet.
  size_t decodingAhead() const { return ahead_.size() + toDecode_.size(); }
  bool contains(const std::string& name) const { return textures_.count(name) != 0; }
  size_t size() const { return textures_.size(); }
  std::vector<std::string> names() const;
  // What the cached pictures hold on this side (pixels and files), in bytes.
  size_t bytesHeld() const;

  // Forgets every texture (those decoded ahead too); sprites keep theirs alive as long as they
  // use them. A picture that could not be read stays known as such (it is not read again, nor
  // its error line written).
  void removeAllTextures() {
    textures_.clear();
    ahead_.clear();
    toDecode_.clear();
  }
  // Forgets the textures that no sprite uses any more (the bad pictures stay known too).
  void removeUnusedTextures();
  // The same, but the placeholders stay, so that a bad picture's error line is still written
  // once. The director calls it when a scene has been released: the pictures only the old
  // scene showed go with it, from the CPU side and the GPU's.
  void releaseUnusedPictures();

 private:
  // A picture decoded: its texture, or why it could not be.
  struct Decoded {
    TexturePtr texture;
    std::string why;
  };
  struct Ahead {
    std::future<Decoded> pending;  // until taken from the worker
    std::optional<Decoded> done;
    bool givenOut = false;
  };
  static Decoded decode(const std::string& name, std::string png, Texture::Reading reading);
  static Decoded& finish(Ahead& ahead);

  const FileLocator& files_;
  Worker* worker_;
  std::map<std::string, TexturePtr> textures_;
  // The pictures that could not be read, with their placeholders, for the whole run.
  std::map<std::string, TexturePtr> failed_;
  std::map<std::string, Ahead> ahead_;
  std::vector<std::string> toDecode_;  // named by decodeAhead, not started yet
};

}  // namespace acre
