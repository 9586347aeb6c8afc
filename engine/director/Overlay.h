// A layer that the director shows over the running scene and hands every touch and key to, while
// the scene underneath waits exactly as it was (Director::showOverlay): a question the player
// must answer before the game lets something happen.
//
//   class Question : public acre::Overlay {
//     void onTouches(acre::TouchPhase phase, const acre::Touches& touches) override;
//     void onKeyReleased(int keyCode) override;  // the back key: Director::closeOverlay()
//     void update(float dt) override;            // called every frame while it is up
//   };
//   acre::Engine::get().director().showOverlay(acre::createLayer<Question>());
#pragma once

#include "engine/input/Touch.h"
#include "engine/node/Layer.h"

namespace acre {

class Overlay : public Layer {
 public:
  std::string_view className() const override { return "Overlay"; }

  // Every touch event while the overlay is up, in design coordinates, whatever the scene's
  // input switch says. Fingers that were down before it came up are cancelled for the scene and
  // come here too; an overlay that only counts its own fingers ignores ids it never saw begin.
  virtual void onTouches(TouchPhase phase, const Touches& touches) { (void)phase, (void)touches; }
  // Every key release while the overlay is up.
  virtual void onKeyReleased(int keyCode) { (void)keyCode; }
  // The app went to the background (the frame loop stopped); the overlay stays up.
  virtual void onAppLeft() {}
  // Node::update(dt) is called once every frame while the overlay is up (no scheduling: the
  // scheduler, with the scene's timers, waits).
};

}  // namespace acre
