/*
 * Checks how scenes are loaded, activated and replaced, and how a single instance outlives the
 * change. The fixture registers two scenes, each with a Keeper and a Probe, and brings up Title
 * before each test. Probes and the sceneLoaded listener write into one journal, so callbacks and
 * the notification can be compared in one order. A load takes loadFrames frames and one more to
 * activate, which is why tests run loadFrames + 1 before looking at the new scene.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "core/Application.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "core/SingleInstance.h"

namespace mt {
namespace {

/// A single instance like the game's managers: the first survives scene changes.
class Keeper : public Component, public SingleInstance<Keeper> {
 public:
  void Awake() override { Claim(this); }
  // A rejected copy passes through here too, so Release must leave the slot alone unless the
  // caller holds it.
  void OnDestroy() override { Release(this); }
};

class SceneManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.scenes().Register("Title", [this](Scene& s) {
      s.CreateObject("keeper")->AddComponent<Keeper>();
      s.CreateObject("titleThing")->AddComponent<testing::Probe>(journal, "title");
    });
    app.scenes().Register("Main", [this](Scene& s) {
      s.CreateObject("keeper")->AddComponent<Keeper>();
      s.CreateObject("mainThing")->AddComponent<testing::Probe>(journal, "main");
    });
    app.scenes().sceneLoaded.AddListener([this](Scene& s) {
      loaded.push_back(s.name());
      journal.push_back("loaded " + s.name());
    });
    app.scenes().LoadScene("Title");
    app.RunFrames(app.scenes().loadFrames + 1);
  }

  std::vector<std::string> journal;  // outlive the application, whose teardown still records
  std::vector<std::string> loaded;
  Application app;
};

TEST_F(SceneManagerTest, ProgressHoldsAtNineTenthsUntilActivationIsAllowed) {
  auto operation = app.scenes().LoadSceneAsync("Main");
  operation->allowSceneActivation = false;
  // The load has long finished its own work by now; only the permission is lacking, so Title stays
  // active.
  app.RunFrames(30);
  EXPECT_FLOAT_EQ(operation->progress(), 0.9f);
  EXPECT_FALSE(operation->isDone());
  EXPECT_EQ(app.scenes().activeScene()->name(), "Title");

  operation->allowSceneActivation = true;
  app.RunFrame();
  EXPECT_TRUE(operation->isDone());
  EXPECT_FLOAT_EQ(operation->progress(), 1.0f);
  EXPECT_EQ(app.scenes().activeScene()->name(), "Main");
}

TEST_F(SceneManagerTest, ActivationReplacesTheSceneThenNotifies) {
  journal.clear();
  app.scenes().LoadScene("Main");
  app.RunFrames(app.scenes().loadFrames + 1);
  // The old scene is torn down before the new one wakes, and listeners hear of the load after
  // OnEnable but before the first Start.
  std::vector<std::string> expected = {"title.OnDisable", "title.OnDestroy", "main.Awake", "main.OnEnable",
                                       "loaded Main", "main.Start"};
  // Later callbacks such as Update are cut off. Taking the smaller size keeps a short journal from
  // being padded with empty entries.
  journal.resize(std::min(journal.size(), expected.size()));
  EXPECT_EQ(journal, expected);
  EXPECT_EQ(loaded, (std::vector<std::string>{"Title", "Main"}));
}

TEST_F(SceneManagerTest, KeptAliveSingleInstanceSurvivesAndTheSecondDestroysItself) {
  Keeper* first = Keeper::instance;
  ASSERT_NE(first, nullptr);
  app.scenes().LoadScene("Main");
  // One frame more than activation needs, by the end of which the second keeper must be gone.
  app.RunFrames(app.scenes().loadFrames + 2);
  EXPECT_EQ(Keeper::instance, first);
  EXPECT_EQ(GameObject::FindObjectsOfType<Keeper>().size(), 1u);
  // The survivor no longer belongs to Title, whose objects were destroyed with it.
  EXPECT_EQ(&first->gameObject().scene(), &app.scenes().persistentScene());
}

TEST_F(SceneManagerTest, ASecondInstanceNeverStarts) {
  /// Counts Start calls of every instance.
  static int starts = 0;
  // Derives from Keeper and so competes for the same slot, Keeper::instance. A local class cannot
  // use the function's automatic variables, hence the static counter.
  class CountingKeeper : public Keeper {
   public:
    void Start() override { ++starts; }
  };
  // A static keeps its value when the test is repeated in one process.
  starts = 0;
  app.scenes().Register("Twice", [](Scene& s) {
    s.CreateObject("a")->AddComponent<CountingKeeper>();
  });
  app.scenes().LoadScene("Twice");
  app.RunFrames(3);
  EXPECT_EQ(starts, 0) << "the Title keeper holds the slot, so this copy is destroyed before its first frame";
}

TEST_F(SceneManagerTest, UnknownSceneIsLoggedAndNeverCompletes) {
  Log::SetEcho(false);
  Log::Clear();
  auto operation = app.scenes().LoadSceneAsync("Nowhere");
  app.RunFrames(10);
  Log::SetEcho(true);
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "Nowhere"));
  // The caller still gets an operation to hold, but one that stays unfinished.
  EXPECT_FALSE(operation->isDone());
  EXPECT_EQ(app.scenes().activeScene()->name(), "Title");

  // Later loads still work.
  app.scenes().LoadScene("Main");
  app.RunFrames(app.scenes().loadFrames + 1);
  EXPECT_EQ(app.scenes().activeScene()->name(), "Main");
}

TEST(SingleInstanceTest, SlotIsFreedWhenTheApplicationEnds) {
  {
    Application app;
    app.scenes().Register("Only", [](Scene& s) { s.CreateObject("keeper")->AddComponent<Keeper>(); });
    app.scenes().LoadScene("Only");
    app.RunFrames(5);
    // Without this check the last one would also pass if the slot had never been taken.
    ASSERT_NE(Keeper::instance, nullptr);
  }
  // Leaving the block destroys the application, whose teardown reaches Keeper::OnDestroy and with
  // it Release.
  EXPECT_EQ(Keeper::instance, nullptr);
}

}  // namespace
}  // namespace mt
