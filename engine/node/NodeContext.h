// What the nodes of a running game need from the engine that runs them: the frame being
// stepped, the release at the end of a frame, the window's size, the pictures, the timers, the
// input listeners, and the renderer and file writer of the render targets they are drawn into. The
// engine hands its own in while it runs (NodeContext::setCurrent); without one, nodes are a bare
// tree: no timers, no listeners, released at once.
//
//   class EngineNodes final : public acre::NodeContext { ... };  // forwards to the engine
//   acre::NodeContext::setCurrent(&nodes);
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/input/Touch.h"

namespace acre {

class EventDispatcher;
class Node;
class Renderer;
class RenderTarget;
class TextureCache;
using TimerKey = std::string;

class NodeContext {
 public:
  virtual ~NodeContext() = default;

  // The frame being stepped (0 before the first): what starts in it counts from the next on.
  virtual uint64_t steppingFrame() const = 0;
  // Keeps a removed node until the end of the frame.
  virtual void deferRelease(std::unique_ptr<Node> node) = 0;
  // The window's size in design points, which scenes and layers cover.
  virtual Size winSize() const = 0;
  virtual TextureCache& textures() = 0;
  virtual EventDispatcher& events() = 0;

  // The renderer that draws render targets (null before there is one), and the writer that
  // saves one into a file when the engine next renders.
  virtual Renderer* renderer() = 0;
  virtual void queueSave(std::shared_ptr<RenderTarget> target, std::string fileName) = 0;

  // Timers and the per-frame update, one pending call per (node, key).
  virtual void scheduleOnce(Node* node, const TimerKey& key, std::function<void()> fn,
                            float delay) = 0;
  virtual bool isScheduled(const Node* node, const TimerKey& key) const = 0;
  virtual void unschedule(const Node* node, const TimerKey& key) = 0;
  virtual void unscheduleAll(const Node* node) = 0;
  virtual void scheduleUpdate(Node* node) = 0;
  virtual void unscheduleUpdate(const Node* node) = 0;
  virtual bool isUpdateScheduled(const Node* node) const = 0;
  // Forgets a node's timers and update (it is being released).
  virtual void forget(const Node* node) = 0;

  // The context of the running engine, or null.
  static NodeContext* current();
  static void setCurrent(NodeContext* context);
};

}  // namespace acre
