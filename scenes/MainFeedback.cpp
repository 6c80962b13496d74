/*
 * Creates the play scene's visual feedback and wires it to the GameManager: merge labels and the
 * burst, danger marks, the aim guide, the first-game hint and the new-best celebration. Screen
 * labels live on a canvas of their own, marks in the field are world sprites, and the celebration
 * hangs inside the end panel's score window. The looks are made ahead and mostly start hidden, for
 * the components to show. The manager's line and end group must be set before AddTo runs, because
 * both are read during the build.
 */
#include "scenes/MainFeedback.h"

#include <memory>
#include <string>
#include <utility>

#include "core/Application.h"
#include "core/GameObject.h"
#include "core/Layers.h"
#include "core/Scene.h"
#include "gui/Image.h"
#include "gui/RectTransform.h"
#include "gui/Text.h"
#include "localization/TextKey.h"
#include "play/AimGuide.h"
#include "play/DangerDisplay.h"
#include "play/EndGroup.h"
#include "play/FirstGameHint.h"
#include "play/GameManager.h"
#include "play/MergeFeedback.h"
#include "play/NewBestCelebration.h"
#include "render/ParticleSystem.h"
#include "render/Sprite.h"
#include "render/SpriteRenderer.h"
#include "scenes/MainScene.h"
#include "scenes/UiBuilder.h"
#include "scenes/art/FeedbackArt.h"
#include "scenes/art/PieceArt.h"
#include "scenes/art/UiArt.h"
#include "services/LocalizedTextStore.h"
#include "ui/FocusPause.h"
#include "ui/PausePanel.h"

