// The scene graph node: its children and drawing order, its transform, and the actions, timers
// and listeners it hands to the engine's scheduler and dispatcher.
#include "engine/node/Node.h"

#include <algorithm>
#include <numbers>

#include "engine/node/Action.h"
#include "engine/node/NodeContext.h"
#include "engine/node/Scene.h"
#include "engine/render/DrawContext.h"

namespace acre {

namespace {

// Order of arrival among siblings, shared by every node so that a new arrival or a new z-order
// always comes after everything before it.
uint64_t nextArrival() {
  static uint64_t counter = 0;
  return ++counter;
}

// The frame an action or timer started in counts only from the next frame on.
uint64_t currentStepFrame() {
  const NodeContext* context = NodeContext::current();
  return context ? context->steppingFrame() : 0;
}

NodeContext* currentContext = nullptr;

}  // namespace

NodeContext* NodeContext::current() {
  return currentContext;
}

void NodeContext::setCurrent(NodeContext* context) {
  currentContext = context;
}

Node::Node() = default;

Node::~Node() {
  if (NodeContext* context = NodeContext::current()) {
    context->forget(this);
    context->events().removeListeners(this);
  }
}

// --- Tree ---------------------------------------------------------------------------------

void Node::addChildNode(std::unique_ptr<Node> child, int localZOrder) {
  if (!child) return;
  Node* raw = child.get();
  raw->parent_ = this;
  raw->z_ = localZOrder;
  raw->arrival_ = nextArrival();
  if (!children_) children_ = std::make_unique<Children>();
  children_->push_back(std::move(child));
  childrenSorted_ = false;
  notePlainLeaf();
  addActionNodes(static_cast<ptrdiff_t>(raw->actionNodesBelow_));
  if (running_) raw->onEnter();
}

void Node::removeFromParent() {
  if (parent_) parent_->removeChild(this);
}

void Node::removeChild(Node* child) {
  if (!children_) return;
  auto it = std::find_if(children_->begin(), children_->end(),
                         [child](const std::unique_ptr<Node>& c) { return c.get() == child; });
  if (it == children_->end()) return;
  std::unique_ptr<Node> owned = std::move(*it);
  children_->erase(it);
  notePlainLeaf();
  addActionNodes(-static_cast<ptrdiff_t>(owned->actionNodesBelow_));
  if (owned->running_) owned->onExit();
  owned->parent_ = nullptr;
  if (NodeContext* context = NodeContext::current()) context->deferRelease(std::move(owned));
}

void Node::removeAllChildren() {
  if (!children_) return;
  Children leaving = std::move(*children_);
  children_->clear();
  childrenSorted_ = true;
  notePlainLeaf();
  for (auto& child : leaving) addActionNodes(-static_cast<ptrdiff_t>(child->actionNodesBelow_));
  for (auto& child : leaving) {
    if (child->running_) child->onExit();
    child->parent_ = nullptr;
    if (NodeContext* context = NodeContext::current()) context->deferRelease(std::move(child));
  }
}

void Node::sortChildren() const {
  if (childrenSorted_ || !children_) return;
  std::sort(children_->begin(), children_->end(),
            [](const std::unique_ptr<Node>& a, const std::unique_ptr<Node>& b) {
              if (a->z_ != b->z_) return a->z_ < b->z_;
              return a->arrival_ < b->arrival_;
            });
  childrenSorted_ = true;
}

std::vector<Node*> Node::getChildren() const {
  sortChildren();
  std::vector<Node*> list;
  if (!children_) return list;
  list.reserve(children_->size());
  for (const auto& child : *children_) list.push_back(child.get());
  return list;
}

Node* Node::getChildByTag(int tag) const {
  sortChildren();
  if (!children_) return nullptr;
  for (const auto& child : *children_) {
    if (child->tag_ == tag) return child.get();
  }
  return nullptr;
}

Scene* Node::getScene() const {
  const Node* node = this;
  while (node->parent_) node = node->parent_;
  return dynamic_cast<Scene*>(const_cast<Node*>(node));
}

// --- Transform ----------------------------------------------------------------------------

AffineTransform Node::nodeToParentTransform() const {
  const Vec2 anchorInPoints = anchorInPoints_;
  Vec2 origin = position_;
  if (ignoreAnchor_) origin += anchorInPoints;

  // Positive rotation turns clockwise on screen, i.e. by -rotation in the usual sense.
  const float radians = -rotation_ * std::numbers::pi_v<float> / 180.0f;
  const float cosR = rotation_ == 0 ? 1.0f : std::cos(radians);
  const float sinR = rotation_ == 0 ? 0.0f : std::sin(radians);

  // T(origin) * R * S * T(-anchorInPoints)
  AffineTransform t;
  t.a = cosR * scaleX_;
  t.b = sinR * scaleX_;
  t.c = -sinR * scaleY_;
  t.d = cosR * scaleY_;
  t.tx = origin.x - (t.a * anchorInPoints.x + t.c * anchorInPoints.y);
  t.ty = origin.y - (t.b * anchorInPoints.x + t.d * anchorInPoints.y);
  return t;
}

AffineTransform Node::nodeToWorldTransform() const {
  AffineTransform t = nodeToParentTransform();
  for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
  return t;
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
  return nodeToWorldTransform().inverse().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
  return nodeToWorldTransform().apply(nodePoint);
}

Rect Node::getBoundingBox() const {
  // Scaled to 0 in either direction the node covers nothing. A box of size 0 at its place would
  // still hold that place (edges count as inside), so the empty box lies nowhere instead.
  if (scaleX_ == 0 || scaleY_ == 0) return kEmptyBox;
  const Rect content(0, 0, contentSize_.width, contentSize_.height);
  return nodeToParentTransform().apply(content);
}

// --- Look ---------------------------------------------------------------------------------

void Node::setOpacity(int opacity) {
  color_.a = static_cast<uint8_t>(std::clamp(opacity, 0, 255));
}

void Node::setLocalZOrder(int z) {
  z_ = z;
  arrival_ = nextArrival();
  if (parent_) parent_->childrenSorted_ = false;
}

// --- Actions ------------------------------------------------------------------------------

Action* Node::runAction(std::unique_ptr<Action> action) {
  if (!action) return nullptr;
  Action* raw = action.get();
  raw->start(this);
  if (!actions_) actions_ = std::make_unique<std::vector<RunningAction>>();
  actions_->push_back(RunningAction{std::move(action), currentStepFrame(), false});
  noteActionsChanged();
  return raw;
}

void Node::stopAllActions() {
  if (steppingActions_) {
    // The action being stepped may be the caller: it goes once its step has returned.
    for (auto& entry : *actions_) entry.stopped = true;
    actionsStopped_ = true;
    return;
  }
  if (actions_) actions_->clear();
  noteActionsChanged();
}

void Node::stopAction(Action* action) {
  if (!actions_) return;
  for (auto& entry : *actions_) {
    if (entry.action.get() != action) continue;
    entry.stopped = true;
    actionsStopped_ = true;
  }
  if (!steppingActions_) eraseStoppedActions();
}

std::vector<std::string> Node::describeRunningActions() const {
  std::vector<std::string> lines;
  if (!actions_) return lines;
  for (const auto& entry : *actions_) {
    if (!entry.stopped && entry.action) lines.push_back(entry.action->describe());
  }
  return lines;
}

int Node::getNumberOfRunningActions() const {
  int count = 0;
  if (!actions_) return count;
  for (const auto& entry : *actions_) count += entry.stopped ? 0 : 1;
  return count;
}

void Node::eraseStoppedActions() {
  if (!actionsStopped_) return;
  std::erase_if(*actions_, [](const RunningAction& entry) { return entry.stopped; });
  actionsStopped_ = false;
  noteActionsChanged();
}

void Node::noteActionsChanged() {
  const bool has = actions_ && !actions_->empty();
  if (has == countedForActions_) return;
  countedForActions_ = has;
  addActionNodes(has ? 1 : -1);
}

void Node::addActionNodes(ptrdiff_t delta) {
  if (delta == 0) return;
  for (Node* node = this; node; node = node->parent_) {
    node->actionNodesBelow_ =
        static_cast<uint32_t>(static_cast<ptrdiff_t>(node->actionNodesBelow_) + delta);
  }
}

void Node::stepActions(float dt) {
  if (!actions_ || actions_->empty() || steppingActions_) return;
  std::vector<RunningAction>& list = *actions_;  // kept for the node's life once made
  const uint64_t frame = currentStepFrame();
  steppingActions_ = true;
  // Actions started while stepping are appended and wait for the next frame.
  const size_t count = list.size();
  for (size_t i = 0; i < count; ++i) {
    if (list[i].stopped) continue;
    if (frame != 0 && list[i].frame == frame) continue;
    Action* action = list[i].action.get();
    action->step(dt);
    if (action->isDone()) {
      list[i].stopped = true;
      actionsStopped_ = true;
    }
  }
  steppingActions_ = false;
  eraseStoppedActions();
}

// --- Timers and update --------------------------------------------------------------------

void Node::scheduleOnce(std::function<void()> fn, float delay, TimerKey key) {
  if (NodeContext* context = NodeContext::current()) {
    context->scheduleOnce(this, key, std::move(fn), delay);
  }
}

bool Node::isScheduled(const TimerKey& key) const {
  const NodeContext* context = NodeContext::current();
  return context && context->isScheduled(this, key);
}

void Node::unschedule(const TimerKey& key) {
  if (NodeContext* context = NodeContext::current()) context->unschedule(this, key);
}

void Node::unscheduleAllCallbacks() {
  if (NodeContext* context = NodeContext::current()) context->unscheduleAll(this);
}

void Node::scheduleUpdate() {
  if (NodeContext* context = NodeContext::current()) context->scheduleUpdate(this);
}

void Node::unscheduleUpdate() {
  if (NodeContext* context = NodeContext::current()) context->unscheduleUpdate(this);
}

bool Node::isUpdateScheduled() const {
  const NodeContext* context = NodeContext::current();
  return context && context->isUpdateScheduled(this);
}

// --- Input --------------------------------------------------------------------------------

void Node::addTouchListener(TouchListener listener) {
  if (NodeContext* context = NodeContext::current()) {
    context->events().addTouchListener(this, std::move(listener));
  }
}

void Node::addKeyListener(KeyListener listener) {
  if (NodeContext* context = NodeContext::current()) {
    context->events().addKeyListener(this, std::move(listener));
  }
}

// --- Life ---------------------------------------------------------------------------------

void Node::onEnter() {
  running_ = true;
  // A child that an onEnter adds is entered by addChild itself.
  const std::vector<Node*> snapshot = getChildren();
  for (Node* child : snapshot) {
    if (child->parent_ == this && !child->running_) child->onEnter();
  }
}

void Node::onExit() {
  running_ = false;
  const std::vector<Node*> snapshot = getChildren();
  for (Node* child : snapshot) {
    if (child->parent_ == this && child->running_) child->onExit();
  }
}

// --- Drawing ------------------------------------------------------------------------------

void Node::visit(DrawContext& ctx, const AffineTransform& parentToWorld) {
  if (!visible_) return;
  AffineTransform toWorld = parentToWorld;
  if (!turnedOrScaled_) {
    // Most nodes: neither turned nor scaled. The parent's transform, moved by the node's
    // offset.
    float x = position_.x, y = position_.y;
    if (ignoreAnchor_) {
      x += anchorInPoints_.x;
      y += anchorInPoints_.y;
    }
    moveBy(parentToWorld, x - anchorInPoints_.x, y - anchorInPoints_.y, toWorld);
  } else {
    toWorld = parentToWorld * nodeToParentTransform();
  }
  if (!children_ || children_->empty()) {  // most nodes: a sprite on its own
    draw(ctx, toWorld);
  } else {
    visitWithChildren(ctx, toWorld);
  }
}

void Node::visitWithChildren(DrawContext& ctx, const AffineTransform& toWorld) {
  if (!childrenSorted_) sortChildren();
  // Drawing changes no node's children. Plain leaves (most sprites) are drawn from here, with
  // the parent's turn and scale and their own offset: what their visit would do, without a
  // call and a whole transform each.
  AffineTransform leafToWorld = toWorld;
  auto child = children_->cbegin();
  const auto end = children_->cend();
  for (; child != end && (*child)->z_ < 0; ++child) (*child)->visitFrom(ctx, toWorld, leafToWorld);
  draw(ctx, toWorld);
  for (; child != end; ++child) (*child)->visitFrom(ctx, toWorld, leafToWorld);
}

bool hitTest(const Node& node, Vec2 worldPoint) {
  const Node* parent = node.getParent();
  if (!parent) return node.getBoundingBox().containsPoint(worldPoint);
  // Under a parent scaled to 0 nothing is on the screen to touch; the parent's space has no way
  // back from the world (every point would land on its origin).
  const AffineTransform toWorld = parent->nodeToWorldTransform();
  if (toWorld.a * toWorld.d - toWorld.b * toWorld.c == 0) return false;
  return node.getBoundingBox().containsPoint(toWorld.inverse().apply(worldPoint));
}

}  // namespace acre
