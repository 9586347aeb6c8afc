// The scene graph node: transform, draw order, visibility, opacity and tint, and the actions,
// one-shot timers, per-frame update and input listeners attached to it.
//
//   auto sprite = Sprite::create("HorseView_Bg.png");
//   sprite->setPosition({512, 384});
//   Sprite* bg = layer->addChild(std::move(sprite), 0);
//   bg->runAction(act::sequence(act::delay(1), act::fadeTo(0.5f, 0)));
//   layer->scheduleOnce(&HorseView::changeSeqNo, 1.0f);
//
// A parent owns its children. Removing a node releases it with its children, actions, timers and
// listeners at the end of the current frame, so a node may remove itself (or the whole scene may
// be replaced) from inside its own callback.
#pragma once

#include <cstddef>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"

namespace acre {

class Action;
class DrawList;
class Scene;
struct DrawContext;

// Identifies a timer of a node: one pending call per (node, key).
using TimerKey = std::string;

template <class T>
TimerKey timerKeyOf(void (T::*method)()) {
  std::string key(typeid(T).name());
  key.push_back('#');
  const auto* bytes = reinterpret_cast<const char*>(&method);
  key.append(bytes, sizeof(method));
  return key;
}

// The box of a node that covers nothing: it lies nowhere, so no point lies in it and it meets no
// box that lies somewhere.
inline constexpr Rect kEmptyBox{std::numeric_limits<float>::infinity(),
                                std::numeric_limits<float>::infinity(), 0, 0};

class Node : public InputOwner {
 public:
  Node();
  virtual ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  static std::unique_ptr<Node> create() { return std::make_unique<Node>(); }

  // The class name that the journal gives for a scene's layer ("MainScreen").
  virtual std::string_view className() const { return "Node"; }
  // How a scene dump names this node: its class, or for a sprite its picture.
  virtual std::string dumpLabel() const { return std::string(className()); }

  // --- Tree -------------------------------------------------------------------------------
  // Adds a child; returns the raw pointer that the caller keeps (the parent owns the node).
  template <class T>
  T* addChild(std::unique_ptr<T> child, int localZOrder = 0) {
    T* raw = child.get();
    addChildNode(std::unique_ptr<Node>(std::move(child)), localZOrder);
    return raw;
  }
  template <class T>
  T* addChild(std::unique_ptr<T> child, int localZOrder, int tag) {
    T* raw = addChild(std::move(child), localZOrder);
    raw->setTag(tag);
    return raw;
  }
  void addChildNode(std::unique_ptr<Node> child, int localZOrder);

  // Detaches and releases at the end of the frame (safe inside the node's own callbacks).
  void removeFromParent();
  void removeChild(Node* child);
  void removeAllChildren();

  Node* getParent() const { return parent_; }
  // Children in drawing order (z-order, then order of arrival).
  std::vector<Node*> getChildren() const;
  size_t getChildrenCount() const { return children_ ? children_->size() : 0; }
  Node* getChildByTag(int tag) const;
  // The scene this node is part of, if any.
  Scene* getScene() const;

  // --- Transform --------------------------------------------------------------------------
  void setPosition(Vec2 p) { position_ = p; }
  void setPosition(float x, float y) { position_ = {x, y}; }
  Vec2 getPosition() const { return position_; }
  void setPositionX(float x) { position_.x = x; }
  void setPositionY(float y) { position_.y = y; }
  float getPositionX() const { return position_.x; }
  float getPositionY() const { return position_.y; }

  void setAnchorPoint(Vec2 a) {
    anchor_ = a;
    noteAnchorInPoints();
  }
  Vec2 getAnchorPoint() const { return anchor_; }
  virtual void setContentSize(Size s) {
    contentSize_ = s;
    noteAnchorInPoints();
  }
  Size getContentSize() const { return contentSize_; }
  // Layers and scenes are placed by their lower-left corner although they turn and scale
  // about their anchor (the centre).
  void setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
    notePlainLeaf();
  }
  bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

