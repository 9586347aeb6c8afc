// The application delegate that the platform drives: asked once for the drawing-surface
// attributes, told when the app has launched, goes to the background and comes back.
#pragma once

namespace acre {

struct SurfaceAttributes {
  int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

class Application {
 public:
  virtual ~Application() = default;
  virtual SurfaceAttributes surfaceAttributes() const { return {}; }
  virtual bool applicationDidFinishLaunching() = 0;
  // A test start (the headless runner's --start): launched straight into the scene of a scene
  // code, past the menus, as if they had led there. False when the application has no such
  // start or no such scene.
  virtual bool applicationDidFinishLaunchingAt(int sceneCode) {
    (void)sceneCode;
    return false;
  }
  virtual void applicationDidEnterBackground() = 0;
  virtual void applicationWillEnterForeground() = 0;
};

}  // namespace acre
