// The asset manifest: one line per picture, particle file or sound, read into plain records.
// Usage: Manifest m = parseManifest(text); for (auto& p : m.pictures) ...; m.errors lists bad
// lines.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace acre::assetgen {

struct PictureSpec {
  int line = 0;
  std::string name;
  int width = 0;
  int height = 0;
  std::string shape;   // "rrect", "arrow-down", "shade:188,245", ...
  std::string colour;  // a colour family name
  std::string label;   // may be empty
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
