// The asset manifest: one line per picture, particle file or sound, read into plain records.
// Usage: Manifest m = parseManifest(text); for (auto& p : m.pictures) ...; m.errors lists bad
// lines.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace acre::assetgen {

// One drawing of a set placed in a picture: "fe:horse box=10,20,200,300 bottom flip tint=blue".
// The box is in picture pixels from the top-left corner (the whole picture when not given);
// the drawing's own outline (its ink, without the set's padding) is fitted into the box keeping
// its proportions, centred or anchored at one side, or stretched to it ("fill").
struct DrawingLayer {
  // "fe" (Fluent Emoji flat), "noto" (Noto Emoji), or "own": one of the generator's own shapes
  // painted into the box (its colour the tint, else the picture's colour family)
  std::string set;
  std::string name;  // the drawing's name in its set, or the shape
  float x = 0;
  float y = 0;
  float w = 0;  // 0: the whole picture
  float h = 0;
  enum class Anchor { Centre, Bottom, Top, Left, Right } anchor = Anchor::Centre;
  bool fill = false;   // stretched to the box instead of fitted
  bool flip = false;   // mirrored left to right
  bool vflip = false;  // mirrored top to bottom
  float scale = 1;     // of the fitted size, within the box
  float rotate = 0;    // degrees, clockwise, about the drawing's middle
  float alpha = 1;     // opacity
  std::string tint;    // a colour family: the drawing recoloured, its shading kept
};

struct PictureSpec {
  int line = 0;
  std::string name;
  int width = 0;
  int height = 0;
  std::string shape;   // "rrect", "arrow-down", "shade:188,245", "none", ...
  std::string colour;  // a colour family name
  std::string label;   // for the review sheet only: never painted on the picture
  // Drawn over the shape, in order; "paint" in the manifest marks where the shape goes when it
  // is not first (shapeAt is then its index among the layers).
  std::vector<DrawingLayer> drawing;
  int shapeAt = 0;
};

struct ParticleSpec {
  int line = 0;
  std::string name;
  std::vector<std::pair<std::string, std::string>> params;  // in manifest order
};

enum class SoundKind { Voice, Effect, Music };

struct SoundSpec {
  int line = 0;
  std::string name;
  SoundKind kind = SoundKind::Effect;
  std::vector<std::vector<std::string>> segments;  // sox arguments, one list per segment
};

struct Manifest {
  std::vector<PictureSpec> pictures;
  std::vector<ParticleSpec> particles;
  std::vector<SoundSpec> sounds;
  std::vector<std::string> errors;  // "manifest:LINE: reason: text", one per bad line
};

// Parses the whole manifest. A bad line is reported in errors and skipped; the rest is kept.
Manifest parseManifest(const std::string& text, const std::string& sourceName = "manifest");

// The words a voice line speaks: the file name without a leading "N_" and without ".mp3".
std::string voiceText(const std::string& fileName);

// True when the colour family is known to the painter.
bool isKnownColour(const std::string& family);

// True when the shape is known to the painter (parameters included, e.g. "shade:10,20").
bool isKnownShape(const std::string& shape);

}  // namespace acre::assetgen
