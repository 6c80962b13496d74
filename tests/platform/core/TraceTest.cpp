#include <gtest/gtest.h>

#include "core/Time.h"
#include "core/Trace.h"

namespace mt {
namespace {

TEST(TraceTest, WritesOneJsonObjectPerLineWithFrameTimeAndFields) {
  Time::Reset();
  Trace::Capture();
  Trace::Event("merge").Field("level", 3).Field("survivor", "Dongle 4").Field("x", 1.5).Field("held", false);
  Trace::Event("quote").Field("text", "say \"hi\"\n");
  std::string lines = Trace::Captured();
  Trace::Close();
  EXPECT_EQ(lines,
            "{\"frame\":0,\"time\":0,\"event\":\"merge\",\"level\":3,\"survivor\":\"Dongle 4\",\"x\":1.5,\"held\":false}\n"
            "{\"frame\":0,\"time\":0,\"event\":\"quote\",\"text\":\"say \\\"hi\\\"\\n\"}\n");
}

TEST(TraceTest, NothingIsWrittenWhileClosed) {
  Trace::Close();
  Trace::Event("ignored").Field("a", 1);
  Trace::Capture();
  EXPECT_EQ(Trace::Captured(), "");
  Trace::Close();
}

TEST(TraceTest, AnUnwritableFileIsAClearError) {
  std::string error;
  EXPECT_FALSE(Trace::Open("/nonexistent-dir/trace.jsonl", error));
  EXPECT_NE(error.find("/nonexistent-dir/trace.jsonl"), std::string::npos);
  EXPECT_FALSE(Trace::enabled());
}

}  // namespace
}  // namespace mt
