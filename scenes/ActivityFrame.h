// What the seven activity scenes share: the factory, the scale factors, the overlays (settings
// panel, celebration particles, hints), the more-apps button, the input switch, the back key and
// the completion. An activity derives from it and builds its own content in between.
//
//   bool HorseView::init() {
//     if (!initFrame()) return false;   // key listener, scale factors, overlays
//     ...the scene's own content, beginning with bgSprite...
//     finishFrame();                    // more-apps button, touch listener, TouchOn
//     return true;
//   }
//
// The dress-up and the tractor scenes add the camera button and its photo:
//
//     finishFrame();
//     addCameraButton();                             // in set-up, after the more-apps button
//     ...
//     if (pressMoreApps(point)) return;              // first in the touch-began handler
//     if (pressCamera(point)) return;                // the photo, 0.8 s later
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Touch.h"
#include "engine/node/Action.h"
#include "engine/node/Layer.h"
#include "engine/node/RenderTarget.h"
#include "engine/node/Sprite.h"
#include "scenes/ScreenScale.h"

class setting_penal;
class Particle;
class Hint;

// A picture's name from a numbered pattern: numbered("Horse_Dirt_%d.png", 3) is
// "Horse_Dirt_3.png"; with two numbers the second fills the second "%d".
std::string numbered(std::string_view pattern, int n);
std::string numbered(std::string_view pattern, int a, int b);

// What one move event does to the lather (the opacity) of a bubble within a tool's reach, for
// the scenes that soap and rinse an animal: soap adds to the bubbles that are not full yet, the
// shower washes it off those that still have some. A bubble that passes the mark snaps to full or
// to none, and the count of lathered bubbles follows.
struct LatherChange {
  int lowest, highest;  // bubbles whose lather lies in [lowest, highest] take part
  int change;           // per move event
  int mark;             // soap: full above it; shower: clean below it
  int snapTo;
  int count;  // added to soapCount when a bubble snaps
};
enum class Lather { Untouched, Changed, Snapped };
// What became of the bubble under `reach`; soapCount follows a bubble that snapped.
Lather changeLather(acre::Sprite& bubble, const acre::Rect& reach, const LatherChange& c,
                    int& soapCount);

class ActivityFrame : public acre::Layer {
 public:
  struct Overlays {
    bool particleLayer = true;
    bool hintLayer = true;
    // The settings panel is built first, even before the key listener (the shop's order).
    bool settingsPanelFirst = false;
    // Where the panel is kept instead of settingsPanel (the shop keeps it in Stng_FruitView).
    // The frame clears it again when the layer goes, so it never points at a freed panel.
    setting_penal** settingsPanelKeptIn = nullptr;
  };

  ~ActivityFrame() override;

  void TouchOn();
  void TouchOff();
  // Switches input back on and opens the store page.
  void MoreApp();
  void EntrySound() {}
  // Activities have no per-frame logic.
  void update(float) override {}
  // The level-complete burst at bgSprite after 0.3 s, then the panel's Levels button pulses.
  virtual void viewComplete();

  // The photo of the scenes with a camera button: input back on, the texture cache emptied,
  // the camera sound, and this layer drawn without the settings panel, the camera button and the
  // more-apps button into a 1024 x 768 picture that is written as "ImageSave.png" in the writable
  // folder at the next render; photoSave follows 0.7 s later.
  void saveImage();
  // Hands a written photo to the host; a photo that was not written is not handed over, and the
  // player is told it could not be saved.
  void photoSave();
  // The host takes "ImageSave.png" into the gallery; the message box says whether it did.
  void SaveImageAndroidJNI(bool flag);

