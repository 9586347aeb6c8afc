// Writes the scene tree as text, one node a line in drawing order.
#include "engine/node/SceneDump.h"

#include "engine/base/NumberText.h"

namespace acre {

namespace {

// Appends the node's own line, then its running actions, then its children by recursion, all to
// the one shared string. Tag, rotation, opacity and tint are written only when they differ from a
// new node's values, which keeps the lines short.
void dumpNode(const Node& node, int depth, std::string& out) {
  const std::string indent(static_cast<size_t>(depth) * 2, ' ');
  out += indent + node.dumpLabel();
  out += " z=" + std::to_string(node.getLocalZOrder());
  // A tag of -1 is the initial value, so a node given -1 explicitly reads the same as an untagged
  // one.
  if (node.getTag() != -1) out += " tag=" + std::to_string(node.getTag());
  out += " pos=(" + pointText(node.getPosition()) + ")";
  out += " anchor=(" + pointText(node.getAnchorPoint()) + ")";
  out += " scale=(" + numberText(node.getScaleX()) + "," + numberText(node.getScaleY()) + ")";
  if (node.getRotation() != 0) out += " rot=" + numberText(node.getRotation());
  if (node.getOpacity() != 255) out += " opacity=" + std::to_string(node.getOpacity());
  const Color3B tint = node.getColor();
  if (tint.r != 255 || tint.g != 255 || tint.b != 255) {
    out += " tint=(" + std::to_string(tint.r) + "," + std::to_string(tint.g) + "," +
           std::to_string(tint.b) + ")";
  }
  if (!node.isVisible()) out += " hidden";
  out += "\n";
  for (const std::string& action : node.describeRunningActions()) {
    // Two extra spaces put the actions level with the children's lines.
    out += indent + "  actions: " + action + "\n";
  }
  // Children of a hidden node are written too, although visit would not draw them.
  for (const Node* child : node.getChildren()) dumpNode(*child, depth + 1, out);
}

}  // namespace

std::string dumpTree(const Node& root) {
  std::string out;
  dumpNode(root, 0, out);
  return out;
}

}  // namespace acre
