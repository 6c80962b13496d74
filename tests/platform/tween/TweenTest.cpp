/*
 * Drives tweens through a real Application and checks what they write to transforms, when they end
 * and which callbacks fire. Nothing moves until a test runs frames, and 60 frames make one second,
 * so the frame counts below are exact points in time. The tests start with single tweens, go on to
 * sequences and owners, and end with handles whose tween or Application is gone.
 */
#include <gtest/gtest.h>

#include "core/Application.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Time.h"
#include "gui/RectTransform.h"
#include "tween/TweenEngine.h"
#include "tween/Tweens.h"

namespace mt {
namespace {

class TweenTest : public ::testing::Test {
 protected:
  // Objects go into the persistent scene, so the tests need no scene of their own.
  GameObject* MakeObject(const char* name) { return app.scenes().persistentScene().CreateObject(name); }

  Application app;
  // Must stay below app: members are initialised in declaration order, and MakeObject uses app.
  GameObject* object = MakeObject("Preview");
};

TEST_F(TweenTest, ScaleTweenPassesItsCurveAndEndsExactlyOnTargetAtItsDuration) {
  // After 6 of 24 frames the progress is 0.1 / 0.4 = 0.25, where InOutQuart gives 8 * 0.25^4 =
  // 0.03125. The end is compared exactly, so the last step has to write the target itself and not
  // a rounded value near it.
  ValueTween<Vec3> tween =
      Tweens::Scale(object->transform(), Vec3::One(), 0.4f).From(Vec3::Zero()).SetEase(Ease::InOutQuart);

  app.RunFrames(6);  // 0.1 s: a quarter of the way
  EXPECT_NEAR(object->transform().localScale.x, 0.03125f, 1e-4f);
  EXPECT_TRUE(tween.IsActive());

  app.RunFrames(18);  // 0.4 s
  EXPECT_EQ(object->transform().localScale, Vec3::One());
  EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, FromIsAppliedAtOnceAndAgainWhenTheDelayedTweenStarts) {
  // From writes the start value at once, before any frame has run, so the object does not show its
  // old scale while the delay passes.
  Tweens::Scale(object->transform(), Vec3::One(), 0.4f).From(Vec3::Zero()).SetDelay(0.1f).SetEase(Ease::Linear);
  EXPECT_EQ(object->transform().localScale, Vec3::Zero());

  object->transform().localScale = Vec3{7, 7, 7};  // someone writes during the delay
  // 5 frames are about 0.083 s, still inside the 0.1 s delay, so the tween must leave the foreign
  // value 7 alone.
  app.RunFrames(5);
  EXPECT_EQ(object->transform().localScale.x, 7.0f);

  // 7 frames are about 0.117 s, so the tween is some 0.017 s into its 0.4 s and the scale is near
  // 0.04. Had it started from 7, the scale would still be above 6.
  app.RunFrames(2);  // started: from 0, not from 7
  EXPECT_LT(object->transform().localScale.x, 0.1f);
}

TEST_F(TweenTest, TimeScaleZeroFreezesTweensUnlessTheyIgnoreIt) {
  GameObject* other = MakeObject("Cover");
  ValueTween<Vec3> scaled = Tweens::Scale(object->transform(), Vec3{2, 2, 2}, 0.5f).SetEase(Ease::Linear);
  Tweens::Scale(other->transform(), Vec3{2, 2, 2}, 0.5f).SetEase(Ease::Linear).SetIgnoreTimeScale();
  // 0.1 s of 0.5 s has passed, so both scales are near 1.2 when time stops.
  app.RunFrames(6);
  float before = object->transform().localScale.x;

  Time::SetTimeScale(0);
  // A full second at time scale 0: the scaled tween must stay active without moving, while the one
  // that ignores the scale has time to finish.
  app.RunFrames(60);
  EXPECT_EQ(object->transform().localScale.x, before);
  EXPECT_TRUE(scaled.IsActive());
  EXPECT_EQ(other->transform().localScale.x, 2.0f);

  Time::SetTimeScale(1);
  // The 0.4 s here and the 0.1 s before the freeze add up to the 0.5 s duration; the frozen second
  // must not count.
  app.RunSeconds(0.4);
  EXPECT_EQ(object->transform().localScale.x, 2.0f);
}

TEST_F(TweenTest, OnCompleteFiresOnceAtTheEndAndOnKillOnlyWhenCompleting) {
  int completed = 0;
  // The callbacks capture local counters by reference, so the counters have to outlive the frames
  // that are run.
  Tweens::Scale(object->transform(), Vec3{3, 3, 3}, 0.2f).OnComplete([&] { ++completed; });
  app.RunSeconds(1);
  EXPECT_EQ(completed, 1);

  GameObject* other = MakeObject("Other");
  int killedPlain = 0;
  ValueTween<Vec3> plain = Tweens::Scale(other->transform(), Vec3{3, 3, 3}, 1).OnComplete([&] { ++killedPlain; });
  app.RunFrames(3);
  // A plain Kill leaves the value where it was and skips OnComplete; the second that follows shows
  // that nothing goes on writing.
  plain.Kill();
  float stoppedAt = other->transform().localScale.x;
  app.RunSeconds(1);
  EXPECT_EQ(killedPlain, 0);
  EXPECT_EQ(other->transform().localScale.x, stoppedAt);

  int killedComplete = 0;
  ValueTween<Vec3> jump = Tweens::Scale(other->transform(), Vec3{5, 5, 5}, 1).OnComplete([&] { ++killedComplete; });
  app.RunFrames(3);
  // Kill(true) jumps to the target and fires OnComplete. The second call meets a tween that has
  // already ended and must not raise the count to 2.
  jump.Kill(true);
  jump.Kill(true);
  EXPECT_EQ(killedComplete, 1);
  EXPECT_EQ(other->transform().localScale.x, 5.0f);
}

TEST_F(TweenTest, SequenceRunsJoinedTweensTogetherThenAppendedOnesAndCompletesOnce) {
  GameObject* adButton = MakeObject("AdBtn");
  RectTransform& ad = adButton->UseTransform<RectTransform>();
  RectTransform& option = object->UseTransform<RectTransform>();
  ad.SetSizeDelta({0, 150});
  option.SetSizeDelta({0, 150});
  GameObject* third = MakeObject("Third");

  int completed = 0;
  Sequence sequence = Tweens::NewSequence();
  // Join starts its tween together with the one appended before it, so the pair takes 0.5 s and
  // not 1 s. With the 0.1 s interval and the 0.2 s scale tween the total is 0.5 + 0.1 + 0.2 = 0.8
  // s.
  sequence.Append(Tweens::Size(ad, {150, 150}, 0.5f).SetEase(Ease::InOutQuart))
      .Join(Tweens::Size(option, {150, 150}, 0.5f).SetEase(Ease::InOutQuart))
      .AppendInterval(0.1f)
      .Append(Tweens::Scale(third->transform(), Vec3{2, 2, 2}, 0.2f).SetEase(Ease::Linear))
      .OnComplete([&] { ++completed; });
  EXPECT_NEAR(sequence.duration(), 0.8f, 1e-6f);

  app.RunFrames(15);  // 0.25 s: both joined tweens half way
  EXPECT_NEAR(ad.sizeDelta().x, 75.0f, 1e-3f);
  EXPECT_EQ(ad.sizeDelta(), option.sizeDelta());
  EXPECT_EQ(third->transform().localScale.x, 1.0f);

  app.RunFrames(15);  // 0.5 s: both at the target, the appended one still waiting
  EXPECT_EQ(ad.sizeDelta(), (Vec2{150, 150}));
  EXPECT_EQ(option.sizeDelta(), (Vec2{150, 150}));
  EXPECT_EQ(third->transform().localScale.x, 1.0f);
  EXPECT_EQ(completed, 0);

  // 42 frames in all: the last tween began at 0.6 s, so at 0.7 s it has done half of its 0.2 s and
  // the scale is 1 + 0.5 = 1.5.
  app.RunFrames(12);  // 0.7 s: the appended tween half way
  EXPECT_NEAR(third->transform().localScale.x, 1.5f, 1e-3f);

  app.RunSeconds(1);
  EXPECT_EQ(third->transform().localScale.x, 2.0f);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(sequence.IsActive());
}

TEST_F(TweenTest, DestroyingTheOwnerStopsItsTweenSilently) {
  int completed = 0;
  ValueTween<Vec3> tween = Tweens::Scale(object->transform(), Vec3{2, 2, 2}, 0.5f).OnComplete([&] { ++completed; });
  app.RunFrames(5);
  // Destroyed well before the 0.5 s are up. The tween has to leave the engine without calling
  // OnComplete, as the active count of 0 confirms.
  GameObject::Destroy(object);
  app.RunSeconds(1);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(app.Get<TweenEngine>().activeCount(), 0);
}

TEST_F(TweenTest, SequenceOutlivesTheOwnerOfOneOfItsTweens) {
  GameObject* survivor = MakeObject("Survivor");
  int completed = 0;
  Tweens::NewSequence()
      .Append(Tweens::Scale(object->transform(), Vec3{2, 2, 2}, 0.5f))
      .Join(Tweens::Scale(survivor->transform(), Vec3{2, 2, 2}, 0.5f))
      .OnComplete([&] { ++completed; });
  app.RunFrames(5);
  // Losing one target must neither stop the joined tween nor hold back the completion of the
  // sequence.
  GameObject::Destroy(object);
  app.RunSeconds(1);
  EXPECT_EQ(survivor->transform().localScale.x, 2.0f);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, TweensOfAnOwnerCanBeKilledTogether) {
  GameObject* other = MakeObject("Other");
  ValueTween<Vec3> a = Tweens::Scale(object->transform(), Vec3{2, 2, 2}, 1);
  ValueTween<Vec3> b = Tweens::LocalPosition(object->transform(), Vec3{5, 0, 0}, 1);
  ValueTween<Vec3> c = Tweens::Scale(other->transform(), Vec3{2, 2, 2}, 1);
  // Kill by owner returns how many tweens it ended: the scale and the position tween of object,
  // but not the scale tween of other.
  EXPECT_EQ(Tweens::Kill(*object), 2);
  EXPECT_FALSE(a.IsActive());
  EXPECT_FALSE(b.IsActive());
  EXPECT_TRUE(c.IsActive());
}

TEST_F(TweenTest, HandlesOfEndedTweensDoNothing) {
  float value = 0;
  ValueTween<float> tween = Tweens::Float([&] { return value; }, [&](float v) { value = v; }, 1, 0.1f);
  app.RunSeconds(0.5);
  EXPECT_EQ(value, 1.0f);
  // The tween ended at 0.1 s, so these setters must have no effect: From(5) may not write 5, and
  // the new callback, which fails the test, may not run even on Kill(true).
  tween.SetEase(Ease::OutBack).SetDelay(1).From(5).OnComplete([] { FAIL(); });
  tween.Kill(true);
  app.RunFrames(3);
  EXPECT_EQ(value, 1.0f);
  // A default-made handle refers to no tween and counts as inactive.
  EXPECT_FALSE(Tween().IsActive());
}

TEST_F(TweenTest, ATweenThatHasRunCannotJoinASequence) {
  // Clears earlier entries, so that the warning found below can only come from the Append in this
  // test.
  Log::Clear();
  ValueTween<Vec3> running = Tweens::Scale(object->transform(), Vec3{2, 2, 2}, 1);
  app.RunFrames(2);
  // The sequence refuses the tween and stays empty, hence the duration of 0; the tween itself is
  // neither killed nor taken over.
  Sequence sequence = Tweens::NewSequence().Append(running);
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "already run"));
  EXPECT_NEAR(sequence.duration(), 0.0f, 1e-9f);
  app.RunFrames(2);
  EXPECT_TRUE(running.IsActive());  // it keeps running on its own
}

TEST(TweenAcrossApplications, AHandleFromAnEarlierApplicationFindsNothing) {
  Tween old;
  {
    Application first;
    float v = 0;
    // The handle is kept outside the scope, while its 10 s tween is still running when the first
    // Application is destroyed.
    old = Tweens::Float([&] { return v; }, [&](float x) { v = x; }, 1, 10);
    EXPECT_TRUE(old.IsActive());
  }
  Application second;
  float w = 0;
  Tween fresh = Tweens::Float([&] { return w; }, [&](float x) { w = x; }, 1, 10);
  EXPECT_TRUE(fresh.IsActive());
  EXPECT_FALSE(old.IsActive());
  // The old handle must not match a tween of the second Application; if it did, this Kill would
  // end fresh.
  old.Kill();
  EXPECT_TRUE(fresh.IsActive());
}

}  // namespace
}  // namespace mt
