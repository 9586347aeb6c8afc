// The headless platform as the runner's stage: frames, background and foreground, the host's
// video report, and shots whenever OpenGL ES draws.
//
//   acre::HeadlessStage stage(platform);
//   runner::Runner run(stage, options);
#pragma once

#include "platform/headless/HeadlessPlatform.h"
#include "platform/runner/Runner.h"

namespace acre {

class HeadlessStage final : public runner::Stage {
 public:
  explicit HeadlessStage(HeadlessPlatform& platform) : platform_(platform) {}
  Engine& engine() override { return platform_.engine(); }
  void step(float dt) override { platform_.step(dt); }
  void enterBackground() override { platform_.enterBackground(); }
  void enterForeground() override { platform_.enterForeground(); }
  void reportVideoWatched() override { platform_.host().reportVideoWatched(); }
  bool canShoot() const override { return platform_.hasGL(); }
  void finishFrame() override { platform_.finishDrawing(); }

 private:
  HeadlessPlatform& platform_;
};

}  // namespace acre
