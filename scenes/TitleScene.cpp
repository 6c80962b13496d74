#include "scenes/TitleScene.h"

#include <memory>
#include <string>
#include <utility>

#include "core/Application.h"
#include "core/GameObject.h"
#include "core/Scene.h"
#include "gui/Button.h"
#include "gui/Image.h"
#include "gui/RectTransform.h"
#include "gui/Text.h"
#include "localization/LanguageManager.h"
#include "localization/TextKey.h"
#include "render/Camera.h"
#include "render/SortingLayers.h"
#include "render/Sprite.h"
#include "render/SpriteRenderer.h"
#include "scenes/AppSingletons.h"
#include "scenes/ContentWarmer.h"
#include "scenes/PieceLooks.h"
#include "scenes/UiBuilder.h"
#include "scenes/art/ArtColors.h"
#include "scenes/art/CharacterArt.h"
#include "scenes/art/ContainerArt.h"
#include "scenes/art/TitleArt.h"
#include "scenes/art/UiArt.h"
#include "services/LocalizedTextStore.h"
#include "services/Water2D.h"
#include "shell/AndroidToast.h"
#include "shell/GameStartButton.h"
#include "shell/SandToast.h"
#include "ui/PeekOverLogo.h"
#include "ui/WaterToSeaFloor.h"
#include "ui/BackdropFit.h"
#include "ui/FloatingPiece.h"
#include "ui/MotionGraphicController.h"
#include "tween/Tweens.h"
#include "ui/TitleButtonGroup.h"

