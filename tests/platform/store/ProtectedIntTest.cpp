#include "store/ProtectedInt.h"

#include <gtest/gtest.h>

#include <climits>

#include "core/Log.h"

namespace mt {

// Reaches the held bits the way a memory editor would.
struct ProtectedIntProbe {
  static std::uint32_t& Masked(ProtectedInt& p) { return p.masked_; }
  static std::uint32_t& Check(ProtectedInt& p) { return p.check_; }
};

namespace {

TEST(ProtectedInt, RoundTripsEveryKindOfValue) {
  for (int v : {0, 1, -1, 120, 1 << 20, INT_MAX, INT_MIN}) {
    ProtectedInt p = v;
    EXPECT_EQ(static_cast<int>(p), v);
    ProtectedInt copy = p;
    EXPECT_EQ(copy.value(), v);
    p = v / 2;
    EXPECT_EQ(p.value(), v / 2);
  }
}

TEST(ProtectedInt, ArithmeticWorksLikeAPlainInt) {
  ProtectedInt score;
  EXPECT_EQ(score, 0);
  score += 2;
  score += 1 << 10;
  ++score;
  EXPECT_EQ(score++, 1027);
  score -= 28;
  EXPECT_EQ(score, 1000);
  EXPECT_LT(score, 1001);
  EXPECT_EQ(score + 5, 1005);
  ProtectedInt wrap = INT_MAX;
  wrap += 1;  // wraps without undefined behaviour
  EXPECT_EQ(wrap, INT_MIN);
}

TEST(ProtectedInt, TheHeldBitsAreNotThePlainValue) {
  ProtectedInt a = 4096;
  ProtectedInt b = 4096;
  EXPECT_NE(ProtectedIntProbe::Masked(a), 4096u);
  EXPECT_NE(ProtectedIntProbe::Masked(a), ProtectedIntProbe::Masked(b));
}

TEST(ProtectedInt, AnEditedValueIsDetectedAndReadsAsZero) {
  using Poke = std::uint32_t& (*)(ProtectedInt&);
  for (Poke poke : {Poke(&ProtectedIntProbe::Masked), Poke(&ProtectedIntProbe::Check)}) {
    Log::Clear();
    ProtectedInt score = 300;
    int before = ProtectedInt::tamperCount();
    poke(score) ^= 0x40;  // one bit flipped, as a memory editor's "set to" would
    EXPECT_EQ(score.value(), 0);
    EXPECT_EQ(ProtectedInt::tamperCount(), before + 1);
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "changed outside the game"));
    // Once reset it is a good 0 again and works on.
    score += 5;
    EXPECT_EQ(score, 5);
    EXPECT_EQ(ProtectedInt::tamperCount(), before + 1);
  }
}

}  // namespace
}  // namespace mt
