// A parameterised case prints by its name in failure messages ("where GetParam() = brush")
// instead of its raw bytes (a case that has its own printer keeps it). A test file brings the
// printer in beside its case structs:
//
//   namespace {
//   using acre_test::PrintTo;
//   struct ToolCase { const char* name; int tool; };
#pragma once

#include <ostream>
#include <string_view>

namespace acre_test {

template <class Case>
requires(
    requires(const Case& c) { std::string_view(c.name); } &&
    !requires(std::ostream & os, const Case& c) { os << c; }) void PrintTo(const Case& c,
                                                                           std::ostream* os) {
  *os << std::string_view(c.name);
}

}  // namespace acre_test
