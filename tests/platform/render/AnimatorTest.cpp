/*
 * Checks how an Animator picks a state from its parameters, when it enters that state, and what it
 * writes to the object's scale. The fixture builds a piece with four states keyed on the integer
 * "Level"; their enter callbacks log into `entered`, so a test can count entries as well as read
 * the scale. Outside an enter callback, setting a parameter switches state during the call itself,
 * while the scale keys advance only as frames run, at 60 frames per second of game time.
 */
#include "render/Animator.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Application.h"
#include "core/Log.h"
#include "core/Time.h"

namespace mt {
namespace {

// Levels 0 to 3 give 0.5, 0.75, 1 and 1.25, all different, so the scale alone tells which state
// was applied.
float SizeOfLevel(int level) { return 0.5f + 0.25f * static_cast<float>(level); }

// A piece whose look follows "Level" 0..3, each look popping in over 0.2 s.
class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest() {
    // The log is static and the warning checks search whatever it holds, so each test starts with
    // an empty one.
    Log::Clear();
    MakePiece();
  }
  // The time scale is static too, so it is put back for whichever test runs next in the process.
  ~AnimatorTest() override { Time::SetTimeScale(1); }

  // A new piece (the one the test looks at from now on) with the four looks.
  void MakePiece() {
    // A piece made earlier is not destroyed: it stays in the persistent scene under the same name,
    // and its callbacks share the same `entered`.
    piece = app.scenes().persistentScene().CreateObject("piece");
    animator = piece->AddComponent<Animator>();
    for (int level = 0; level <= 3; ++level) {
      AnimatorState state;
      state.name = "level" + std::to_string(level);
      state.conditions = {AnimatorCondition::IntEquals("Level", level)};
      state.scale = Vec3(SizeOfLevel(level), SizeOfLevel(level), 1);
      // Key values are factors on the state's scale: at 0.1 s level 3 shows 1.25 * 1.1 = 1.375.
      state.scaleKeys = {{0, 0.8f}, {0.1f, 1.1f}, {0.2f, 1}};
      // `state` is a loop local, gone by the time the callback runs, so its name is copied into
      // the lambda.
      state.onEnter = [this, name = state.name](GameObject& object) {
        entered.push_back(name + "@" + object.name);
      };
      animator->AddState(state);
    }
  }

  float ScaleX() const { return piece->transform().localScale.x; }

  Application app;
  GameObject* piece = nullptr;
  Animator* animator = nullptr;
  std::vector<std::string> entered;
};

TEST_F(AnimatorTest, SettingLevelEntersItsStateAndAppliesTheSizeAtOnce) {
  for (int level : {2, 0, 3, 1}) {
    animator->SetInteger("Level", level);
    EXPECT_EQ(animator->GetInteger("Level"), level);
    EXPECT_TRUE(animator->IsInState("level" + std::to_string(level)));
    // No frame has run yet, so this is the plain state size, without the first key's 0.8.
    EXPECT_FLOAT_EQ(ScaleX(), SizeOfLevel(level));
  }
  EXPECT_EQ(entered, (std::vector<std::string>{"level2@piece", "level0@piece", "level3@piece", "level1@piece"}));
}

TEST_F(AnimatorTest, SettingTheSameValueAgainDoesNotReEnter) {
  animator->SetInteger("Level", 2);
  app.RunFrames(30);
  // The 30 frames took 0.5 s, past the last key at 0.2 s, so only a re-entry could overwrite this
  // 9.
  piece->transform().localScale = {9, 9, 9};
  animator->SetInteger("Level", 2);
  app.RunFrames(1);
  EXPECT_EQ(entered.size(), 1u);
  EXPECT_FLOAT_EQ(ScaleX(), 9);
}

TEST_F(AnimatorTest, ScaleKeysPopTheSizeOnGameTimeAndSettleOnTheStateSize) {
  animator->SetInteger("Level", 3);
  const float size = SizeOfLevel(3);
  app.RunFrames(3);  // 0.05 s: between the 0.8 and 1.1 keys
  // Halfway from 0.8 to 1.1 is 0.95, so the size 1.25 shows as 1.1875.
  EXPECT_NEAR(ScaleX(), size * 0.95f, 1e-4f);
  Time::SetTimeScale(0);
  app.RunFrames(30);
  EXPECT_NEAR(ScaleX(), size * 0.95f, 1e-4f);
  Time::SetTimeScale(1);
  app.RunFrames(3);  // 0.1 s
  EXPECT_NEAR(ScaleX(), size * 1.1f, 1e-4f);
  app.RunFrames(20);
  EXPECT_FLOAT_EQ(ScaleX(), size);
  // After the last key the animator leaves the scale to the game.
  piece->transform().localScale = {0.1f, 0.1f, 1};
  app.RunFrames(5);
  EXPECT_FLOAT_EQ(ScaleX(), 0.1f);
}

TEST_F(AnimatorTest, DeactivationRewindsSoTheNextActivationEntersAgain) {
  animator->SetInteger("Level", 1);
  piece->SetActive(false);
  piece->transform().localScale = Vec3::Zero();  // back in the pool
  piece->SetActive(true);
  // Activation by itself enters nothing; the next parameter set or update does.
  EXPECT_EQ(animator->currentState(), nullptr);
  // The value is the same as before, but with no current state it leads to a second entry.
  animator->SetInteger("Level", 1);
  EXPECT_FLOAT_EQ(ScaleX(), SizeOfLevel(1));
  EXPECT_EQ(entered.size(), 2u);
}

TEST_F(AnimatorTest, ValueWithoutAStateKeepsTheCurrentOne) {
  animator->SetInteger("Level", 2);
  animator->SetInteger("Level", 999);
  EXPECT_TRUE(animator->IsInState("level2"));
  EXPECT_EQ(animator->GetInteger("Level"), 999);
}

TEST_F(AnimatorTest, UnknownOrMistypedParametersWarnAndChangeNothing) {
  // Only the states' conditions name "Level", so it is from them that the animator knows the
  // parameter and its type.
  animator->SetInteger("Levl", 2);
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "unknown parameter 'Levl'"));
  EXPECT_EQ(animator->GetInteger("Levl"), 0);
  animator->SetFloat("Level", 2);
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "'Level' is integer, not float"));
  EXPECT_EQ(animator->currentState(), nullptr);
}

