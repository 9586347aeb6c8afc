// Reads the asset manifest into records and names every line it cannot use.
// The painter, the particle writer and the sound maker only ever see checked records.
#include "manifest.h"

#include <cctype>
#include <cstdlib>
#include <set>
#include <sstream>

#include "particles.h"

namespace acre::assetgen {
namespace {

// Reads the manifest line by line, splits each on "|" and lets the ending of the name decide which
// record it becomes. Small helpers check names, sizes, numbers, drawing layers and particle keys;
// those that can explain a failure return a text, empty when all is well. A line is either stored
// as a whole or adds one error with its source and number, and reading goes on with the next.
std::string trim(const std::string& s) {
  size_t b = 0;
  size_t e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

// Parts are trimmed and empty ones kept: "a||b" gives "a", "" and "b". The result has at least one
// part even for empty text, so callers may read the first without checking.
std::vector<std::string> splitOn(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == sep) {
      out.push_back(trim(cur));
      cur.clear();
    } else {
      cur += c;
    }
  }
  out.push_back(trim(cur));
  return out;
}

std::vector<std::string> words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> out;
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The whole text must be used up: "1.5" passes, "1.5x" does not.
bool isNumber(const std::string& s) {
  if (s.empty()) return false;
  char* end = nullptr;
  std::strtod(s.c_str(), &end);
  return end == s.c_str() + s.size();
}

// A name stays inside the output folder: no absolute path, no "..", no empty part.
bool isSafeName(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.back() == '/') return false;
  // The parts come back trimmed, so "a/ .. /b" is refused as well.
  for (const std::string& part : splitOn(name, '/')) {
    if (part.empty() || part == "." || part == "..") return false;
  }
  for (char c : name) {
    // The backslash separates folders on Windows. Without the cast, bytes of UTF-8 letters could
    // be negative where char is signed and be refused as control characters.
    if (c == '\\' || static_cast<unsigned char>(c) < 32) return false;
  }
  return true;
}

bool parseSize(const std::string& s, int& w, int& h) {
  size_t x = s.find('x');
  if (x == std::string::npos) return false;
  std::string a = s.substr(0, x);
  std::string b = s.substr(x + 1);
  if (a.empty() || b.empty()) return false;
  // Only the first "x" splits, so in "10x20x3" the second half still holds an "x" and fails here.
  // Signs and spaces fail too.
  for (char c : a + b) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  // Five digits at most, checked before atoi so that the conversion cannot overflow an int.
  if (a.size() > 5 || b.size() > 5) return false;
  w = std::atoi(a.c_str());
  h = std::atoi(b.c_str());
  return w >= 1 && h >= 1 && w <= 4096 && h <= 4096;
}

const std::set<std::string>& colourKeys() {
  static const std::set<std::string> keys = {"startColor", "startColorVariance", "finishColor",
                                             "finishColorVariance"};
  return keys;
}

std::string checkParticleParam(const std::string& key, const std::string& value) {
  if (!isKnownParticleKey(key)) return "unknown particle key \"" + key + "\"";
  // The texture name is text that may hold a path, so it gets the same check as an asset name
  // instead of the number test.
  if (key == "textureFileName") return isSafeName(value) ? "" : "unsafe texture name";
  if (colourKeys().count(key)) {
    std::vector<std::string> parts = splitOn(value, ',');
    if (parts.size() != 4) return "colour " + key + " needs r,g,b,a";
    for (const std::string& p : parts) {
      if (!isNumber(p)) return "colour " + key + " has a non-number";
    }
    return "";
  }
  return isNumber(value) ? "" : "value of " + key + " is not a number";
}

bool parseFloats(const std::string& s, std::vector<float>& out, size_t count) {
  std::vector<std::string> parts = splitOn(s, ',');
  // The count must match exactly. After a failure out may be partly filled, so callers use it only
  // when this returns true.
  if (parts.size() != count) return false;
  out.clear();
  for (const std::string& p : parts) {
    if (!isNumber(p)) return false;
    out.push_back(std::strtof(p.c_str(), nullptr));
  }
  return true;
}