  // --- The activities' toolkit ------------------------------------------------------------
  // Where a tool or a piece waits out of sight: far off every screen, so no touch lands on it.
  static constexpr float kParked = 1.2345679e10f;
  // A tool let go flies home to its place on the panel in `time`, and hides there.
  static acre::ActionPtr flyHome(acre::Vec2 home, float time);
  // A tool's work (`steps`, on the tool itself) and then its flight home, in one sequence: the
  // tractor's sucker and pump work beside the tractor and fly home from there.
  static acre::ActionPtr workThenFlyHome(std::vector<acre::ActionPtr> steps, acre::Vec2 home,
                                         float time);
  // The syringe of the horse and the pig: in to `at` in 0.2 s, held there 0.6 s, home in 0.3 s.
  static acre::ActionPtr injectAndReturn(acre::Vec2 at, acre::Vec2 home);
  // Shows the node after `delay` (a tool's icon on the panel, once the tool is home).
  static acre::ActionPtr showAfter(float delay);
  // A tool let go: it flies home in `time` and its icon shows on the panel as it arrives (the
  // horse, whose re-grab cancels an icon's return, sends the icon through showIconAfter).
  static void sendToolHome(acre::Sprite* tool, acre::Sprite* icon, acre::Vec2 home, float time);
  // The icon shows on the panel after `delay`, then `arrived` runs. Returns the icon's action.
  static acre::Action* showIconAfter(acre::Sprite* icon, float delay,
                                     std::function<void()> arrived = nullptr);
  // A tool taken into the hand, also while it flies home: its flight stops and it takes its size
  // in the hand.
  static void takeIntoHand(acre::Sprite* tool, float scaleX, float scaleY);
  // The tool in the hand follows the finger. A scene whose icon leaves the panel only while the
  // tool is dragged passes the icon: it goes, and the tool shows; one that does that at the pick
  // passes none.
  static void holdTool(acre::Sprite* tool, acre::Vec2 point, acre::Sprite* icon = nullptr);
  // Whether a touch at `point` lands on the node: one at scale 0 has an empty box, and no touch
  // lands on it, not even at its very centre.
  static bool pointIn(const acre::Node& node, acre::Vec2 point) {
    const acre::Rect box = node.getBoundingBox();
    return box.size.width > 0 && box.size.height > 0 && box.containsPoint(point);
  }
  // A design position at the screen's scale.
  acre::Vec2 scaled(acre::Vec2 design) const { return scaledBy(design, scaleX, scaleY); }
  // A sprite of the picture at `position`, scaled as the screen is, added to `parent` (or to
  // this layer) at z-order `z`.
  acre::Sprite* addSprite(acre::Node* parent, const std::string& picture, acre::Vec2 position,
                          int z = 0);
  acre::Sprite* addSprite(const std::string& picture, acre::Vec2 position, int z = 0) {
    return addSprite(this, picture, position, z);
  }

  // The scenes with tools: an unseen sprite at the working end of the tool in hand, whose box
  // meets what the tool works on (the brush's bristles, the shower's spray).
  acre::Sprite* toolProbe = nullptr;
  // Where a tool reaches: the probe's scale (absolute, not times the scale factors) and its
  // place beside the finger; a scale of 0 leaves the probe where it is.
  struct ToolReach {
    float scale;
    acre::Vec2 offset;
  };
  // The probe goes with the finger at `point` to the tool's reach.
  void placeProbe(const ToolReach& reach, acre::Vec2 point) {
    if (reach.scale <= 0) return;
    toolProbe->setScale(reach.scale);
    toolProbe->setPosition(point + reach.offset);
  }
  bool probeMeets(const acre::Rect& box) const {
    return toolProbe && toolProbe->getBoundingBox().intersectsRect(box);
  }

  // Frame fields.
  float scaleX = 1;
  float scaleY = 1;
  float scaleMean = 1;
  setting_penal* settingsPanel = nullptr;
  Particle* particleLayer = nullptr;
  // Fields every scene has among its own.
  Hint* hintLayer = nullptr;
  acre::Sprite* bgSprite = nullptr;
  acre::Sprite* moreAppsButton = nullptr;
  // The camera button of the scenes that take photos (none elsewhere).
  acre::Sprite* cameraButton = nullptr;
  // The photo being written; kept until photoSave has asked whether its file was written.
  std::shared_ptr<acre::RenderTarget> photoTarget;

 protected:
  // Engine layer set-up, key listener, scale factors, the settings panel, the particle layer and
  // the hint layer, each at z-order 100.
  bool initFrame(Overlays overlays);
  bool initFrame() { return initFrame(Overlays{}); }  // all three overlays
  // The more-apps button, the touch listener (began, moved, ended; cancelled goes to ended),
  // then TouchOn().
  void finishFrame();

  // The more-apps press, tested at the start of the touch-began handler: true when the touch
  // hit the button (input off, click, press animation, MoreApp after 0.8 s).
  bool pressMoreApps(acre::Vec2 point);
  // "CameraBtn.png" 120 units left of the more-apps button, z-order 10; set-up calls it right
  // after finishFrame().
  void addCameraButton();
  // The camera touch, tested right after the more-apps press: true when the touch hit the
  // camera button (input off, click, press animation, saveImage after 0.8 s).
  bool pressCamera(acre::Vec2 point);
  // The first touch of the event in this layer's coordinates.
  acre::Vec2 firstTouch(const acre::Touches& touches) const;

  virtual void onTouchBegan(const acre::Touches& touches) = 0;
  virtual void onTouchMoved(const acre::Touches& touches) = 0;
  virtual void onTouchEnded(const acre::Touches& touches) = 0;
  // The back key: stops all sound effects, the per-frame update and every pending timer of the
  // scene (the settings panel's own key listener leads to the level screen).
  virtual void onKeyReleased(int keyCode);

 private:
  bool addSettingsPanel(setting_penal** keptIn);

  // The place outside the frame that holds this layer's panel, and the panel it was given.
  setting_penal** panelKeptIn_ = nullptr;
  setting_penal* keptPanel_ = nullptr;
};
