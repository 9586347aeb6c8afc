// The journal's JSON lines and typed readers, and the random sources' determinism and ranges.
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "engine/base/Random.h"
#include "engine/journal/Journal.h"
#include "tests/support/CaseName.h"

namespace acre {
namespace {

using acre_test::PrintTo;  // cases print by their name

// One journal entry and the exact line it should print. The fields are a list of pairs and not a
// map, so their order is part of the case.
struct JsonCase {
  const char* what;
  double t;
  std::vector<std::pair<std::string, JournalValue>> fields;
  const char* json;
};

class JournalJson : public ::testing::TestWithParam<JsonCase> {};

TEST_P(JournalJson, PrintsOneObjectWithFieldsInOrder) {
  const JsonCase& c = GetParam();
  Journal journal;
  // Set before recording, as an event carries the time the journal has when it is recorded.
  journal.setTime(c.t);
  journal.record("sound", c.fields);
  ASSERT_EQ(journal.events().size(), 1u);
  EXPECT_EQ(journal.events()[0].toJson(), c.json);
}

// Time is printed with three decimals (6.51666666 gives 6.517), while other doubles are as short
// as they can be: -1.0 prints as -1. Quotes, backslashes and control characters are escaped, in
// keys too, and bytes above 127 go through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, JournalJson,
    ::testing::Values(
        JsonCase{"play",
                 0,
                 {{"op", std::string("play")},
                  {"file", std::string("x.mp3")},
                  {"loop", false},
                  {"id", int64_t{1}}},
                 R"({"t":0.000,"ev":"sound","op":"play","file":"x.mp3","loop":false,"id":1})"},
        JsonCase{"time rounds to milliseconds", 6.51666666, {}, R"({"t":6.517,"ev":"sound"})"},
        JsonCase{
            "doubles compact",
            1.5,
            {{"gain", 0.5}, {"pan", -1.0}, {"big", 1e20}, {"third", 1.0 / 3}},
            R"({"t":1.500,"ev":"sound","gain":0.5,"pan":-1,"big":1e+20,"third":0.3333333333333333})"},
        JsonCase{
            "negative integers", 0, {{"n", int64_t{-42}}}, R"({"t":0.000,"ev":"sound","n":-42})"},
        JsonCase{"escapes",
                 0,
                 {{"file", std::string("9_The \"Horse\" is\\hungry.\n\t\x01.mp3")}},
                 R"({"t":0.000,"ev":"sound","file":"9_The \"Horse\" is\\hungry.\n\t\u0001.mp3"})"},
        JsonCase{"utf-8 passes through",
                 0,
                 {{"title", std::string("Gespeichert \xc3\xa4")}},
                 "{\"t\":0.000,\"ev\":\"sound\",\"title\":\"Gespeichert \xc3\xa4\"}"},
        JsonCase{"escaped key", 0, {{"a\"b", true}}, R"({"t":0.000,"ev":"sound","a\"b":true})"}),
    [](const auto& info) {
      // Turns spaces and hyphens into underscores, as gtest does not take them in names: "utf-8
      // passes through" becomes utf_8_passes_through.
      std::string name = info.param.what;
      for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

// A reader gives the fallback both when the field is absent and when it has another type, so
// neither is an error; has() tells whether the field is there.
TEST(Journal, TypedReadersFallBackOnAbsentOrOtherTypes) {
  Journal journal;
  journal.setTime(2.25);
  journal.record(
      "host", {{"method", std::string("showInterstitial")}, {"found", true}, {"id", int64_t{7}}});
  const JournalEvent& e = journal.events().front();
  EXPECT_DOUBLE_EQ(e.t, 2.25);
  EXPECT_EQ(e.str("method"), "showInterstitial");
  EXPECT_TRUE(e.boolean("found"));
  EXPECT_EQ(e.integer("id"), 7);
  EXPECT_EQ(e.str("found", "none"), "none");  // a boolean is not a string
  // The field exists but holds a string, so the given fallback comes back and no conversion is
  // tried.
  EXPECT_EQ(e.integer("method", -5), -5);
  EXPECT_FALSE(e.boolean("absent"));
  EXPECT_FALSE(e.has("absent"));
}

TEST(Journal, FiltersByKindAndStreamsToTheListener) {
  Journal journal;
  std::vector<std::string> streamed;
  journal.setListener([&](const JournalEvent& e) {
    // The text is taken before the nested record below. The other way round, the log line would
    // come first in streamed, and index 1 would not be the music event.
    streamed.push_back(e.toJson());
    // A listener that records in turn must not disturb the event it was given.
    if (e.ev == "music") journal.record("log", {{"msg", std::string("music seen")}});
  });
  journal.record("sound", {{"id", int64_t{1}}});
  journal.record("music", {{"op", std::string("play")}});
  journal.record("sound", {{"id", int64_t{2}}});

  ASSERT_EQ(journal.eventsOf("sound").size(), 2u);
  EXPECT_EQ(journal.eventsOf("sound")[1].integer("id"), 2);
  EXPECT_EQ(journal.eventsOf("log").size(), 1u);
  // Sound, music, the log line recorded from inside the listener, and sound. The listener is
  // called for its own log event too, and stops there because that is not music.
  ASSERT_EQ(streamed.size(), 4u);
  EXPECT_EQ(streamed[1], R"({"t":0.000,"ev":"music","op":"play"})");
  journal.clear();
  EXPECT_TRUE(journal.events().empty());
}

TEST(Journal, AGameThatOnlyStreamsKeepsNothing) {
  Journal journal;
  journal.record("music", {{"op", std::string("play")}});
  std::vector<std::string> streamed;
  journal.setListener([&](const JournalEvent& e) { streamed.push_back(e.ev); });
  // Drops what is already kept as well as what comes later: the music event above is gone in the
  // next check.
  journal.setKeepEvents(false);
  EXPECT_TRUE(journal.events().empty());
  for (int i = 0; i < 1000; ++i) journal.record("sound", {{"id", int64_t{i}}});
  EXPECT_TRUE(journal.events().empty());
  // Not 1001, because the listener was set after the music event and gets no events from before.
  EXPECT_EQ(streamed.size(), 1000u);
}

TEST(Random, SameSeedSameDraws) {
  Random a(1234), b(1234), c(99);
  std::vector<int> da, db, dc;
  // The draws of the three are interleaved, so a generator shared between them would make da and
  // db differ.
  for (int i = 0; i < 50; ++i) {
    da.push_back(a.uniformInt(1, 100));
    db.push_back(b.uniformInt(1, 100));
    dc.push_back(c.uniformInt(1, 100));
  }
  EXPECT_EQ(da, db);
  EXPECT_NE(da, dc);

  // Reseeds both sources, the platform one behind random32 and the twister behind uniformInt,
  // whatever was drawn before.
  a.seed_all(7);
  b.seed_all(7);
  EXPECT_EQ(a.random32(), b.random32());
  EXPECT_EQ(a.uniformInt(0, 1000), b.uniformInt(0, 1000));
}

TEST(Random, DrawsAreTheSameOnEveryStandardLibrary) {
  // The twister's output is fixed by the standard (its first value for seed 5489 is
  // 3499211612); the draw over [0, 9] keeps it below 4294967290 and takes it modulo 10.
  Random r(5489);
  EXPECT_EQ(r.uniformInt(0, 9), 2);
  Random golden(5489);
  std::mt19937 raw(5489);
  for (int i = 0; i < 20; ++i) {
    const uint32_t x = raw();
    // A value at or above the limit would be thrown away and another drawn, and the two sequences
    // would then be out of step. The limit is the largest multiple of 10 that fits in 32 bits,
    // which keeps the remainders evenly spread.
    ASSERT_LT(x, 4294967290u);  // no rejection happens in these twenty
    // -3 to 6 holds ten values, so the draw is the remainder by 10 moved down by 3.
    EXPECT_EQ(golden.uniformInt(-3, 6), static_cast<int>(x % 10) - 3);
  }
}

TEST(Random, ClosedRangeReachesBothEndsAndNothingElse) {
  Random r(42);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = r.uniformInt(3, 8);
    ASSERT_GE(v, 3);
    ASSERT_LE(v, 8);
    seen.insert(v);
  }
  // With 2000 draws over six values, one that is missing points to a wrong range and not to bad
  // luck.
  EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6, 7, 8}));

  EXPECT_EQ(r.uniformInt(5, 5), 5);
  for (int i = 0; i < 100; ++i) {
    const int v = r.uniformInt(9, 2);  // reversed ends draw from the same range
    ASSERT_GE(v, 2);
    ASSERT_LE(v, 9);
  }
  bool negative = false, positive = false;
  for (int i = 0; i < 100; ++i) {
    // This range holds 2^32 values, one more than a 32-bit count can express, so the width needs
    // care in uniformInt.
    const int v = r.uniformInt(INT_MIN, INT_MAX);  // the whole range, without overflow
    negative |= v < 0;
    positive |= v > 0;
  }
  EXPECT_TRUE(negative && positive);
}

TEST(Random, PlatformSourceIsSeparateFromTheTwister) {
  Random r(5489);
  std::mt19937 plain(5489);
  // With the same seed, random32 still gives a different first value from the twister.
  EXPECT_NE(r.random32(), plain());
  // Drawing from the platform source leaves the twister's sequence alone.
  Random s(5489);
  for (int i = 0; i < 10; ++i) s.random32();
  Random t(5489);
  // Ten platform draws on s and none on t, yet the next uniformInt agrees: the two sources share
  // no state.
  EXPECT_EQ(s.uniformInt(0, 1 << 20), t.uniformInt(0, 1 << 20));
}

}  // namespace
}  // namespace acre