  void setScale(float s) { setScale(s, s); }
  void setScale(float sx, float sy) {
    scaleX_ = sx, scaleY_ = sy;
    noteTurnedOrScaled();
  }
  void setScaleX(float s) { setScale(s, scaleY_); }
  void setScaleY(float s) { setScale(scaleX_, s); }
  float getScale() const { return scaleX_; }  // the x scale, as a uniform scale
  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }
  // Degrees; positive turns clockwise on screen.
  void setRotation(float degrees) {
    rotation_ = degrees;
    noteTurnedOrScaled();
  }
  float getRotation() const { return rotation_; }

  // From this node's space to its parent's / to the world (design space).
  AffineTransform nodeToParentTransform() const;
  AffineTransform nodeToWorldTransform() const;
  Vec2 convertToNodeSpace(Vec2 worldPoint) const;
  Vec2 convertToWorldSpace(Vec2 nodePoint) const;
  // The axis-aligned box of the content rectangle in the parent's space. Visibility and opacity
  // do not change it; scale 0 (in x or in y) gives kEmptyBox, which no point lies in and which
  // meets no box.
  Rect getBoundingBox() const;

  // --- Look -------------------------------------------------------------------------------
  void setVisible(bool v) {
    visible_ = v;
    notePlainLeaf();
  }
  bool isVisible() const { return visible_; }
  // 0..255; exact values are game state.
  void setOpacity(int opacity);
  int getOpacity() const { return color_.a; }
  void setColor(Color3B c) { color_ = {c.r, c.g, c.b, color_.a}; }
  Color3B getColor() const { return {color_.r, color_.g, color_.b}; }
  // The tint and the opacity together, as a vertex takes them.
  Color4B getColorAndOpacity() const { return color_; }

  void setTag(int tag) { tag_ = tag; }
  int getTag() const { return tag_; }
  // Places the node after its siblings of the same z-order.
  void setLocalZOrder(int z);
  int getLocalZOrder() const { return z_; }

  // --- Actions ----------------------------------------------------------------------------
  // Runs from the next frame on; returns the action (owned by the node) for stopAction.
  Action* runAction(std::unique_ptr<Action> action);
  void stopAllActions();
  void stopAction(Action* action);
  int getNumberOfRunningActions() const;
  // The running actions, each described in a line of text (scene dumps).
  std::vector<std::string> describeRunningActions() const;
  // Advances this node's actions by dt (the director calls it every frame).
  void stepActions(float dt);

  // --- Timers and update ------------------------------------------------------------------
  // Runs `method` once after `delay` seconds (0: on the next frame). A method that is already
  // pending is not scheduled again and keeps its pending time.
  template <class T>
  void scheduleOnce(void (T::*method)(), float delay) {
    T* self = static_cast<T*>(this);
    scheduleOnce([self, method] { (self->*method)(); }, delay, timerKeyOf(method));
  }
  void scheduleOnce(std::function<void()> fn, float delay, TimerKey key);
  template <class T>
  bool isScheduled(void (T::*method)()) const {
    return isScheduled(timerKeyOf(method));
  }
  bool isScheduled(const TimerKey& key) const;
  template <class T>
  void unschedule(void (T::*method)()) {
    unschedule(timerKeyOf(method));
  }
  void unschedule(const TimerKey& key);
  // Cancels every pending timer of this node (not its update).
  void unscheduleAllCallbacks();

  void scheduleUpdate();
  void unscheduleUpdate();
  bool isUpdateScheduled() const;
  // The per-frame update; does nothing unless a node overrides it.
  virtual void update(float dt) { (void)dt; }

  // --- Input ------------------------------------------------------------------------------
  void addTouchListener(TouchListener listener);
  void addKeyListener(KeyListener listener);

  // --- Life -------------------------------------------------------------------------------
  // True while the node is part of the running scene (or of a scene entering by a transition).
  bool isRunning() const { return running_; }
  // A node's listeners hear while it runs.
  bool takesInput() const override { return running_; }
  virtual void onEnter();
  virtual void onExit();

  // --- Drawing ----------------------------------------------------------------------------
  // Adds this node (when visible) and its visible children to the list, in drawing order.
  void visit(DrawContext& ctx, const AffineTransform& parentToWorld);
  // The node's own picture; a plain node draws nothing.
  virtual void draw(DrawContext& ctx, const AffineTransform& nodeToWorld) {
    (void)ctx, (void)nodeToWorld;
  }

 private:
  // The rest of visit for a node with children (apart, so that a leaf's visit stays light).
  void visitWithChildren(DrawContext& ctx, const AffineTransform& toWorld);
  // visit, from a parent whose transform to the world is `parentToWorld`: a plain leaf is
  // drawn with `leafToWorld`, which holds the parent's turn and scale and is given the leaf's
  // offset here.
  void visitFrom(DrawContext& ctx, const AffineTransform& parentToWorld,
                 AffineTransform& leafToWorld) {
    if (plainLeaf_) {
      // Placed by its anchor: the offset of visit without the turn it does not take.
      moveBy(parentToWorld, position_.x - anchorInPoints_.x, position_.y - anchorInPoints_.y,
             leafToWorld);
      draw(ctx, leafToWorld);
    } else {
      visit(ctx, parentToWorld);
    }
  }
  // The translation of `toWorld`, which holds the turn and scale of `parentToWorld`, for a
  // child neither turned nor scaled at (x, y) in the parent: the sums of the general product
  // with the terms that are zero left out, so the same floats.
  static void moveBy(const AffineTransform& parentToWorld, float x, float y,
                     AffineTransform& toWorld) {
    const AffineTransform& p = parentToWorld;
    toWorld.tx = p.a * x + p.c * y + p.tx;
    toWorld.ty = p.b * x + p.d * y + p.ty;
  }
  void sortChildren() const;
  void eraseStoppedActions();
  void noteAnchorInPoints() {
    anchorInPoints_ = {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
  }
  void noteTurnedOrScaled() {
    turnedOrScaled_ = rotation_ != 0 || scaleX_ != 1 || scaleY_ != 1;
    notePlainLeaf();
  }
  void notePlainLeaf() {
    plainLeaf_ =
        visible_ && !ignoreAnchor_ && !turnedOrScaled_ && (!children_ || children_->empty());
  }

  // What every frame's visit reads of a node neither turned nor scaled, and nothing else, in
  // its first 64 bytes: a frame of many sprites is bound by memory, and each cache line of a
  // node that drawing touches costs it.
  using Children = std::vector<std::unique_ptr<Node>>;
  // Made with the node's first child (most nodes are leaves, and a smaller node is drawn
  // faster), then kept.
  mutable std::unique_ptr<Children> children_;
  Vec2 position_;
  Vec2 anchorInPoints_;  // anchor_ times contentSize_, kept with them
  Size contentSize_;
  Color4B color_;  // the tint, with the opacity as its alpha: as a vertex takes them
  bool visible_ = true;
  bool ignoreAnchor_ = false;
  bool turnedOrScaled_ = false;  // rotation_ is not 0, or a scale is not 1
  // Visible, placed by its anchor, neither turned nor scaled, without children: most sprites,
  // which their parent's visit draws at once (visitFrom).
  bool plainLeaf_ = true;

  Vec2 anchor_;
  float scaleX_ = 1, scaleY_ = 1;
  float rotation_ = 0;
  int z_ = 0;
  int tag_ = -1;
  // Nodes of this subtree (this one included) that hold actions: the director's action walk
  // passes over subtrees where it is 0, so a node without actions costs it nothing.
  uint32_t actionNodesBelow_ = 0;
  Node* parent_ = nullptr;
  uint64_t arrival_ = 0;

  // An action and the frame it was started in (it counts from the next frame on).
  struct RunningAction {
    std::unique_ptr<Action> action;
    uint64_t frame = 0;
    bool stopped = false;
  };
  // Made with the node's first action (most nodes never run one, and a smaller node is drawn
  // faster), then kept.
  std::unique_ptr<std::vector<RunningAction>> actions_;
  bool steppingActions_ = false;
  bool actionsStopped_ = false;     // some were stopped while they were being stepped
  bool countedForActions_ = false;  // this node holds actions (counted in actionNodesBelow_)
  bool running_ = false;
  mutable bool childrenSorted_ = true;

  // Recounts this node after its list of actions changed.
  void noteActionsChanged();
  void addActionNodes(ptrdiff_t delta);

  friend class Director;  // walks the tree every frame without copying child lists
};

// The game hit-tests a touch (in world coordinates) against a node's box in its parent's space,
// so a panel that slides off screen takes its buttons with it.
bool hitTest(const Node& node, Vec2 worldPoint);

}  // namespace acre
