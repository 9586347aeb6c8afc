// Property-list reading on top of pugixml: the <dict> is a list of <key> elements, each
// followed by its value element.
#include "engine/particles/PlistParser.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>

namespace acre {

namespace {

// Turns property-list text into a map of typed values, which the lookups then read with a fallback
// for a missing key or a wrong type. parsePlist walks the keys of the first dictionary and stops
// at the first fault, leaving the entries read so far in the output. Numbers must be finite and
// fill their whole element, apart from spaces around them.
bool parseNumber(const char* text, double& out) {
  while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r') ++text;
  if (*text == '\0') return false;
  char* end = nullptr;
  // strtod sets errno on a range error but does not clear it, so an old value would look like a
  // failure.
  errno = 0;
  const double v = std::strtod(text, &end);
  if (end == text || errno == ERANGE || !std::isfinite(v)) return false;
  while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
  // Rejects trailing text: "12px" stops at the p.
  if (*end != '\0') return false;
  out = v;
  return true;
}

}  // namespace

double PlistDict::number(std::string_view key, double fallback) const {
  auto it = values.find(key);
  if (it == values.end()) return fallback;
  // A number written as a string element is not converted and gives the fallback.
  if (const auto* d = std::get_if<double>(&it->second)) return *d;
  if (const auto* b = std::get_if<bool>(&it->second)) return *b ? 1 : 0;
  return fallback;
}

// Empty for a missing key or another type as well as for an empty string; has() tells whether the
// key exists.
std::string PlistDict::string(std::string_view key) const {
  auto it = values.find(key);
  if (it == values.end()) return {};
  if (const auto* s = std::get_if<std::string>(&it->second)) return *s;
  return {};
}

bool parsePlist(std::string_view xml, PlistDict& out, std::string& error) {
  out.values.clear();
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
  if (!parsed) {
    error = std::string("not XML (") + parsed.description() + " at byte " +
            std::to_string(parsed.offset) + ")";
    return false;
  }
  const pugi::xml_node plist = doc.child("plist");
  if (!plist) {
    error = "no <plist> element";
    return false;
  }
  const pugi::xml_node dict = plist.child("dict");
  if (!dict) {
    error = "no <dict> in the <plist>";
    return false;
  }
  for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
    const std::string name = key.child_value();
    // pugixml by default drops comments and blank text between elements, so the next node is the
    // value.
    const pugi::xml_node value = key.next_sibling();
    if (!value || std::strcmp(value.name(), "key") == 0) {
      error = "key \"" + name + "\" has no value";
      return false;
    }
    const std::string_view kind = value.name();
    if (kind == "real" || kind == "integer") {
      double v = 0;
      if (!parseNumber(value.child_value(), v)) {
        error = "key \"" + name + "\" has a bad number \"" + value.child_value() + "\"";
        return false;
      }
      // A repeated key replaces the earlier value.
      out.values[name] = v;
    } else if (kind == "string") {
      // The explicit std::string matters: a bare char pointer can convert to the variant's bool.
      out.values[name] = std::string(value.child_value());
    } else if (kind == "true" || kind == "false") {
      out.values[name] = kind == "true";
    }
    // Other kinds (arrays, dates, data, nested dictionaries) carry nothing a particle needs.
  }
  return true;
}

}  // namespace acre
