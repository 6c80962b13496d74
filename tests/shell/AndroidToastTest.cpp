/*
 * Checks how the single toast component is made, found and replaced, and how its messages reach
 * the toast host. A recording host takes the place of a real one, so the tests can read back what
 * was shown and in which order. Timing matters throughout: a message sent before an instance's
 * first frame is dropped, while later ones reach the host within the call.
 */
#include "shell/AndroidToast.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/Application.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "scenes/TitleRun.h"

namespace mergetide {
namespace {

class AndroidToastTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The log's echo is a static setting that outlives the test, so TearDown switches it back on.
    mt::Log::SetEcho(false);
    mt::Log::Clear();
    // The application takes ownership of the host; the pointer kept here is just for reading the
    // record and is valid as long as app is.
    toasts = &static_cast<testing::RecordingToastHost&>(
        app.Install<mt::ToastHost>(std::make_unique<testing::RecordingToastHost>()));
    app.scenes().Register("Empty", [](mt::Scene&) {});
    app.scenes().LoadScene("Empty");
    // A scene load needs a frame to take effect; without it the tests would have no active scene
    // to put objects in.
    app.RunFrame();
  }
  void TearDown() override { mt::Log::SetEcho(true); }

  mt::Application app;
  testing::RecordingToastHost* toasts = nullptr;
};

TEST_F(AndroidToastTest, TheFirstUseMakesTheInstanceAndItsFirstFrameDropsTheToast) {
  AndroidToast* toast = AndroidToast::I();
  ASSERT_NE(toast, nullptr);
  EXPECT_EQ(toast->gameObject().name, "AndroidToast Singleton Container");
  EXPECT_EQ(AndroidToast::I(), toast);
  toast->ShowToastMessage("too early", ToastLength::Short);  // before its setting-up step
  app.RunFrame();
  EXPECT_TRUE(toasts->toasts.empty());

  // Two calls in a row: two toasts, in order, with their lengths.
  AndroidToast::I()->ShowToastMessage("first", ToastLength::Short);
  AndroidToast::I()->ShowToastMessage("second", ToastLength::Long);
  ASSERT_EQ(toasts->toasts.size(), 2u);
  EXPECT_EQ(toasts->toasts[0], (std::pair<std::string, mt::ToastLength>{"first", mt::ToastLength::Short}));
  EXPECT_EQ(toasts->toasts[1], (std::pair<std::string, mt::ToastLength>{"second", mt::ToastLength::Long}));
}

TEST_F(AndroidToastTest, AnInstanceInTheSceneIsFoundAndASecondOneRemovesItself) {
  mt::Scene& scene = *app.scenes().activeScene();
  AndroidToast* placed = scene.CreateObject("AndroidToast")->AddComponent<AndroidToast>();
  EXPECT_EQ(AndroidToast::I(), placed);

  // A second one alone on its object takes the object with it; beside others, only itself.
  mt::GameObject* lonely = scene.CreateObject("Lonely");
  lonely->AddComponent<AndroidToast>();
  mt::GameObject* shared = scene.CreateObject("Shared");
  shared->AddComponent<testing::RecordingComponent>();
  shared->AddComponent<AndroidToast>();
  // The doubles are removed during this frame, so the checks on them have to come after it.
  app.RunFrame();
  EXPECT_TRUE(mt::Log::Contains(mt::LogLevel::Warning, "이미 AndroidToast 싱글톤이 존재하므로 오브젝트를 파괴합니다."));
  EXPECT_EQ(mt::GameObject::Find("Lonely"), nullptr);
  ASSERT_NE(mt::GameObject::Find("Shared"), nullptr);
  // Reading through shared is valid because its object survived, as the line above confirms;
  // lonely must not be used any more.
  EXPECT_EQ(shared->GetComponent<AndroidToast>(), nullptr);
  EXPECT_EQ(AndroidToast::I(), placed);
}

TEST_F(AndroidToastTest, AfterASceneChangeTheNextUseMakesANewInstance) {
  ASSERT_NE(AndroidToast::I(), nullptr);
  app.RunFrame();
  // The new scene may well take the old one's memory: what shows the change is that the old
  // scene's objects are gone.
  app.scenes().activeScene()->CreateObject("Of the first scene");
  app.scenes().LoadScene("Empty");
  app.RunFrame();
  ASSERT_EQ(mt::GameObject::Find("Of the first scene"), nullptr) << "the scene did not change";
  ASSERT_EQ(mt::GameObject::Find("AndroidToast Singleton Container"), nullptr) << "kept across scene changes";
  AndroidToast* second = AndroidToast::I();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(&second->gameObject().scene(), app.scenes().activeScene()) << "not kept across scene changes";
  // The new instance starts over with its own setting-up step, so its first message is lost as
  // well. That leaves "again" as the single toast recorded.
  second->ShowToastMessage("dropped", ToastLength::Short);
  app.RunFrame();
  second->ShowToastMessage("again", ToastLength::Short);
  ASSERT_EQ(toasts->toasts.size(), 1u);
  EXPECT_EQ(toasts->toasts[0].first, "again");
}

}  // namespace
}  // namespace mergetide
