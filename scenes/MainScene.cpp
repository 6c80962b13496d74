#include "scenes/MainScene.h"

#include <memory>
#include <utility>

#include "core/Application.h"
#include "core/GameObject.h"
#include "core/Prefab.h"
#include "core/Scene.h"
#include "gui/Button.h"
#include "gui/Image.h"
#include "gui/RectTransform.h"
#include "gui/Text.h"
#include "localization/GameTexts.h"
#include "localization/LanguageManager.h"
#include "physics/BoxCollider2D.h"
#include "physics/CircleCollider2D.h"
#include "physics/Rigidbody2D.h"
#include "play/Dongle.h"
#include "play/EndGroup.h"
#include "play/GameManager.h"
#include "play/PreviewNextDongle.h"
#include "render/Animator.h"
#include "render/Camera.h"
#include "render/ParticleSystem.h"
#include "render/SortingLayers.h"
#include "render/Sprite.h"
#include "render/SpriteRenderer.h"
#include "scenes/AppSingletons.h"
#include "scenes/ContentWarmer.h"
#include "scenes/MainAdArea.h"
#include "scenes/MainDebugPanel.h"
#include "scenes/MainFeedback.h"
#include "scenes/MainPausePanel.h"
#include "scenes/MainTopBar.h"
#include "scenes/PieceLooks.h"
#include "scenes/UiBuilder.h"
#include "scenes/art/CharacterArt.h"
#include "scenes/art/ContainerArt.h"
#include "scenes/art/UiArt.h"
#include "services/Water2D.h"
#include "ui/BackdropFit.h"
#include "ui/CameraPositionAdjustment.h"
#include "ui/IntroCoverOpener.h"
#include "shell/ADManager.h"
#include "shell/ReturnTitleButton.h"
#include "ui/StayBelow.h"