namespace mergetide {
namespace {

using mt::Color;
using mt::GameObject;
using mt::Vec2;

constexpr int kPops = 8;
// Each mark uses one ring, one glow and one face with the same index, so 8 means 24 sprite
// renderers.
constexpr int kRings = 8;
constexpr int kSparks = 18;

// The words are looked up once, while the scene is built, so what is stored from here does not
// follow a later change of language by itself.
std::string Text(TextKey key) {
  return mt::Application::Current().Get<mt::LocalizedTextStore>().GetText(TextKeyName(key));
}

// Overlays are looks only: off the "UI" layer and never raycast targets.
void LooksOnly(GameObject& object) {
  // Sets the layer on the object and, by recursion, on everything below it at this moment. A child
  // added after the call keeps the layer it was made with, so call this once the tree is complete.
  object.layer = mt::Layers::Default;
  for (auto& child : object.children()) LooksOnly(*child);
}

mt::SpriteRenderer* WorldSprite(mt::Scene& scene, const std::string& name, std::shared_ptr<mt::Sprite> sprite,
                                const char* layer, int order, Color color) {
  // The object stays active and only its renderer is off, so showing the sprite means enabling the
  // renderer, not activating the object.
  GameObject* object = scene.CreateObject(name);
  auto* renderer = object->AddComponent<mt::SpriteRenderer>();
  renderer->sprite = std::move(sprite);
  renderer->sortingLayerName = layer;
  renderer->sortingOrder = order;
  renderer->color = color;
  renderer->SetEnabled(false);
  return renderer;
}

// A label with a dark copy under it, anchored at the overlay's bottom-left corner.
MergeFeedback::PopLabel Label(GameObject* overlay, const std::string& name, int fontSize, Color color,
                              Color shadowColor, bool active = false) {
  MergeFeedback::PopLabel pop;
  // The pivot is the label's centre, so an anchored position of {100, 200} puts the centre 100
  // right of and 200 above the overlay's bottom-left corner.
  pop.rect = &UiBuilder::Rect(overlay, name, {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {620, 140}, active);
  // The shadow must be made before the label, since later siblings are drawn on top. It is moved 3
  // right and 5 down, and both are children of the rectangle, so moving that moves the pair.
  mt::RectTransform& shadow = UiBuilder::Fill(&pop.rect->gameObject(), name + " Shadow");
  shadow.SetAnchoredPosition({3, -5});
  pop.shadow = UiBuilder::AddText(shadow, "", fontSize, shadowColor);
  pop.label = UiBuilder::AddText(UiBuilder::Fill(&pop.rect->gameObject(), name + " Text"), "", fontSize, color);
  return pop;
}

void AddMergeFeedback(mt::Scene& scene, GameObject& root, GameObject* overlay, GameManager& manager) {
  auto* feedback = root.AddComponent<MergeFeedback>();
  feedback->manager = &manager;
  for (int i = 0; i < kPops; ++i) {
    feedback->pops.push_back(Label(overlay, "Pop " + std::to_string(i), 64, Color{1, 0.87f, 0.32f, 1},
                                   Color{0.32f, 0.13f, 0.02f, 0.8f}));
  }
  feedback->chain = Label(overlay, "Chain", 70, Color{1, 0.6f, 0.42f, 1}, Color{0.36f, 0.1f, 0.08f, 0.8f});
  feedback->chainWord = Text(TextKey::ChainText);
  // A point in the field, 1.3 units below MainScene::lineY, although the label itself lives on the
  // canvas; it has to be converted before it can serve as an anchored position.
  feedback->chainAnchor = {0, MainScene::lineY - 1.3f, 0};

  // The burst is a world object and not part of the overlay, so its sizes and speeds are in world
  // units.
  GameObject* burstObject = scene.CreateObject("BigBurst");
  auto* burst = burstObject->AddComponent<mt::ParticleSystem>();
  // A reference, so the lines below change the system's own settings and not a copy.
  mt::ParticleSystemSettings& s = burst->settings;
  s.duration = 1.0f;
  s.burstCount = 48;
  s.startLifetime = {0.5f, 1.1f};
  s.startSpeed = {1.0f, 2.8f};
  s.startSize = {0.04f, 0.1f};
  s.startColor = Color{1.0f, 0.86f, 0.42f, 1};
  s.gravityModifier = 0.12f;
  s.shape = mt::ParticleSystemShape::Circle;
  s.radius = 0.35f;
  s.emitFromEdge = true;
  s.alphaAtDeath = 0;
  s.sizeAtDeath = 0.25f;
  feedback->bigBurst = burst;
}

void AddDanger(mt::Scene& scene, GameManager& manager) {
  auto* danger = scene.CreateObject("DangerDisplay")->AddComponent<DangerDisplay>();
  danger->manager = &manager;
  // Both the line and its renderer may be absent; then DangerDisplay keeps its own default line
  // colour. The colour is copied here, so the line must already have its final look.
  if (manager.line) {
    danger->line = manager.line->GetComponent<mt::SpriteRenderer>();
    if (danger->line) danger->lineColor = danger->line->color;
  }
  // The bound is inclusive, giving ringFrames + 1 sprites: index 0 has nothing filled and the last
  // index is the full ring.
  for (int i = 0; i <= FeedbackArt::ringFrames; ++i) danger->ringFrames.push_back(FeedbackArt::DangerRing(i));
  for (int level = 0; level <= 10; ++level) danger->faceSprites.push_back(PieceArt::FaceOf(level));
  // Level 999 follows levels 0 to 10 and so lies at index 11. The level works as an index only up
  // to 10; 999 must be mapped to the last entry.
  danger->faceSprites.push_back(PieceArt::FaceOf(999));
  for (int i = 0; i < kRings; ++i) {
    // The rings are made without a sprite, as are the glows and faces, so one must be assigned
    // before they are shown. The ring's "Effect" layer is separate from the "Dongle" layer, where
    // the face's order 5 puts it over the glow's 4.
    danger->rings.push_back(
        WorldSprite(scene, "DangerRing " + std::to_string(i), nullptr, "Effect", 5, Color::White()));
    danger->glows.push_back(WorldSprite(scene, "DangerGlow " + std::to_string(i), nullptr, "Dongle", 4,
                                        Color::White()));
    danger->faces.push_back(WorldSprite(scene, "DangerFace " + std::to_string(i), nullptr, "Dongle", 5,
                                        Color::White()));
  }
}

void AddAimAndHint(mt::Scene& scene, GameManager& manager) {
  auto* aim = scene.CreateObject("AimGuide")->AddComponent<AimGuide>();
  aim->manager = &manager;
  aim->floorTop = MainScene::floorTop;
  // Negative orders put the guide behind sprites of order 0 and up on the "Dongle" layer, with the
  // line at -2 under the ghost at -1.
  aim->line = WorldSprite(scene, "AimLine", FeedbackArt::GuideLine(), "Dongle", -2, Color{1, 1, 1, 0.6f});
  aim->ghost = WorldSprite(scene, "AimGhost", FeedbackArt::LandingGhost(), "Dongle", -1, Color{1, 1, 1, 0.55f});

  auto* hint = scene.CreateObject("FirstGameHint")->AddComponent<FirstGameHint>();
  hint->manager = &manager;
  // Order 10 keeps the hand above the danger rings, which use order 5 on the same layer.
  hint->hand = WorldSprite(scene, "HintHand", FeedbackArt::Hand(), "Effect", 10, Color::White());
  hint->fingerY = MainScene::hangY - 0.55f;
  hint->swing = 1.6f;
}

void AddNewBest(GameObject& root, GameManager& manager) {
  // Without an end group, its component or its score window there is nothing to attach to, and the
  // celebration is left out altogether.
  EndGroup* end = manager.endGroup ? manager.endGroup->GetComponent<EndGroup>() : nullptr;
  if (!end || !end->ScoreWindow) return;
  auto* celebration = root.AddComponent<NewBestCelebration>();
  celebration->manager = &manager;
  celebration->endPanel = manager.endGroup;

  // A gold ribbon across the top edge of the score window, sparks behind it, and the
  // previous best beside the new one at the window's foot.
  const Vec2 middle{0.5f, 0.5f};
  GameObject* window = &end->ScoreWindow->gameObject();
  mt::RectTransform& group = UiBuilder::Fill(window, "NewBest", false);
  celebration->group = &group.gameObject();
  // A rectangle of zero size serves as the point the sparks start from. It shares the ribbon's
  // centre, 6 above the window's top edge, and is made first so that the sparks are drawn behind
  // the ribbon.
  mt::RectTransform& burst = UiBuilder::Rect(&group.gameObject(), "NewBestSparks", {0.5f, 1}, {0.5f, 1}, middle,
                                             {0, 6}, {0, 0});
  const Color sparkColors[] = {Color{1, 0.86f, 0.35f, 1}, Color::White(), Color{1, 0.6f, 0.72f, 1}};
  for (int i = 0; i < kSparks; ++i) {
    mt::RectTransform& spark = UiBuilder::Rect(&burst.gameObject(), "Spark " + std::to_string(i), middle, middle,
                                               middle, {0, 0}, {78, 78});
    // The three colours repeat, so the 18 sparks have six of each; spark 4, for example, takes
    // index 1, white.
    UiBuilder::AddImage(spark, sparkColors[i % 3], false)->SetSprite(FeedbackArt::Spark());
    celebration->sparks.push_back(&spark);
  }
  mt::RectTransform& ribbon = UiBuilder::Rect(&group.gameObject(), "NewBestRibbon", {0.5f, 1}, {0.5f, 1}, middle,
                                              {0, 6}, {520, 118});
  UiBuilder::AddImage(ribbon, Color{1, 0.78f, 0.3f, 1}, false)->SetSprite(UiArt::Button(520, 118));
  UiBuilder::AddText(UiBuilder::Fill(&ribbon.gameObject(), "NewBestText"), Text(TextKey::NewBestText), 54,
                     Color{0.45f, 0.22f, 0.02f, 1});
  celebration->ribbon = &ribbon;
  // Stretched across the window with 40 free at each side. Its centre is 52 above the bottom edge
  // and it is 48 high, so it covers 28 to 76.
  mt::RectTransform& previous = UiBuilder::Rect(&group.gameObject(), "PreviousBest", {0, 0}, {1, 0}, middle,
                                                {0, 52}, {-80, 48});
  celebration->previousText = UiBuilder::AddText(previous, "", 38, Color{0.3f, 0.36f, 0.5f, 1});
  // This group hangs under the score window, outside the feedback canvas, so the call at the end
  // of AddTo does not reach it.
  LooksOnly(group.gameObject());
}

}  // namespace

void MainFeedback::AddTo(mt::Scene& scene, GameManager& manager, PausePanel& pause) {
  // Under the top bar and the panels: the main canvas is drawn after this one.
  GameObject* canvas = UiBuilder::Canvas(scene, "FeedbackCanvas", -1);
  GameObject* overlay = &UiBuilder::Fill(canvas, "FeedbackOverlay").gameObject();

  AddMergeFeedback(scene, *canvas, overlay, manager);
  AddDanger(scene, manager);
  AddAimAndHint(scene, manager);
  AddNewBest(*canvas, manager);
  // Runs after all the labels have been added, so that the whole canvas tree is covered.
  LooksOnly(*canvas);

  auto* focus = canvas->AddComponent<FocusPause>();
  focus->manager = &manager;
  focus->pausePanel = &pause;
}

}  // namespace mergetide
