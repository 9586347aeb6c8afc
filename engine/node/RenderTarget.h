// An off-screen picture of w x h pixels (RGBA, 8 bits each) that nodes are drawn into: a
// drawing target like the screen, with the same calls.
//
//   auto target = RenderTarget::create(1024, 768);
//   target->begin();
//   target->visit(*layer);          // the layer with its visible children
//   target->end();
//   target->saveToFile("ImageSave.png");  // read when the engine next renders, then written
//   ...Director::kFileFrames frames later...
//   bool written = target->saveState() == RenderTarget::SaveState::kWritten;
//   auto sprite = Sprite::createWithTexture(target->getTexture());
//   sprite->setFlippedY(true);      // the target's texture is upside down
#pragma once

#include <memory>
#include <string>

#include "engine/node/DrawTarget.h"
#include "engine/render/Texture.h"

namespace acre {

class RenderTarget final : public DrawTarget, public std::enable_shared_from_this<RenderTarget> {
 public:
  // What became of the last saveToFile: none asked for, waiting (for the next render, then
  // for the worker that writes it), written, or failed (an error line says why).
  enum class SaveState { kNone, kPending, kWritten, kFailed };

  static std::shared_ptr<RenderTarget> create(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  // Pixels = points; begin() clears to transparent, and after end() the pixels are in the
  // texture.
  Size size() const override;
  const TexturePtr& getTexture() const { return texture_; }

  // Asks for the picture to be written as a PNG (with alpha) into the writable directory: its
  // pixels are read when the engine next renders, and the file is written off the game's
  // thread and told Director::kFileFrames frames later; the director keeps the target alive
  // until then.
  void saveToFile(const std::string& fileName);
  SaveState saveState() const { return saveState_; }

  RenderTarget(int width, int height);

 private:
  void present(bool cleared) override;

  int width_;
  int height_;
  TexturePtr texture_;
  SaveState saveState_ = SaveState::kNone;

  friend class Director;  // writes the file and tells how it went
};

}  // namespace acre