TEST_F(AnimatorTest, TriggerIsUsedUpByTheStateItEnters) {
  AnimatorState shine;
  shine.name = "shine";
  shine.conditions = {AnimatorCondition::Triggered("Shine"), AnimatorCondition::BoolIs("Lit", true)};
  Animator* glow = piece->AddComponent<Animator>();
  glow->AddState(shine);
  // A trigger whose state cannot be entered yet stays set; `SetBool` then completes the
  // conditions, and the entry uses it up.
  glow->SetTrigger("Shine");
  EXPECT_EQ(glow->currentState(), nullptr);  // "Lit" is still false
  glow->SetBool("Lit", true);
  EXPECT_TRUE(glow->IsInState("shine"));
  piece->SetActive(false);
  piece->SetActive(true);
  app.RunFrames(1);
  EXPECT_EQ(glow->currentState(), nullptr);  // the trigger was spent
}

TEST_F(AnimatorTest, SetFromAnEnterCallbackWaitsForTheNextUpdate) {
  AnimatorState bounce;
  bounce.name = "bounce";
  bounce.conditions = {AnimatorCondition::IntGreater("Level", 3)};
  // Level 7 meets only this state's condition. The set made here, during the entry, stores 0 but
  // puts off the switch; the next frame then finds level0.
  bounce.onEnter = [this](GameObject&) { animator->SetInteger("Level", 0); };
  animator->AddState(bounce);
  animator->SetInteger("Level", 7);
  EXPECT_TRUE(animator->IsInState("bounce"));
  app.RunFrames(1);
  EXPECT_TRUE(animator->IsInState("level0"));
}

// Once its keys are done and nothing changes, the animator is passed by in Update; every kind
// of change must still bring it back, and its state time runs on meanwhile.
TEST_F(AnimatorTest, AnAnimatorHoldingStillWakesForEveryChange) {
  struct Case {
    const char* change;
    std::function<void()> make;
    int level;     // the state it is in afterwards
    float factor;  // of that state's size, three frames later
  };
  // The lambdas read `animator` when called, so each acts on the piece that `MakePiece` built for
  // its own pass of the loop.
  const Case cases[] = {
      {"a new level", [this] { animator->SetInteger("Level", 2); }, 2, 0.95f},
      {"the same level again", [this] { animator->SetInteger("Level", 1); }, 1, 1},
      {"the animator switched off and on",
       [this] {
         // Switching off drops the state, and the first of the three frames only enters it again
         // at time 0. The other two add 2/60 s, a third of the way from 0.8 to 1.1, which gives
         // 0.9. `SetInteger` enters at once, so there all three frames count and give 0.95.
         animator->SetEnabled(false);
         animator->SetEnabled(true);
       },
       1, 0.9f},
      {"the object switched off and on",
       [this] {
         piece->SetActive(false);
         piece->SetActive(true);
       },
       1, 0.9f},
      {"a state added behind the others", [this] {
         // Were this state chosen, the scale would be 3 * 0.5 = 1.5 instead of level 1's 0.75.
         AnimatorState last;
         last.name = "last";
         last.scale = Vec3(3, 3, 1);
         last.scaleKeys = {{0, 0.5f}, {1, 0.5f}};
         animator->AddState(last);  // checked after the levels, so level 1 still holds
       },
       1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    MakePiece();
    animator->SetInteger("Level", 1);
    app.RunFrames(30);
    EXPECT_FLOAT_EQ(ScaleX(), SizeOfLevel(1));
    EXPECT_NEAR(animator->stateTime(), 0.5f, 1e-3f);
    app.RunFrames(30);
    EXPECT_NEAR(animator->stateTime(), 1.0f, 1e-3f) << "time runs on while it holds still";
    c.make();
    app.RunFrames(3);
    EXPECT_TRUE(animator->IsInState("level" + std::to_string(c.level)));
    EXPECT_NEAR(ScaleX(), SizeOfLevel(c.level) * c.factor, 1e-4f);
  }
}

}  // namespace
}  // namespace mt
