/*
 * Checks the order in which components are woken, enabled, started, updated, disabled and
 * destroyed, using Probe components that write their callbacks into a shared journal. A typical
 * test builds a scene, runs its first frame, clears the journal, changes something from outside or
 * from a probe's onUpdate hook, then runs another frame and compares the journal. Only narrows the
 * journal to the entries a test is about. The journal must outlive the application it is recorded
 * from, and it must be cleared before the frame under test, or entries from setup would be
 * compared too.
 */
#include <gtest/gtest.h>

#include <map>

#include "Probe.h"
#include "core/Application.h"
#include "core/Prefab.h"
#include "core/Scene.h"

namespace mt {
namespace {

using testing::Only;
using testing::Probe;
using Journal = std::vector<std::string>;

class LifecycleTest : public ::testing::Test {
 protected:
  Journal journal;  // outlives the application, whose teardown still records
  Application app;

  // Loads a scene made by `build` and runs its first frame.
  void LoadScene(std::function<void(Scene&)> build) {
    app.scenes().Register("Test", std::move(build));
    app.scenes().LoadScene("Test");
    app.RunFrame();
  }
  // Dereferences the active scene directly, so a test calls LoadScene before using it.
  Scene& scene() { return *app.scenes().activeScene(); }
};

TEST_F(LifecycleTest, SceneWakesParentsBeforeChildrenAndStartsBeforeFirstUpdate) {
  LoadScene([&](Scene& s) {
    GameObject* parent = s.CreateObject("parent");
    parent->AddComponent<Probe>(journal, "parent");
    parent->CreateChild("child")->AddComponent<Probe>(journal, "child");
  });
  // The two objects are woken and enabled one after the other, parent first. After that each phase
  // finishes for both before the next begins: Start, then Update, then LateUpdate.
  Journal expected = {"parent.Awake", "parent.OnEnable", "child.Awake",  "child.OnEnable",
                      "parent.Start", "child.Start",     "parent.Update", "child.Update",
                      "parent.LateUpdate", "child.LateUpdate"};
  EXPECT_EQ(journal, expected);

  app.RunFrame();
  EXPECT_EQ(Only(journal, ".Start").size(), 2u) << "Start runs once";
  EXPECT_EQ(Only(journal, ".Awake").size(), 2u) << "Awake runs once";
}

TEST_F(LifecycleTest, BuilderFieldsAreSetBeforeAwake) {
  Probe* probe = nullptr;
  int seenInAwake = -1;
  LoadScene([&](Scene& s) {
    probe = s.CreateObject("thing")->AddComponent<Probe>(journal, "thing");
    // The hook and the value are both set after AddComponent has returned. Had Awake run inside
    // AddComponent, the hook would have been missed and seenInAwake would still be -1; a 7 shows
    // that Awake waited for the builder.
    probe->onAwake = [&] { seenInAwake = probe->configured; };
    probe->configured = 7;
  });
  EXPECT_EQ(seenInAwake, 7);
}

TEST_F(LifecycleTest, DeactivationDisablesChildrenFirstAndReactivationDoesNotWakeAgain) {
  GameObject* parent = nullptr;
  LoadScene([&](Scene& s) {
    parent = s.CreateObject("parent");
    parent->AddComponent<Probe>(journal, "parent");
    parent->CreateChild("child")->AddComponent<Probe>(journal, "child");
  });
  journal.clear();

  parent->SetActive(false);
  EXPECT_EQ(journal, (Journal{"child.OnDisable", "parent.OnDisable"}));
  // The child goes inactive only through its parent. Its own flag stays true, which is why it
  // comes back when the parent does, without a call of its own.
  EXPECT_FALSE(parent->children()[0]->activeInHierarchy());
  EXPECT_TRUE(parent->children()[0]->activeSelf());

  journal.clear();
  parent->SetActive(true);
  EXPECT_EQ(journal, (Journal{"parent.OnEnable", "child.OnEnable"}));
  app.RunFrame();
  EXPECT_TRUE(Only(journal, ".Start").empty()) << "Start is not repeated after reactivation";
}

TEST_F(LifecycleTest, ObjectActivatedDuringUpdateStartsNextFrameBeforeItsFirstUpdate) {
  GameObject* late = nullptr;
  Probe* trigger = nullptr;
  LoadScene([&](Scene& s) {
    trigger = s.CreateObject("trigger")->AddComponent<Probe>(journal, "trigger");
    // Created inactive, so the first frame leaves its probe unwoken and Awake can be seen
    // happening inside the trigger's Update.
    late = s.CreateObject("late", false);
    late->AddComponent<Probe>(journal, "late");
  });
  trigger->onUpdate = [&] { late->SetActive(true); };
  journal.clear();

  app.RunFrame();
  EXPECT_EQ(journal, (Journal{"trigger.Update", "late.Awake", "late.OnEnable", "trigger.LateUpdate"}))
      << "activated mid-frame: woken at once, but neither started nor updated this frame";

  // The hook has done its work; without it the second frame shows just the start and updates that
  // follow the activation.
  trigger->onUpdate = nullptr;
  journal.clear();
  app.RunFrame();
  EXPECT_EQ(journal, (Journal{"late.Start", "trigger.Update", "late.Update", "trigger.LateUpdate", "late.LateUpdate"}));
}

// Update walks an object's components in order and asks each at its turn: one switched off
// or deactivated by an earlier component that frame is skipped, whichever comes first.
TEST_F(LifecycleTest, AComponentSwitchedOffByAnEarlierOneIsSkippedInTheSameUpdate) {
  for (bool objectWide : {false, true}) {
    SCOPED_TRACE(objectWide ? "the object deactivated" : "the component switched off");
    // Also drops what the previous pass's application recorded at its teardown.
    journal.clear();
    Application fresh;
    GameObject* object = fresh.scenes().persistentScene().CreateObject("Pair");
    auto* first = object->AddComponent<Probe>(journal, "first");
    auto* second = object->AddComponent<Probe>(journal, "second");
    fresh.RunFrame();
    first->onUpdate = [&] {
      if (objectWide) {
        object->SetActive(false);
      } else {
        second->SetEnabled(false);
      }
    };
    journal.clear();
    fresh.RunFrame();
    // The second probe was active when the frame began, so its missing Update shows that the state
    // is asked at its turn and not once for the whole frame.
    EXPECT_EQ(Only(journal, ".Update"), Journal{"first.Update"});
    // The other way round: the earlier one has had its Update when the later one switches it off.
    journal.clear();
    first->onUpdate = nullptr;
    // Undoes both variants at once; in either pass one of the two calls finds its switch already
    // on. Both probes are running again, first before second.
    object->SetActive(true);
    second->SetEnabled(true);
    second->onUpdate = [&] {
      if (objectWide) {
        object->SetActive(false);
      } else {
        first->SetEnabled(false);
      }
    };
    fresh.RunFrame();
    EXPECT_EQ(Only(journal, ".Update"), (Journal{"first.Update", "second.Update"}));
    first->onUpdate = second->onUpdate = nullptr;
  }
}

TEST_F(LifecycleTest, ARestingComponentIsPassedByInThatStepOnlyAndWakesInItsOwnPlace) {
  GameObject* object = app.scenes().persistentScene().CreateObject("Three");
  auto* first = object->AddComponent<Probe>(journal, "first");
  auto* second = object->AddComponent<Probe>(journal, "second");
  object->AddComponent<Probe>(journal, "third");
  app.RunFrame();
  const Journal all = {"first.Update", "second.Update", "third.Update"};
  const Journal lates = {"first.LateUpdate", "second.LateUpdate", "third.LateUpdate"};
  second->RestInUpdate(true);
  // Two frames show that the rest lasts until it is ended, not just for one frame.
  for (int frame = 0; frame < 2; ++frame) {
    journal.clear();
    app.RunFrame();
    EXPECT_EQ(Only(journal, ".Update"), (Journal{"first.Update", "third.Update"}));
    EXPECT_EQ(Only(journal, ".LateUpdate"), lates);  // only the step it rests in is left out
  }
  // Woken by an earlier component's Update, it runs in the same pass, in its own place.
  first->onUpdate = [&] { second->RestInUpdate(false); };
  journal.clear();
  app.RunFrame();
  EXPECT_EQ(Only(journal, ".Update"), all);
  first->onUpdate = nullptr;
  journal.clear();
  // Nobody wakes the second probe in this frame, so its Update shows that one wake is enough.
  app.RunFrame();
  EXPECT_EQ(Only(journal, ".Update"), all);
}

// A resting component leaves the step's walk and goes back into it in its own place: the
// order of Updates is the order the components started, however they rested and woke, and
// one woken during a walk is reached in that walk exactly when its place is still ahead.
TEST_F(LifecycleTest, RestingComponentsWakeInTheirPlaceWhoeverWakesThem) {
  // One row of the table: who rests, who wakes them, and what two successive frames must then
  // show. For b woken by c, the walk has already passed b's place, so the first frame gives a, c,
  // d and the second a, b, c, d.
  struct Case {
    const char* what;
    std::vector<std::string> resting;          // put to rest before the frame
    std::string waker;                         // whose Update wakes them ("" none)
    std::vector<std::string> thisFrame, next;  // the Updates of the frame and of the one after
  };
  const std::vector<std::string> all = {"a.Update", "b.Update", "c.Update", "d.Update"};
  const Case cases[] = {
      {"nothing rests", {}, "", all, all},
      {"two rest", {"b", "d"}, "", {"a.Update", "c.Update"}, {"a.Update", "c.Update"}},
      {"woken by an earlier one: this walk", {"c"}, "a", all, all},
      {"woken by a later one: the next walk", {"b"}, "c", {"a.Update", "c.Update", "d.Update"}, all},
      {"woken by itself resting: never", {"b"}, "b", {"a.Update", "c.Update", "d.Update"},
       {"a.Update", "c.Update", "d.Update"}},
      {"all but the waker, woken by the last", {"a", "b", "c"}, "d", {"d.Update"}, all},
      {"all but the waker, woken by the first", {"b", "c", "d"}, "a", all, all},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Declared before the application so that it is still there when the teardown records into it.
    Journal log;
    Application fresh;
    GameObject* object = fresh.scenes().persistentScene().CreateObject("Four");
    std::map<std::string, Probe*> probes;
    for (const char* name : {"a", "b", "c", "d"}) probes[name] = object->AddComponent<Probe>(log, name);
    fresh.RunFrame();
    // Rest and wake once first, so their places in the walk have been given up and taken again.
    for (auto& [name, probe] : probes) probe->RestInUpdate(true);
    // A whole frame with all four at rest, so they really drop out of the walk before they are
    // woken.
    fresh.RunFrame();
    for (auto& [name, probe] : probes) probe->RestInUpdate(false);
    // Applied after all four have been woken, so exactly the listed ones rest in the frame under
    // test.
    for (const std::string& name : c.resting) probes[name]->RestInUpdate(true);
    if (!c.waker.empty()) {
      probes[c.waker]->onUpdate = [&] {
        for (const std::string& name : c.resting) {
          // The waker never wakes itself. In the row where b is both waker and resting, b's Update
          // is not called, so this hook does not run and b is missing from both frames.
          if (name != c.waker) probes[name]->RestInUpdate(false);
        }
      };
    }
    log.clear();
    fresh.RunFrame();
    EXPECT_EQ(Only(log, ".Update"), c.thisFrame);
    for (auto& [name, probe] : probes) probe->onUpdate = nullptr;
    log.clear();
    // With the hooks gone, this frame shows the lasting order. A component woken too late for the
    // previous walk appears here in its old place.
    fresh.RunFrame();
    EXPECT_EQ(Only(log, ".Update"), c.next);
  }
}

// A component that rests from before its first frame, or while switched off, takes its place
// among the others when it wakes, and one switched off and on again goes to the end.
TEST_F(LifecycleTest, AComponentRestingBeforeItStartsOrWhileOffWakesInItsPlace) {
  GameObject* object = app.scenes().persistentScene().CreateObject("Three");
  auto* first = object->AddComponent<Probe>(journal, "first");
  auto* second = object->AddComponent<Probe>(journal, "second");
  auto* third = object->AddComponent<Probe>(journal, "third");
  // Put to rest before its first frame, yet once woken it runs between first and third, as if it
  // had never rested.
  second->RestInUpdate(true);
  journal.clear();
  app.RunFrame();
  EXPECT_EQ(Only(journal, ".Update"), (Journal{"first.Update", "third.Update"}));
  second->RestInUpdate(false);
  journal.clear();
  app.RunFrame();
  EXPECT_EQ(Only(journal, ".Update"), (Journal{"first.Update", "second.Update", "third.Update"}));

  // Resting while off changes nothing of that: it comes back at the end, as any re-enabled one.
  first->SetEnabled(false);
  // The rest is set while the component is off and must survive the switching on, so first is
  // absent from the next frame although it is enabled.
  first->RestInUpdate(true);
  first->SetEnabled(true);
  journal.clear();
  app.RunFrame();
  EXPECT_EQ(Only(journal, ".Update"), (Journal{"second.Update", "third.Update"}));
  first->RestInUpdate(false);
  third->SetEnabled(false);
  journal.clear();
  app.RunFrame();
  // With third off, the order of the remaining two tells where first went: behind second, because
  // switching it off and on moved it to the end and waking kept it there.
  EXPECT_EQ(Only(journal, ".Update"), (Journal{"second.Update", "first.Update"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
  GameObject* victim = nullptr;
  Probe* killer = nullptr;
  LoadScene([&](Scene& s) {
    killer = s.CreateObject("killer")->AddComponent<Probe>(journal, "killer");
    victim = s.CreateObject("victim");
    victim->AddComponent<Probe>(journal, "victim");
    victim->CreateChild("victimChild")->AddComponent<Probe>(journal, "victimChild");
  });
  // Watches the object without keeping it alive, so the test can ask after the frame whether it is
  // gone; the raw pointer must not be used by then.
  WeakRef<GameObject> watch(victim);
  killer->onUpdate = [&] {
    GameObject::Destroy(victim);
    killer->onUpdate = nullptr;
  };
  journal.clear();

  app.RunFrame();
  // The victim and its child still get Update and LateUpdate in the frame that destroys them. Only
  // then are both disabled, child first, and after that both destroyed, again child first.
  Journal expected = {"killer.Update",        "victim.Update",     "victimChild.Update",
                      "killer.LateUpdate",    "victim.LateUpdate", "victimChild.LateUpdate",
                      "victimChild.OnDisable", "victim.OnDisable", "victimChild.OnDestroy",
                      "victim.OnDestroy"};
  EXPECT_EQ(journal, expected);
  EXPECT_FALSE(watch) << "the object is gone after the frame";
  EXPECT_EQ(scene().Find("victim"), nullptr);
}

TEST_F(LifecycleTest, ObjectsMadeAndDestroyedDuringUpdateLeaveTheWalkIntact) {
  Probe* spawner = nullptr;
  int made = 0;
  LoadScene([&](Scene& s) {
    spawner = s.CreateObject("spawner")->AddComponent<Probe>(journal, "spawner");
    for (int i = 0; i < 5; ++i) s.CreateObject("victim")->AddComponent<Probe>(journal, "victim");
  });
  spawner->onUpdate = [&] {
    // Destroy every victim and make three new objects in the middle of the walk.
    for (auto* probe : GameObject::FindObjectsOfType<Probe>()) {
      // The spawner carries a Probe too and is found by the same search, so the name decides who
      // is destroyed.
      if (probe->gameObject().name == "victim") GameObject::Destroy(&probe->gameObject());
    }
    // The objects get the names fresh0 to fresh2, but their probes share the label fresh, so the
    // journal counts them together.
    for (int i = 0; i < 3; ++i) scene().CreateObject("fresh" + std::to_string(made++))->AddComponent<Probe>(journal, "fresh");
    spawner->onUpdate = nullptr;
  };
  journal.clear();
  // The first frame destroys five and creates three; the second starts the new ones and updates
  // them once. That gives three fresh updates, not six.
  app.RunFrames(2);
  EXPECT_EQ(Only(journal, "victim.OnDestroy").size(), 5u);
  EXPECT_EQ(Only(journal, "fresh.Start").size(), 3u);
  EXPECT_EQ(Only(journal, "fresh.Update").size(), 3u) << "fresh objects update from the next frame on";
  // The spawner and the three fresh probes; the five victims must have left the walk.
  EXPECT_EQ(app.lifecycle().UpdatingCount(), 4u);
}

TEST_F(LifecycleTest, DisabledComponentWakesButNeitherEnablesNorStartsUntilSwitchedOn) {
  Probe* probe = nullptr;
  LoadScene([&](Scene& s) {
    probe = s.CreateObject("thing")->AddComponent<Probe>(journal, "thing");
    // Switched off inside the builder, before the component has woken. Awake depends on the object
    // being active, while OnEnable and Start also wait for the component's own switch.
    probe->SetEnabled(false);
  });
  EXPECT_EQ(journal, (Journal{"thing.Awake"}));
  probe->SetEnabled(true);
  app.RunFrame();
  // The journal was not cleared, so the single Awake at the front also shows that switching on
  // does not wake the component again.
  EXPECT_EQ(journal, (Journal{"thing.Awake", "thing.OnEnable", "thing.Start", "thing.Update", "thing.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentAddedToActiveObjectWakesAtOnce) {
  LoadScene([](Scene& s) { s.CreateObject("holder"); });
  GameObject* holder = scene().Find("holder");
  holder->AddComponent<Probe>(journal, "added");
  // No frame has run since the component was added, so Awake and OnEnable came from AddComponent
  // itself, and Start is still to come.
  EXPECT_EQ(journal, (Journal{"added.Awake", "added.OnEnable"}));
}

TEST_F(LifecycleTest, TemplateCopiesStartInactiveWhenTheTemplateIs) {
  LoadScene([](Scene& s) { s.CreateObject("group"); });
  GameObject* group = scene().Find("group");
  // The last argument decides whether a copy starts active. The inactive copy's probe is not woken
  // by Instantiate, so only the effect appears in the journal until the piece is activated.
  Prefab inactive("piece", [&](GameObject& root) { root.AddComponent<Probe>(journal, "piece"); }, false);
  Prefab active("effect", [&](GameObject& root) { root.AddComponent<Probe>(journal, "effect"); }, true);

  GameObject* piece = inactive.Instantiate(group);
  GameObject* effect = active.Instantiate(group);
  EXPECT_FALSE(piece->activeSelf());
  EXPECT_TRUE(effect->activeInHierarchy());
  EXPECT_EQ(journal, (Journal{"effect.Awake", "effect.OnEnable"}));
  EXPECT_EQ(piece->parent(), group);

  piece->SetActive(true);
  EXPECT_EQ(journal.back(), "piece.OnEnable");
}

TEST_F(LifecycleTest, FindSeesOnlyActiveObjects) {
  LoadScene([&](Scene& s) {
    s.CreateObject("shown")->AddComponent<Probe>(journal, "a");
    s.CreateObject("hidden", false)->AddComponent<Probe>(journal, "b");
    // The child is active itself but lies under an inactive parent, so the global Find must judge
    // by the whole chain of parents.
    s.CreateObject("parent", false)->CreateChild("underHidden");
  });
  EXPECT_NE(GameObject::Find("shown"), nullptr);
  EXPECT_EQ(GameObject::Find("hidden"), nullptr);
  EXPECT_EQ(GameObject::Find("underHidden"), nullptr);
  EXPECT_EQ(GameObject::FindObjectsOfType<Probe>().size(), 1u);
  // Roots stand in the order they were created, so index 2 is the object named parent.
  EXPECT_NE(scene().roots()[2]->FindChild("underHidden"), nullptr) << "a child lookup sees inactive children";
}

TEST_F(LifecycleTest, KeptAliveObjectsSurviveASceneChange) {
  LoadScene([&](Scene& s) {
    GameObject* keeper = s.CreateObject("keeper");
    keeper->AddComponent<Probe>(journal, "keeper");
    GameObject::DontDestroyOnLoad(keeper);
    s.CreateObject("local")->AddComponent<Probe>(journal, "local");
  });
  app.scenes().Register("Next", [](Scene&) {});
  app.scenes().LoadScene("Next");
  // Cleared after LoadScene, so the OnDestroy expected below must come from the frames that follow
  // and not from the call itself.
  journal.clear();
  app.RunFrames(3);
  // The keeper was made by the same builder as the local object, and only the mark from
  // DontDestroyOnLoad separates their fates.
  EXPECT_EQ(Only(journal, ".OnDestroy"), (Journal{"local.OnDestroy"}));
  EXPECT_NE(GameObject::Find("keeper"), nullptr);
  EXPECT_EQ(GameObject::Find("local"), nullptr);
}

}  // namespace
}  // namespace mt