// One layer of the drawing column: "set:name option ...". Returns "" or what is wrong.
std::string parseLayer(const std::string& text, DrawingLayer& l) {
  std::vector<std::string> w = words(text);
  if (w.empty()) return "an empty drawing layer";
  // Only the first colon splits, so a shape with a colon of its own stays whole:
  // "own:scarecrow-part:3" gives the set "own" and the name "scarecrow-part:3".
  size_t colon = w[0].find(':');
  if (colon == std::string::npos) return "a drawing layer starts with set:name";
  l.set = w[0].substr(0, colon);
  l.name = w[0].substr(colon + 1);
  if (l.set != "fe" && l.set != "noto" && l.set != "own")
    return "unknown drawing set \"" + l.set + "\"";
  if (l.name.empty()) return "a drawing layer needs a name";
  if (l.set == "own" && !isKnownShape(l.name)) return "unknown shape \"" + l.name + "\"";
  for (size_t i = 1; i < w.size(); ++i) {
    const std::string& o = w[i];
    size_t eq = o.find('=');
    // An option without "=" gets an empty value, so a bare "scale" or "box" fails the number test
    // and is refused as a bad option.
    std::string key = eq == std::string::npos ? o : o.substr(0, eq);
    std::string value = eq == std::string::npos ? "" : o.substr(eq + 1);
    std::vector<float> v;
    using A = DrawingLayer::Anchor;
    // The four sides share one field, so the last one given wins. In the numeric options further
    // down, parseFloats comes first in each condition because v is empty until it succeeds.
    if (o == "bottom")
      l.anchor = A::Bottom;
    else if (o == "top")
      l.anchor = A::Top;
    else if (o == "left")
      l.anchor = A::Left;
    else if (o == "right")
      l.anchor = A::Right;
    else if (o == "fill")
      l.fill = true;
    else if (o == "flip")
      l.flip = true;
    else if (o == "vflip")
      l.vflip = true;
    else if (key == "box" && parseFloats(value, v, 4) && v[2] > 0 && v[3] > 0) {
      l.x = v[0], l.y = v[1], l.w = v[2], l.h = v[3];
    } else if (key == "scale" && parseFloats(value, v, 1) && v[0] > 0)
      l.scale = v[0];
    else if (key == "rot" && parseFloats(value, v, 1))
      l.rotate = v[0];
    else if (key == "alpha" && parseFloats(value, v, 1) && v[0] >= 0 && v[0] <= 1)
      l.alpha = v[0];
    else if (key == "tint" && isKnownColour(value))
      l.tint = value;
    else
      return "bad drawing option \"" + o + "\"";
  }
  return "";
}

}  // namespace

std::string voiceText(const std::string& fileName) {
  std::string s = fileName;
  if (endsWith(s, ".mp3")) s.resize(s.size() - 4);
  // Drops a leading number and its underscore: "012_hello there.mp3" becomes "hello there". A name
  // of digits alone, such as "12.mp3", stays "12", while "7_.mp3" leaves nothing.
  size_t i = 0;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
  if (i > 0 && i < s.size() && s[i] == '_') s = s.substr(i + 1);
  return s;
}

