// The journal's event records and their JSON form: one object per event, fields in the order
// they were given, strings escaped, t with three decimals.
#include "engine/journal/Journal.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace acre {

namespace {

void appendEscaped(std::string& out, std::string_view s) {
  out.push_back('"');
  for (char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20 || c == 0x7f) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out.push_back(ch);  // UTF-8 passes through unchanged
        }
    }
  }
  out.push_back('"');
}

// The shortest text that reads back as the same number.
std::string shortestText(double d) {
  char buf[32];
#if defined(__EMSCRIPTEN__)
  // The web build's C++ library has no floating-point to_chars: the fewest significant digits
  // that read back give the same text.
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, d);
    if (std::strtod(buf, nullptr) == d) break;
  }
  return buf;
#else
  auto res = std::to_chars(buf, buf + sizeof buf, d);
  return std::string(buf, res.ptr);
#endif
}

void appendValue(std::string& out, const JournalValue& v) {
  if (const bool* b = std::get_if<bool>(&v)) {
    out += *b ? "true" : "false";
  } else if (const int64_t* i = std::get_if<int64_t>(&v)) {
    out += std::to_string(*i);
  } else if (const double* d = std::get_if<double>(&v)) {
    if (!std::isfinite(*d)) {
      out += "null";  // JSON has no infinities
      return;
    }
    out += shortestText(*d);
  } else {
    appendEscaped(out, std::get<std::string>(v));
  }
}

}  // namespace

const JournalValue* JournalEvent::find(std::string_view key) const {
  for (const auto& [k, v] : fields) {
    if (k == key) return &v;
  }
  return nullptr;
}

std::string JournalEvent::str(std::string_view key, std::string fallback) const {
  const JournalValue* v = find(key);
  if (v == nullptr) return fallback;
  if (const auto* s = std::get_if<std::string>(v)) return *s;
  return fallback;
}

int64_t JournalEvent::integer(std::string_view key, int64_t fallback) const {
  const JournalValue* v = find(key);
  if (v == nullptr) return fallback;
  if (const auto* i = std::get_if<int64_t>(v)) return *i;
  return fallback;
}

bool JournalEvent::boolean(std::string_view key, bool fallback) const {
  const JournalValue* v = find(key);
  if (v == nullptr) return fallback;
  if (const auto* b = std::get_if<bool>(v)) return *b;
  return fallback;
}

std::string JournalEvent::toJson() const {
  std::string out = "{\"t\":";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", t);
  out += buf;
  out += ",\"ev\":";
  appendEscaped(out, ev);
  for (const auto& [key, value] : fields) {
    out.push_back(',');
    appendEscaped(out, key);
    out.push_back(':');
    appendValue(out, value);
  }
  out.push_back('}');
  return out;
}

void Journal::record(std::string ev, std::vector<std::pair<std::string, JournalValue>> fields) {
  JournalEvent event;
  event.t = now_;
  event.ev = std::move(ev);
  event.fields = std::move(fields);
  if (!keep_) {
    if (listener_) listener_(event);
    return;
  }
  events_.push_back(std::move(event));
  if (listener_) {
    // A copy: the listener may record events of its own, which moves the stored ones.
    const JournalEvent copy = events_.back();
    listener_(copy);
  }
}

std::vector<JournalEvent> Journal::eventsOf(std::string_view ev) const {
  std::vector<JournalEvent> out;
  for (const JournalEvent& e : events_) {
    if (e.ev == ev) out.push_back(e);
  }
  return out;
}

}  // namespace acre
