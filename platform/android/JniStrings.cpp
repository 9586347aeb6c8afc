// UTF-8 <-> UTF-16 by hand (std::codecvt is deprecated) and the exception text, read through
// Throwable.toString() with the exception already cleared so the VM accepts the call.
#include "JniStrings.h"

#include <vector>

namespace acre::android {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Code points above the basic plane are split into a surrogate pair, ten bits in each half.
// U+1F600 less 0x10000 is 0xF600, giving 0xD83D and 0xDE00. The caller must already have excluded
// surrogates and values above 0x10FFFF.
void appendUtf16(std::u16string& out, char32_t c) {
  if (c >= 0x10000) {
    c -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
  } else {
    out.push_back(static_cast<char16_t>(c));
  }
}

// The lead byte carries the length and the top bits, and each following byte carries six more.
// U+20AC takes three bytes: 0xE2, 0x82, 0xAC.
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace

std::u16string utf8ToUtf16(const std::string& utf8) {
  std::u16string out;
  // The byte count is enough room: no sequence yields more UTF-16 units than it has bytes, four
  // bytes giving two units at most.
  out.reserve(utf8.size());
  const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
  const size_t n = utf8.size();
  size_t i = 0;
  while (i < n) {
    const unsigned char b = s[i];
    // Length, payload bits of the lead byte, and the smallest code point of that length
    // (a longer form than needed is refused).
    struct Lead {
      unsigned char mask, pattern;
      size_t len;
      char32_t min;
    };
    static constexpr Lead kLeads[] = {{0x80, 0x00, 1, 0},
                                      {0xE0, 0xC0, 2, 0x80},
                                      {0xF0, 0xE0, 3, 0x800},
                                      {0xF8, 0xF0, 4, 0x10000}};
    const Lead* lead = nullptr;
    for (const Lead& l : kLeads) {
      if ((b & l.mask) == l.pattern) {
        lead = &l;
        break;
      }
    }
    // No pattern matches a stray continuation byte (0x80 to 0xBF) or 0xF8 and above. Each such
    // byte is replaced on its own, and decoding resumes at the next one.
    if (!lead) {
      appendUtf16(out, kReplacement);
      ++i;
      continue;
    }
    const size_t len = lead->len;
    const char32_t min = lead->min;
    // The inverted mask leaves the payload bits of the lead byte. For 0xC3 0xA9 that is 3, and the
    // loop then makes (3 << 6) | 0x29 = 0xE9.
    char32_t c = b & static_cast<unsigned char>(~lead->mask);
    size_t k = 1;
    // The loop stops at the end of the text or at the first byte that is not a continuation, so a
    // cut-off sequence never swallows the character after it. In 0xE2 0x82 0x41, k ends at 2 and
    // the 0x41 is still read as "A".
    for (; k < len && i + k < n && (s[i + k] & 0xC0) == 0x80; ++k) c = (c << 6) | (s[i + k] & 0x3F);
    // Besides short sequences this refuses overlong forms, such as 0xC0 0x80 for zero, and encoded
    // surrogates, which UTF-8 does not allow.
    if (k < len || c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
      // A broken sequence: one replacement for its lead byte and the continuations read.
      appendUtf16(out, kReplacement);
      // Since k is at least 1, the scan moves forward even when nothing valid follows the lead
      // byte.
      i += k;
      continue;
    }
    appendUtf16(out, c);
    i += len;
  }
  return out;
}

std::string utf16ToUtf8(const std::u16string& utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (size_t i = 0; i < utf16.size(); ++i) {
    char32_t c = utf16[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
        utf16[i + 1] <= 0xDFFF) {
      // This reverses the split in appendUtf16: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 =
      // 0x1F600. The extra step of i then skips the low half.
      c = 0x10000 + ((c - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = kReplacement;  // a lone surrogate
    }
    appendUtf8(out, c);
  }
  return out;
}

jstring toJavaString(JNIEnv* env, const std::string& utf8) {
  const std::u16string text = utf8ToUtf16(utf8);
  std::vector<jchar> chars(text.begin(), text.end());
  // The length is passed explicitly, so a NUL inside the text is kept instead of ending the
  // string.
  return env->NewString(chars.data(), static_cast<jsize>(chars.size()));
}

std::string fromJavaString(JNIEnv* env, jstring s) {
  // A null reference reads as empty text, so callers that must tell the two apart check for null
  // first.
  if (!s) return {};
  const jsize n = env->GetStringLength(s);
  std::u16string text(static_cast<size_t>(n), u'\0');
  // The region is copied into our own buffer, so nothing has to be released to the VM afterwards.
  env->GetStringRegion(s, 0, n, reinterpret_cast<jchar*>(text.data()));
  return utf16ToUtf8(text);
}

std::string takePendingException(JNIEnv* env) {
  jthrowable error = env->ExceptionOccurred();
  if (!error) return {};
  // The local reference in error stays valid after the clear, which has to come before the lookups
  // below.
  env->ExceptionClear();

  // This fallback stands when toString cannot be found, throws or returns null, so a caller never
  // gets empty text for an exception that was pending.
  std::string text = "a Java exception";
  jclass objectClass = env->FindClass("java/lang/Object");
  // The method is looked up on Object, but the call dispatches on the real type, so the
  // exception's own override supplies the text.
  jmethodID toString =
      objectClass ? env->GetMethodID(objectClass, "toString", "()Ljava/lang/String;") : nullptr;
  if (toString) {
    auto description = static_cast<jstring>(env->CallObjectMethod(error, toString));
    if (!env->ExceptionCheck() && description) text = fromJavaString(env, description);
    if (description) env->DeleteLocalRef(description);
  }
  // Describing the exception must not leave another one behind.
  env->ExceptionClear();
  // Some callers have no local frame around them, such as the registration loop at load time, so
  // the references are released here.
  if (objectClass) env->DeleteLocalRef(objectClass);
  env->DeleteLocalRef(error);
  return text;
}

}  // namespace acre::android
