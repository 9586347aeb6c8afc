// Reads the XML form of a property list whose root is one dictionary of plain values (real,
// integer, string, true, false), as particle designers write them. Nested arrays and
// dictionaries are skipped.
//
//   PlistDict dict;
//   std::string why;
//   if (!parsePlist(xmlText, dict, why)) logError("corrupt particle file: " + name + ": " + why);
//   float speed = dict.number("speed", 0);
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace acre {

using PlistValue = std::variant<bool, double, std::string>;

struct PlistDict {
  std::map<std::string, PlistValue, std::less<>> values;

  bool has(std::string_view key) const { return values.find(key) != values.end(); }
  // A real, an integer or a boolean as a number; the fallback otherwise.
  double number(std::string_view key, double fallback) const;
  std::string string(std::string_view key) const;
};

// False with the reason when the text is not such a property list.
bool parsePlist(std::string_view xml, PlistDict& out, std::string& error);

}  // namespace acre
