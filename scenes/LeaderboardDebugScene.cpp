/*
 * Assembles a scene for trying the leaderboard calls by hand. Build adds the app-wide managers and
 * a camera, then a canvas whose safe area carries LeaderBoardDebug, and stores each label and the
 * number entry in that component's fields. The buttons call straight into the component, which has
 * the labels to write its results to. The leaderboard view goes on the canvas last.
 */
#include "scenes/LeaderboardDebugScene.h"

#include <functional>
#include <string>

#include "core/GameObject.h"
#include "core/Scene.h"
#include "debug/LeaderBoardDebug.h"
#include "gui/Button.h"
#include "gui/Image.h"
#include "gui/InputField.h"
#include "gui/RectTransform.h"
#include "gui/Text.h"
#include "render/Camera.h"
#include "scenes/AppSingletons.h"
#include "scenes/LeaderboardViewContent.h"
#include "scenes/UiBuilder.h"
#include "ui/IntroCoverOpener.h"

namespace mergetide {
namespace {

const mt::Color kInk{0.9f, 0.93f, 1, 1};
const mt::Vec2 kTop{0.5f, 1};

// Makes an empty line of text that spans the parent's width less 60 units and hangs from its top
// edge, so y is negative downwards. The height follows the font: size 34 gives 54.4 units.
mt::Text* Label(mt::GameObject* parent, const std::string& name, float y, int font) {
  mt::RectTransform& rect = UiBuilder::Rect(parent, name, {0, 1}, {1, 1}, kTop, {0, y}, {-60, font * 1.6f});
  return UiBuilder::AddText(rect, "", font, kInk);
}

// The label serves both as the object's name and as the words on the button. The position is that
// of the button's top centre, measured from the parent's top centre.
mt::Button* DebugButton(mt::GameObject* parent, const std::string& label, mt::Vec2 at, std::function<void()> onClick) {
  mt::RectTransform& rect = UiBuilder::Rect(parent, label, kTop, kTop, kTop, at, {470, 96});
  mt::Button* button = UiBuilder::AddButton(rect, mt::Color{0.42f, 0.36f, 0.6f, 1}, label, 36);
  button->onClick.AddListener(std::move(onClick));
  return button;
}

}  // namespace

void LeaderboardDebugScene::Build(mt::Scene& scene) {
  AppSingletons::AddTo(scene);
  scene.CreateObject("IntroCoverOpener")->AddComponent<IntroCoverOpener>();
  mt::GameObject* camera = scene.CreateObject("Main Camera");
  camera->tag = "MainCamera";
  camera->transform().localPosition = {0, 0, -10};
  camera->AddComponent<mt::Camera>();

  mt::GameObject* canvas = UiBuilder::Canvas(scene, "Canvas", 0);
  mt::RectTransform& back = UiBuilder::Fill(canvas, "Background");
  UiBuilder::AddImage(back, mt::Color{0.1f, 0.12f, 0.2f, 1}, false);
  mt::GameObject* safeArea = &UiBuilder::Fill(canvas, "SafeArea").gameObject();
  // The button callbacks below keep this raw pointer, so the component must live as long as the
  // buttons do; both belong to the safe area's tree.
  auto* debug = safeArea->AddComponent<LeaderBoardDebug>();

  debug->versionText = Label(safeArea, "VersionText", -40, 34);
  debug->deviceTypeText = Label(safeArea, "DeviceTypeText", -100, 40);
  debug->loginStatusText = Label(safeArea, "LoginStatusText", -170, 44);
  debug->scoreText = Label(safeArea, "ScoreText", -250, 40);
  // Of these labels only the score has words from the start; Label leaves the others empty.
  debug->scoreText->SetText("로컬 점수 0");
  // The lines start at -330 and step down by 60, so the fifth is at -570 and ends above the log
  // line at -650.
  for (int i = 0; i < 5; ++i) debug->top5texts[i] = Label(safeArea, "Top5Text " + std::to_string(i), -330.0f - 60 * i, 34);
  debug->debugLogText = Label(safeArea, "DebugLogText", -650, 40);

  mt::RectTransform& entry = UiBuilder::Rect(safeArea, "InputField", kTop, kTop, kTop, {0, -760}, {600, 96});
  UiBuilder::AddImage(entry, mt::Color{1, 1, 1, 0.95f});
  auto* field = entry.gameObject().AddComponent<mt::InputField>();
  field->characterLimit = 11;
  field->textComponent = UiBuilder::AddText(UiBuilder::Fill(&entry.gameObject(), "Text"), "", 40, mt::Color{0, 0, 0, 1});
  debug->inputField = field;

  // Buttons 470 wide centred at -250 and 250 leave a gap of 30 between the columns. Rows are 116
  // apart and 96 high, which leaves 20 between them.
  const float left = -250, right = 250;
  DebugButton(safeArea, "ManualLogin", {left, -890}, [debug] { debug->ManualLogin(); });
  debug->RefreshTop5Btn = DebugButton(safeArea, "RefreshTop5", {right, -890}, [debug] { debug->RefreshTop5(); });
  DebugButton(safeArea, "SetScore", {left, -1006}, [debug] { debug->SetScore(); });
  DebugButton(safeArea, "SubmitScore", {right, -1006}, [debug] { debug->SubmitScore(); });
  DebugButton(safeArea, "GetPlayerScore", {left, -1122}, [debug] { debug->GetPlayerScore(); });
  DebugButton(safeArea, "GetPlayerRank", {right, -1122}, [debug] { debug->GetPlayerRank(); });
  DebugButton(safeArea, "ShowLeaderboadsUI", {left, -1238}, [debug] { debug->ShowLeaderboadsUI(); });
  DebugButton(safeArea, "ChangeScene", {right, -1238}, [debug] { debug->ChangeScene(); });

  // Added to the canvas and not to the safe area, so that its veil can fill the whole screen.
  LeaderboardViewContent::AddTo(*canvas);
}

}  // namespace mergetide