namespace mergetide {
namespace {

using mt::Color;
using mt::GameObject;
using mt::Vec2;

constexpr float kButtonMargin = 28;     // canvas units between a title button and the screen's edges
constexpr float kAuthoredButton = 153.6f;  // the buttons' side on the reference canvas (1920 x 0.08)
constexpr float kWaterWidth = 28.0f;    // wider than any screen the camera shows, landscape windows too
constexpr float kPeekY = 4.5f;          // where the girl peeks over the logo's top edge
constexpr float kPeekDelay = 2.5f;      // seconds after the scene starts: once the logo has landed

mt::SpriteRenderer* AddSprite(GameObject* object, std::shared_ptr<mt::Sprite> sprite, const char* layer, int order) {
  auto* renderer = object->AddComponent<mt::SpriteRenderer>();
  renderer->sprite = std::move(sprite);
  renderer->sortingLayerName = layer;
  renderer->sortingOrder = order;
  return renderer;
}

// The sea: camera, backdrop, floor, water, and the pieces that drop into it.
PeekOverLogo* BuildWorld(mt::Scene& scene) {
  mt::SortingLayers::Add("Background");
  mt::SortingLayers::Add("Water");
  mt::SortingLayers::Add("Container");
  mt::SortingLayers::Add("Dongle");
  mt::SortingLayers::Add("Character");

  GameObject* cameraObject = scene.CreateObject("Main Camera");
  cameraObject->tag = "MainCamera";
  cameraObject->transform().localPosition = {0, 0, -10};
  cameraObject->AddComponent<mt::Camera>()->orthographicSize = TitleScene::cameraSize;
  // The backdrop covers whatever the camera shows, its horizon on the water's surface.
  GameObject* backdrop = scene.CreateObject("Background");
  AddSprite(backdrop, ContainerArt::Background(), "Background", 0);
  auto* backdropFit = backdrop->AddComponent<BackdropFit>();
  backdropFit->anchorLocalY = ContainerArt::backgroundHorizonY;
  backdropFit->anchorWorldY = TitleScene::waterTop;
  // Its floor slab is the title's floor, wherever the fitting puts it.

  GameObject* waterObject = scene.CreateObject("Water");
  const float depth = TitleScene::waterTop - TitleScene::floorTop;
  waterObject->transform().localPosition = {0, TitleScene::floorTop + depth / 2, 0};
  auto* water = waterObject->AddComponent<mt::Water2D>();
  water->width = kWaterWidth;
  water->height = depth;
  // Down to the backdrop's sand, wherever its fitting puts it.
  auto* reach = waterObject->AddComponent<WaterToSeaFloor>();
  reach->backdrop = backdrop->GetComponent<mt::SpriteRenderer>();
  reach->surfaceY = TitleScene::waterTop;

  // A few pieces of different levels drop in one after another as the logo falls.
  struct Floater {
    int level;
    float x;
    float delay;
    float phase;
  };
  const Floater floaters[] = {{4, -3.1f, 1.25f, 0.0f}, {1, -1.45f, 1.55f, 0.35f}, {7, 0.35f, 1.1f, 0.6f},
                              {2, 2.25f, 1.7f, 0.15f}, {5, 3.3f, 1.4f, 0.8f}};
  GameObject* group = scene.CreateObject("FloatingPieces");
  int index = 0;
  for (const Floater& f : floaters) {
    GameObject* piece = group->CreateChild("FloatingPiece " + std::to_string(index++));
    const float diameter = PieceLooks::Diameter(f.level);
    piece->transform().localPosition = {f.x, TitleScene::cameraSize + diameter, 0};
    piece->transform().localScale = {diameter, diameter, 1};
    AddSprite(piece, PieceLooks::SpriteOf(f.level), "Dongle", index);
    auto* floating = piece->AddComponent<FloatingPiece>();
    floating->water = water;
    floating->dropDelay = f.delay;
    floating->sink = diameter * 0.3f;
    floating->phase = f.phase;
    floating->bobPeriod = 2.2f + f.phase;
  }

  // Once the logo has landed, the girl and her little one pop up from behind it to peek over.
  // Their stand follows the logo, so they peek over it on every screen shape.
  GameObject* stand = scene.CreateObject("CharacterStand");
  auto* peek = stand->AddComponent<PeekOverLogo>();
  peek->designPoint = {2.55f, kPeekY};
  GameObject* girl = stand->CreateChild("girl_sd");
  girl->transform().localPosition = {2.55f, kPeekY - 1.0f, 0};
  girl->transform().localScale = mt::Vec3::Zero();
  AddSprite(girl, CharacterArt::Girl(), "Character", 0);
  GameObject* child = girl->CreateChild("girl_child");
  child->transform().localPosition = {-1.25f, -0.45f, 0};
  AddSprite(child, CharacterArt::Child(), "Character", 1);
  mt::Tweens::LocalPosition(girl->transform(), {2.55f, kPeekY, 0}, 0.55f)
      .SetDelay(kPeekDelay)
      .SetEase(mt::Ease::OutBack);
  mt::Tweens::Scale(girl->transform(), mt::Vec3::One(), 0.4f).SetDelay(kPeekDelay).SetEase(mt::Ease::OutBack);
  return peek;
}

// A title button: a white face, tinted, and its icon in the middle; zero-sized until shown.
mt::RectTransform& TitleButton(GameObject* canvas, const std::string& name, Vec2 position, Color face,
                               std::shared_ptr<mt::Sprite> icon, mt::RectTransform*& iconRect) {
  mt::RectTransform& rect = UiBuilder::Rect(canvas, name, {1, 1}, {1, 1}, {1, 1}, position, {0, 0});
  UiBuilder::AddImage(rect, face)->SetSprite(UiArt::Button(160, 160));
  rect.gameObject().AddComponent<mt::Button>();
  iconRect = &UiBuilder::Rect(&rect.gameObject(), name + " Icon", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                              {0, 3}, {0, 0});
  UiBuilder::AddImage(*iconRect, Color::White(), false)->SetSprite(std::move(icon));
  return rect;
}

}  // namespace

void TitleScene::Build(mt::Scene& scene) {
  ContentWarmer::PaintAhead();
  AppSingletons::AddTo(scene);
  // Here already, so that the first refused press shows its toast.
  scene.CreateObject("AndroidToast")->AddComponent<AndroidToast>();
  PeekOverLogo* peek = BuildWorld(scene);

  mt::Application& app = mt::Application::Current();
  mt::LocalizedTextStore& texts = app.Get<mt::LocalizedTextStore>();
  const Color ink = ArtColors::Hex(0x2f4a6d);
  const Vec2 middle{0.5f, 0.5f};
  GameObject* canvas = UiBuilder::Canvas(scene, "Canvas", 0);
  // Bottom to top: the touch area, the two buttons, then the safe area with the logo, the
  // start box and the options window, which thus covers the buttons and the touch area.

  // The full-screen touch area with its start control; off until the buttons are open.
  mt::RectTransform& pad = UiBuilder::Fill(canvas, "TouchPad", false);
  UiBuilder::AddImage(pad, Color::Clear(), true);
  auto* sandToast = pad.gameObject().AddComponent<SandToast>();
  auto* start = pad.gameObject().AddComponent<GameStartButton>();
  start->sandToast = sandToast;
  std::string server = app.config().serverUrl;
  while (!server.empty() && server.back() == '/') server.pop_back();
  start->URL = server + "/version.txt";
  start->CurVersion = mt::Application::version();

  // The two buttons, above the touch area: options at the top right, the advert at the top left.
  auto* group = canvas->AddComponent<TitleButtonGroup>();
  group->TouchPad = &pad.gameObject();
  group->OptionBtn = &TitleButton(canvas, "OptionBtn", {-kButtonMargin, -kButtonMargin}, Color::White(),
                                  TitleArt::GearIcon(), group->OptionIcon);
  group->AdBtn = &TitleButton(canvas, "AdBtn", {kButtonMargin + kAuthoredButton, -kButtonMargin}, Color::White(),
                              TitleArt::NoAdsIcon(), group->AdIcon);
  group->AdBtn->gameObject().GetComponent<mt::Button>()->onClick.AddListener([] {
    std::string notice = mt::Application::Current().Get<mt::LocalizedTextStore>().GetText(
        TextKeyName(TextKey::NoAdsNoticeText));
    if (AndroidToast* toast = AndroidToast::I()) toast->ShowToastMessage(notice, ToastLength::Short);
  });

  // The safe area, fitted to the screen's free part.
  mt::RectTransform& safeArea = UiBuilder::Fill(canvas, "SafeArea");

  // The logo: a wave plate with the name over a soft deep-blue shadow.
  mt::RectTransform& logo = UiBuilder::Rect(&safeArea.gameObject(), "Logo", middle, middle, middle, {0, 250},
                                            {static_cast<float>(TitleArt::plateWidth) * 0.95f,
                                             static_cast<float>(TitleArt::plateHeight) * 0.95f});
  UiBuilder::AddImage(logo, Color::White(), false)->SetSprite(TitleArt::LogoPlate());
  mt::RectTransform& shadow = UiBuilder::Rect(&logo.gameObject(), "LogoShadow", {0, 0}, {1, 1}, middle, {0, 2}, {0, 0});
  UiBuilder::AddText(shadow, "Mergetide", 150, ArtColors::Hex(0x123a6b, 0.75f));
  mt::RectTransform& name = UiBuilder::Rect(&logo.gameObject(), "LogoText", {0, 0}, {1, 1}, middle, {0, 14}, {0, 0});
  UiBuilder::AddText(name, "Mergetide", 150, Color::White());

  // The touch-to-start box.
  mt::RectTransform& box = UiBuilder::Rect(&safeArea.gameObject(), "StartBox", middle, middle, middle, {0, -560},
                                           {840, 170});
  UiBuilder::AddImage(box, Color{1, 1, 1, 0.94f}, false)->SetSprite(UiArt::Panel(840, 170, 70));
  mt::RectTransform& startLabel = UiBuilder::Rect(&box.gameObject(), "StartTouchText", {0, 0}, {1, 1}, middle,
                                                  {0, 4}, {-60, -20});
  mt::Text* startText = UiBuilder::AddText(startLabel, "", 64, ink);
  startText->SetBestFit(true, 32);

  group->SafeArea = &safeArea;
  ConnectOptionsWindow(safeArea.gameObject(), *group->OptionBtn->gameObject().GetComponent<mt::Button>());

  // The intro that brings it all in.
  auto* motion = canvas->AddComponent<MotionGraphicController>();
  peek->logo = &logo;
  motion->logo = &logo;
  motion->startBox = &box;
  motion->startTouchText = startText;
  motion->sandToast = sandToast;
  scene.CreateObject("LanguageManager")->AddComponent<LanguageManager>()->startTouchText = startText;
  sandToast->noInternet = texts.GetText(TextKeyName(TextKey::NoInternetText));
  sandToast->lowerVersion = texts.GetText(TextKeyName(TextKey::LowerVersionText));
}

}  // namespace mergetide
