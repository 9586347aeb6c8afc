// Particle files in the property-list format: a <dict> of <real>, <integer> and <string>.
// Keys come in a fixed order so the same manifest line always gives the same bytes.
#include "particles.h"

#include <map>
#include <vector>

namespace acre::assetgen {
namespace {

// Builds the text of a particle file from a spec's key and value pairs. One table, keys(), decides
// which names exist, their order, their XML tag and their default, and both public functions read
// it. particlePlist first collects the overrides in a map, splitting colour shorthands into
// channels, then walks the table and writes each entry. A name that is not in the table is dropped
// without a message, so a caller that wants to report it asks isKnownParticleKey.
enum class Type { Real, Integer, String };

// The default is kept as text, so it takes the same path through conversion and escaping as an
// override.
struct Key {
  const char* name;
  Type type;
  const char* value;
};

// Defaults: a small gravity emitter of soft white dots with normal alpha blending.
const std::vector<Key>& keys() {
  // The order of entries here is the order in the output. An entry added here is written to each
  // file and is accepted by isKnownParticleKey without further changes.
  static const std::vector<Key> k = {
      {"maxParticles", Type::Integer, "50"},
      {"duration", Type::Real, "-1"},
      {"emitterType", Type::Integer, "0"},
      {"particleLifespan", Type::Real, "1"},
      {"particleLifespanVariance", Type::Real, "0"},
      {"angle", Type::Real, "90"},
      {"angleVariance", Type::Real, "0"},
      {"speed", Type::Real, "100"},
      {"speedVariance", Type::Real, "0"},
      {"gravityx", Type::Real, "0"},
      {"gravityy", Type::Real, "0"},
      {"sourcePositionx", Type::Real, "0"},
      {"sourcePositiony", Type::Real, "0"},
      {"sourcePositionVariancex", Type::Real, "0"},
      {"sourcePositionVariancey", Type::Real, "0"},
      {"startParticleSize", Type::Real, "16"},
      {"startParticleSizeVariance", Type::Real, "0"},
      {"finishParticleSize", Type::Real, "16"},
      {"finishParticleSizeVariance", Type::Real, "0"},
      {"startColorRed", Type::Real, "1"},
      {"startColorGreen", Type::Real, "1"},
      {"startColorBlue", Type::Real, "1"},
      {"startColorAlpha", Type::Real, "1"},
      {"startColorVarianceRed", Type::Real, "0"},
      {"startColorVarianceGreen", Type::Real, "0"},
      {"startColorVarianceBlue", Type::Real, "0"},
      {"startColorVarianceAlpha", Type::Real, "0"},
      {"finishColorRed", Type::Real, "1"},
      {"finishColorGreen", Type::Real, "1"},
      {"finishColorBlue", Type::Real, "1"},
      {"finishColorAlpha", Type::Real, "0"},
      {"finishColorVarianceRed", Type::Real, "0"},
      {"finishColorVarianceGreen", Type::Real, "0"},
      {"finishColorVarianceBlue", Type::Real, "0"},
      {"finishColorVarianceAlpha", Type::Real, "0"},
      {"radialAcceleration", Type::Real, "0"},
      {"radialAccelVariance", Type::Real, "0"},
      {"tangentialAcceleration", Type::Real, "0"},
      {"tangentialAccelVariance", Type::Real, "0"},
      {"maxRadius", Type::Real, "0"},
      {"maxRadiusVariance", Type::Real, "0"},
      {"minRadius", Type::Real, "0"},
      {"minRadiusVariance", Type::Real, "0"},
      {"rotatePerSecond", Type::Real, "0"},
      {"rotatePerSecondVariance", Type::Real, "0"},
      {"rotationStart", Type::Real, "0"},
      {"rotationStartVariance", Type::Real, "0"},
      {"rotationEnd", Type::Real, "0"},
      {"rotationEndVariance", Type::Real, "0"},
      {"blendFuncSource", Type::Integer, "770"},
      {"blendFuncDestination", Type::Integer, "771"},
      {"textureFileName", Type::String, "particle_dot.png"},
  };
  return k;
}

// Looks at each source character once, so the ampersand of an entity just written is not escaped
// again. Quotes stay as they are, because the result goes between tags and not into an attribute.
std::string xmlEscape(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else
      out += c;
  }
  return out;
}

}  // namespace

bool isKnownParticleKey(const std::string& key) {
  // The shorthands are not in the table because they never appear in the file. This list must
  // match the one in particlePlist: a name accepted here but not split there would be dropped.
  if (key == "startColor" || key == "finishColor" || key == "startColorVariance" ||
      key == "finishColorVariance")
    return true;
  for (const Key& k : keys()) {
    if (key == k.name) return true;
  }
  return false;
}

std::string particlePlist(const ParticleSpec& spec) {
  // Overrides under their full key names. A later entry replaces an earlier one, so
  // startColor=1,1,1,1 followed by startColorRed=0.5 gives a red of 0.5.
  std::map<std::string, std::string> values;
  const char* parts[] = {"Red", "Green", "Blue", "Alpha"};
  for (const auto& [key, value] : spec.params) {
    bool colour = key == "startColor" || key == "finishColor" || key == "startColorVariance" ||
                  key == "finishColorVariance";
    if (!colour) {
      values[key] = value;
      continue;
    }
    // "startColorVariance=r,g,b,a" becomes startColorVarianceRed ... startColorVarianceAlpha.
    size_t from = 0;
    for (int i = 0; i < 4; ++i) {
      // For "1,0.5,0.25,0" the pieces start at 0, 2, 6 and 11. The fourth search finds no comma,
      // and substr cuts the oversized count at the end of the text.
      size_t comma = value.find(',', from);
      values[key + parts[i]] = value.substr(from, comma - from);
      from = comma + 1;
    }
  }
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      "<plist version=\"1.0\">\n<dict>\n";
  for (const Key& k : keys()) {
    auto it = values.find(k.name);
    // An override that is present but empty is still used; the default applies only when the key
    // is absent.
    std::string v = it != values.end() ? it->second : k.value;
    if (k.type == Type::Integer) {
      // An integer key given as "770.0" is still written as a whole number.
      v = std::to_string(static_cast<long>(std::stod(v)));
    }
    const char* tag = k.type == Type::Real      ? "real"
                      : k.type == Type::Integer ? "integer"
                                                : "string";
    out += "  <key>" + std::string(k.name) + "</key>\n  <" + tag + ">" + xmlEscape(v) + "</" + tag +
           ">\n";
  }
  out += "</dict>\n</plist>\n";
  return out;
}

}  // namespace acre::assetgen