Manifest parseManifest(const std::string& text, const std::string& sourceName) {
  Manifest m;
  std::set<std::string> seen;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    // Trimming also removes the carriage return of files with Windows line ends.
    std::string line = trim(raw);
    if (line.empty() || line[0] == '#') continue;
    // Only records the error; each caller must leave the line with continue, or it would still be
    // stored.
    auto fail = [&](const std::string& why) {
      m.errors.push_back(sourceName + ":" + std::to_string(lineNo) + ": " + why + ": " + line);
    };
    std::vector<std::string> f = splitOn(line, '|');
    const std::string& name = f[0];
    if (!isSafeName(name)) {
      fail("bad asset name");
      continue;
    }
    if (seen.count(name)) {
      fail("asset listed twice");
      continue;
    }
    if (endsWith(name, ".png")) {
      if (f.size() < 4 || f.size() > 6) {
        fail("a picture needs name | WxH | shape | colour | label [| drawing]");
        continue;
      }
      PictureSpec p;
      p.line = lineNo;
      p.name = name;
      if (!parseSize(f[1], p.width, p.height)) {
        fail("bad size \"" + f[1] + "\"");
        continue;
      }
      p.shape = f[2];
      p.colour = f[3];
      p.label = f.size() >= 5 ? f[4] : "";
      std::string why;
      if (f.size() == 6 && !f[5].empty()) {
        bool shapePlaced = false;
        // Layers are listed from the bottom up. A second "paint" falls through to parseLayer,
        // which refuses it for having no colon.
        for (const std::string& part : splitOn(f[5], '+')) {
          if (part == "paint" && !shapePlaced) {
            // The number of layers read so far is the position of the shape: after two layers it
            // is 2, which puts it above both.
            p.shapeAt = static_cast<int>(p.drawing.size());
            shapePlaced = true;
            continue;
          }
          DrawingLayer l;
          why = parseLayer(part, l);
          if (!why.empty()) break;
          p.drawing.push_back(l);
        }
      }
      if (!why.empty()) {
        fail(why);
        continue;
      }
      if (!isKnownShape(p.shape)) {
        fail("unknown shape \"" + p.shape + "\"");
        continue;
      }
      if (!isKnownColour(p.colour)) {
        fail("unknown colour family \"" + p.colour + "\"");
        continue;
      }
      m.pictures.push_back(p);
    } else if (endsWith(name, ".plist")) {
      if (f.size() != 2) {
        fail("a particle file needs name | key=value ...");
        continue;
      }
      ParticleSpec p;
      p.line = lineNo;
      p.name = name;
      std::string why;
      for (const std::string& w : words(f[1])) {
        size_t eq = w.find('=');
        // Refuses "a", "=5" and "a=". Since the first "=" splits, the value may contain another
        // one.
        if (eq == std::string::npos || eq == 0 || eq + 1 == w.size()) {
          why = "bad parameter \"" + w + "\"";
          break;
        }
        std::string key = w.substr(0, eq);
        std::string value = w.substr(eq + 1);
        why = checkParticleParam(key, value);
        if (!why.empty()) break;
        p.params.emplace_back(key, value);
      }
      if (!why.empty()) {
        fail(why);
        continue;
      }
      m.particles.push_back(p);
    } else if (endsWith(name, ".mp3")) {
      SoundSpec s;
      s.line = lineNo;
      s.name = name;
      if (f.size() == 2 && f[1] == "voice") {
        s.kind = SoundKind::Voice;
        // The spoken words come from the file name, so a name that is only a number prefix has
        // nothing to say.
        if (trim(voiceText(name)).empty()) {
          fail("a voice line needs words in its name");
          continue;
        }
      } else if (f.size() == 3 && (f[1] == "effect" || f[1] == "music")) {
        s.kind = f[1] == "effect" ? SoundKind::Effect : SoundKind::Music;
        bool ok = true;
        for (const std::string& seg : splitOn(f[2], ';')) {
          std::vector<std::string> args = words(seg);
          // An empty segment, as after a trailing ";", has no words and fails here before args[0]
          // is read.
          if (args.empty() || args[0] != "synth") {
            ok = false;
            break;
          }
          s.segments.push_back(args);
        }
        if (!ok) {
          fail("each sound segment starts with \"synth\"");
          continue;
        }
      } else {
        fail("a sound needs name | voice, or name | effect|music | synth ...");
        continue;
      }
      m.sounds.push_back(s);
    } else {
      fail("unknown asset kind (not .png, .plist or .mp3)");
      continue;
    }
    // Reached only by lines that were stored, so a name from a refused line may still be used by a
    // later one.
    seen.insert(name);
  }
  return m;
}

}  // namespace acre::assetgen