namespace mergetide {
namespace {

using mt::Color;
using mt::GameObject;
using mt::Vec2;
using mt::Vec3;

constexpr float kWallThickness = 1.0f;
constexpr float kWallTop = MainScene::wallTop;

mt::SpriteRenderer* AddSprite(GameObject* object, std::shared_ptr<mt::Sprite> sprite, const char* layer, int order,
                              Color color = Color::White()) {
  auto* renderer = object->AddComponent<mt::SpriteRenderer>();
  renderer->sprite = std::move(sprite);
  renderer->sortingLayerName = layer;
  renderer->sortingOrder = order;
  renderer->color = color;
  return renderer;
}

GameObject* Wall(GameObject* parent, const std::string& name, Vec3 at, Vec2 size, bool active = true) {
  GameObject* wall = parent->CreateChild(name, active);
  wall->transform().localPosition = at;
  auto* box = wall->AddComponent<mt::BoxCollider2D>();
  box->size = size;
  box->material = {0.3f, 0.0f};
  return wall;
}

mt::Prefab PieceTemplate() {
  return mt::Prefab(
      "Dongle",
      [](GameObject& root) {
        root.tag = "Dongle";
        root.transform().localScale = Vec3::Zero();
        AddSprite(&root, PieceLooks::SpriteOf(0), "Dongle", 0);
        auto* body = root.AddComponent<mt::Rigidbody2D>();
        body->SetSimulated(false);
        body->SetAngularDrag(0.5f);
        auto* circle = root.AddComponent<mt::CircleCollider2D>();
        circle->radius = 0.5f;
        circle->density = 1.0f;
        circle->material = {0.35f, 0.05f};
        PieceLooks::AddLevelStates(*root.AddComponent<mt::Animator>());
        root.AddComponent<Dongle>();
      },
      false);
}

mt::Prefab MergeBurstTemplate() {
  return mt::Prefab("Effect", [](GameObject& root) {
    auto* burst = root.AddComponent<mt::ParticleSystem>();
    mt::ParticleSystemSettings& s = burst->settings;
    s.duration = 0.6f;
    s.burstCount = 24;
    s.startLifetime = {0.35f, 0.7f};
    s.startSpeed = {1.5f, 3.5f};
    s.startSize = {0.08f, 0.2f};
    s.startColor = Color{1.0f, 0.95f, 0.7f, 1};
    s.shape = mt::ParticleSystemShape::Circle;
    s.radius = 0.3f;
    s.alphaAtDeath = 0;
    s.sizeAtDeath = 0.3f;
  });
}

mt::Prefab AirBubblesTemplate() {
  return mt::Prefab("Airbubbles", [](GameObject& root) {
    auto* bubbles = root.AddComponent<mt::ParticleSystem>();
    mt::ParticleSystemSettings& s = bubbles->settings;
    s.duration = 3.0f;
    s.rateOverTime = 10;
    s.startLifetime = {0.8f, 1.4f};
    s.startSpeed = {0.3f, 0.8f};
    s.startSize = {0.05f, 0.14f};
    s.startColor = Color{0.85f, 0.95f, 1.0f, 0.8f};
    s.gravityModifier = -0.05f;
    s.shape = mt::ParticleSystemShape::Cone;
    s.radius = 0.3f;
    s.coneAngle = 20;
    s.alphaAtDeath = 0;
  });
}

// The world: camera, container, water, character and the pieces' parents.
struct World {
  mt::Transform* dongleGroup;
  mt::Transform* effectGroup;
  mt::Transform* bubbleGroup;
  GameObject* line;
  GameObject* bottom;
  GameObject* field;
  CameraPositionAdjustment* cameraFit;
};

World BuildWorld(mt::Scene& scene) {
  // The water lies behind the pieces, so that they read clearly in it.
  mt::SortingLayers::Add("Background");
  mt::SortingLayers::Add("Water");
  mt::SortingLayers::Add("Container");
  mt::SortingLayers::Add("Dongle");
  mt::SortingLayers::Add("WaterFront");
  mt::SortingLayers::Add("Character");
  mt::SortingLayers::Add("Effect");

  GameObject* cameraObject = scene.CreateObject("Main Camera");
  cameraObject->tag = "MainCamera";
  cameraObject->transform().localPosition = {0, 0, -10};
  cameraObject->AddComponent<mt::Camera>()->orthographicSize = MainScene::cameraSize;
  auto* cameraFit = cameraObject->AddComponent<CameraPositionAdjustment>();

  // The backdrop covers whatever the camera shows, its horizon on the water's surface.
  GameObject* backdrop = scene.CreateObject("Background");
  AddSprite(backdrop, ContainerArt::Background(), "Background", 0);
  auto* backdropFit = backdrop->AddComponent<BackdropFit>();
  backdropFit->anchorLocalY = ContainerArt::backgroundHorizonY;
  backdropFit->anchorWorldY = MainScene::waterTop;

  // The play field the camera frames: the container from under its floor to just above the
  // end line. The camera leaves room above it for the walls' tops, the held piece and the
  // character under the top bar, on every screen class. Drawn clear.
  GameObject* field = scene.CreateObject("PlayField");
  const float fieldBottom = MainScene::floorTop - kWallThickness;
  field->transform().localPosition = {0, (fieldBottom + MainScene::fieldTop) / 2, 0};
  field->transform().localScale = {2 * (MainScene::containerHalfWidth + kWallThickness),
                                   MainScene::fieldTop - fieldBottom, 1};
  AddSprite(field, mt::Sprite::Create("PlayField", 100, 100, 100), "Background", 0, Color{1, 1, 1, 0});
  cameraFit->targetObject = field;

  // The container: walls always there, the floor and the end line once the game starts.
  GameObject* container = scene.CreateObject("Container");
  const float wallHeight = kWallTop - MainScene::floorTop;
  const float wallY = MainScene::floorTop + wallHeight / 2;
  const float wallX = MainScene::containerHalfWidth + kWallThickness / 2;
  GameObject* wallLeft = Wall(container, "WallLeft", {-wallX, wallY, 0}, {kWallThickness, wallHeight});
  GameObject* wallRight = Wall(container, "WallRight", {wallX, wallY, 0}, {kWallThickness, wallHeight});
  AddSprite(wallLeft, ContainerArt::Wall(), "Container", 0);
  AddSprite(wallRight, ContainerArt::Wall(), "Container", 0)->flipX = true;
  GameObject* bottom = Wall(container, "bottom", {0, MainScene::floorTop - kWallThickness / 2, 0},
                            {2 * MainScene::containerHalfWidth + 2 * kWallThickness, kWallThickness}, false);
  AddSprite(bottom, ContainerArt::Floor(), "Container", 0);

  GameObject* line = container->CreateChild("line", false);
  line->tag = "Finish";
  line->transform().localPosition = {0, MainScene::lineY, 0};
  AddSprite(line, ContainerArt::EndLine(), "Container", 1, Color{1, 1, 1, 0.6f});
  const float areaHeight = kWallTop - MainScene::lineY;
  auto* area = line->AddComponent<mt::BoxCollider2D>();
  area->isTrigger = true;
  area->size = {2 * MainScene::containerHalfWidth, areaHeight};
  area->offset = {0, areaHeight / 2};

  // The water fills the container up to its surface.
  GameObject* water = scene.CreateObject("Water");
  const float waterHeight = MainScene::waterTop - MainScene::floorTop;
  water->transform().localPosition = {0, MainScene::floorTop + waterHeight / 2, 0};
  auto* pool = water->AddComponent<mt::Water2D>();
  pool->width = 2 * MainScene::containerHalfWidth;
  pool->height = waterHeight;

  // The character watches over the held piece; her little one trails behind.
  GameObject* girl = scene.CreateObject("girl_sd");
  girl->transform().localPosition = {1.0f, MainScene::hangY + 1.3f, 0};
  AddSprite(girl, CharacterArt::Girl(), "Character", 0);
  GameObject* child = girl->CreateChild("girl_child");
  child->transform().localPosition = {-1.3f, -0.35f, 0};
  AddSprite(child, CharacterArt::Child(), "Character", 1);

  GameObject* dongleGroup = scene.CreateObject("dongleGroup");
  dongleGroup->transform().localPosition = {0, MainScene::hangY, 0};
  GameObject* effectGroup = scene.CreateObject("effectGroup");
  GameObject* bubbleGroup = scene.CreateObject("airBubblesGroup");
  return {&dongleGroup->transform(), &effectGroup->transform(), &bubbleGroup->transform(), line, bottom, field,
          cameraFit};
}

}  // namespace

void MainScene::Build(mt::Scene& scene) {
  ContentWarmer::PaintAhead();
  AppSingletons::AddTo(scene);
  scene.CreateObject("IntroCoverOpener")->AddComponent<IntroCoverOpener>();
  // The UI canvas comes first with the advert area, so that the area is collapsed when the
  // camera frames the field above it.
  GameObject* canvas = UiBuilder::Canvas(scene, "Canvas", 0);
  ADManager& adverts = MainAdArea::AddTo(*canvas);
  World world = BuildWorld(scene);
  world.cameraFit->adObjRT = adverts.adParentRT;
  world.cameraFit->adImgRT = adverts.adBlankImgRT;

  GameObject* managerObject = scene.CreateObject("GameManager");
  auto* manager = managerObject->AddComponent<GameManager>();
  manager->donglePrefeb = PieceTemplate();
  manager->effectPrefeb = MergeBurstTemplate();
  manager->airBubblesPrefeb = AirBubblesTemplate();
  manager->dongleGroup = world.dongleGroup;
  manager->effectGroup = world.effectGroup;
  manager->airBubblesGroup = world.bubbleGroup;
  manager->poolSize = 24;
  manager->maxLevel = 1;
  manager->line = world.line;
  manager->bottom = world.bottom;

  // The UI: everything but the advert area inside the safe area.
  const Color ink{0.18f, 0.22f, 0.32f, 1};
  // Opaque: nothing of the scene shows through the score card.
  const Color panel{1, 1, 1, 1};
  GameObject* safeArea = &UiBuilder::Fill(canvas, "SafeArea").gameObject();
  MainTopBar::Parts topBar = MainTopBar::AddTo(*safeArea, *manager);

  // Start panel: a dim veil and the start button.
  mt::RectTransform& start = UiBuilder::Fill(safeArea, "StartGroup");
  UiBuilder::Veil(&start.gameObject(), Color{0, 0, 0, 0.25f});
  mt::RectTransform& startButton = UiBuilder::Rect(&start.gameObject(), "StartButton", {0.5f, 0.5f}, {0.5f, 0.5f},
                                                   {0.5f, 0.5f}, {0, -200}, {560, 170});
  UiBuilder::AddButton(startButton, Color{0.27f, 0.62f, 0.9f, 1}, GameTexts::Get(TextKey::StartText), 64)
      ->onClick.AddListener([manager] {
    manager->GameStart();
  });
  manager->startGroup = &start.gameObject();

  // End panel: the result, the score lines, sign-in and retry, centred in the room under
  // the top bar. The buttons stand on the floor of their own box, so the tablet layout's
  // heights above it keep them in order.
  mt::RectTransform& end = UiBuilder::Fill(safeArea, "EndGroup", false);
  UiBuilder::Veil(&end.gameObject(), Color{0, 0, 0, 0.45f});
  auto* endGroup = end.gameObject().AddComponent<EndGroup>();
  endGroup->manager = manager;
  endGroup->tabletUnit = 130.0f / 40.0f;
  mt::RectTransform& endRoom = UiBuilder::Fill(&end.gameObject(), "EndRoom");
  endRoom.gameObject().AddComponent<StayBelow>()->above = topBar.extent;
  GameObject* endObject = &UiBuilder::Rect(&endRoom.gameObject(), "EndContent", {0.5f, 0.5f}, {0.5f, 0.5f},
                                           {0.5f, 0.5f}, {0, -200}, {800, 1100}).gameObject();
  auto middle = Vec2{0.5f, 0.5f};
  auto above = Vec2{0.5f, 0};
  // The title stands clear of the score window's top edge, where a new best hangs its ribbon.
  endGroup->ResultTextImg = &UiBuilder::Rect(endObject, "ResultTextImg", middle, middle, above, {0, 610}, {640, 160});
  UiBuilder::AddText(*endGroup->ResultTextImg, GameTexts::Get(TextKey::GameOverText), 96, Color::White())
      ->SetBestFit(true, 24);
  // Three lines: the score, the best, and under them the old best and the new one after a new best.
  endGroup->ScoreWindow = &UiBuilder::Rect(endObject, "ScoreWindow", middle, middle, above, {0, 125}, {760, 340});
  UiBuilder::AddImage(*endGroup->ScoreWindow, panel)->SetSprite(UiArt::Panel(760, 340, 48));
  mt::RectTransform& subScore = UiBuilder::Rect(&endGroup->ScoreWindow->gameObject(), "SubScoreText", {0, 0.5f},
                                                {1, 0.5f}, middle, {0, 78}, {-80, 84});
  manager->subScoreText = UiBuilder::AddText(subScore, "", 52, ink);
  manager->subScoreText->SetBestFit(true, 24);
  mt::RectTransform& bestScore = UiBuilder::Rect(&endGroup->ScoreWindow->gameObject(), "BestScoreText", {0, 0.5f},
                                                 {1, 0.5f}, middle, {0, -28}, {-80, 84});
  manager->bestScoreText = UiBuilder::AddText(bestScore, "", 52, ink);
  manager->bestScoreText->SetBestFit(true, 24);

  mt::RectTransform& buttons =
      UiBuilder::Rect(endObject, "EndButtons", middle, middle, {0.5f, 1}, {0, 165}, {640, 420});
  GameObject* buttonsObject = &buttons.gameObject();
  // A label 25/40 of its button's height, as the tablet layout has it.
  auto labelOf = [](mt::RectTransform& button) -> mt::RectTransform& {
    auto& label = button.gameObject().children().back()->UseTransform<mt::RectTransform>();
    label.SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {button.sizeDelta().x - 60, 130 * 25.0f / 40});
    label.gameObject().GetComponent<mt::Text>()->SetBestFit(true, 20);
    return label;
  };
  endGroup->LoginBtn = &UiBuilder::Rect(buttonsObject, "LoginBtn", above, above, above, {0, 190}, {640, 130});
  mt::Button* login = UiBuilder::AddButton(*endGroup->LoginBtn, Color{0.36f, 0.72f, 0.45f, 1}, "", 36);
  endGroup->LoginText = &labelOf(*endGroup->LoginBtn);
  login->onClick.AddListener([endGroup] { endGroup->LoginCheck(true); });
  endGroup->TryAginBtn = &UiBuilder::Rect(buttonsObject, "TryAginBtn", above, above, above, {0, 20}, {640, 130});
  mt::Button* retry = UiBuilder::AddButton(*endGroup->TryAginBtn, Color{0.27f, 0.62f, 0.9f, 1}, "", 44);
  endGroup->TryAginText = &labelOf(*endGroup->TryAginBtn);
  retry->onClick.AddListener([manager] { manager->Reset(); });
  // The way back to the title hangs under the retry button and follows it where tablets move it.
  mt::RectTransform& endReturn = UiBuilder::Rect(&endGroup->TryAginBtn->gameObject(), "ReturnTitleBtn", {0.5f, 0},
                                                 {0.5f, 0}, {0.5f, 1}, {0, -24}, {640, 120});
  UiBuilder::AddButton(endReturn, Color{0.93f, 0.5f, 0.42f, 1}, GameTexts::Get(TextKey::BackToTitleText), 44);
  labelOf(endReturn);
  endReturn.gameObject().AddComponent<ReturnTitleButton>();
  // Just above the sign-in button, which it follows where tablets move it.
  mt::RectTransform& error = UiBuilder::Rect(&endGroup->LoginBtn->gameObject(), "ErrorText", {0.5f, 1}, {0.5f, 1},
                                             above, {0, 2}, {800, 56}, false);
  mt::Text* errorLabel = UiBuilder::AddText(error, "", 34, Color{1, 0.85f, 0.85f, 1});
  errorLabel->SetBestFit(true, 16);
  // Where the error stands while offline, the world rank once the score is in.
  mt::RectTransform& endRank = UiBuilder::Rect(&endGroup->LoginBtn->gameObject(), "EndRankText", {0.5f, 1},
                                               {0.5f, 1}, above, {0, 2}, {800, 56});
  endGroup->rankText = UiBuilder::AddText(endRank, "", 38, Color::White());
  endGroup->rankText->SetBestFit(true, 16);
  endGroup->ErrorText = &error.gameObject();
  manager->endGroup = &end.gameObject();

  // The developer panel with --debug: over the start and end panels, under the pause panel
  // and the leaderboard view, which come after it in the same safe area.
  if (mt::Application::Current().config().debugPanels) MainDebugPanel::AddTo(*safeArea, *manager);

  // Pause, the leaderboard view and the advert area.
  MainPausePanel::Made pause = MainPausePanel::AddTo(*safeArea, *topBar.pauseButton, topBar.extent, *manager);

  // The words of the scene's fixed labels, in the language current when it starts.
  auto* words = scene.CreateObject("LanguageManager")->AddComponent<LanguageManager>();
  auto textOf = [](mt::RectTransform* label) { return label->gameObject().GetComponent<mt::Text>(); };
  words->continueText = pause.resumeLabel;
  words->returnTitleText = pause.returnTitleLabel;
  words->leaderBoardErrorText = errorLabel;
  words->restartText = textOf(endGroup->TryAginText);
  words->ReLoginLeaderboardText = textOf(endGroup->LoginText);
  words->leaderBoardText = manager->leaderBoardText;

  MainFeedback::AddTo(scene, *manager, *pause.pause);
}

}  // namespace mergetide
