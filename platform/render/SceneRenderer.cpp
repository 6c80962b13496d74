#include "render/SceneRenderer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "core/Application.h"
#include "core/GameObject.h"
#include "gui/Button.h"
#include "gui/Canvas.h"
#include "gui/Graphic.h"
#include "gui/Image.h"
#include "gui/RectTransform.h"
#include "gui/Text.h"
#include "input/Input.h"
#include "render/Camera.h"
#include "render/ParticleSystem.h"
#include "render/RenderTarget.h"
#include "render/SortingLayers.h"
#include "render/SpritePainter.h"
#include "render/SpriteRenderer.h"
#include "services/LocalizedTextStore.h"
#include "services/Water2D.h"

namespace mt {

// The picture of each label drawn lately, with what it was made from.
struct SceneRenderer::TextCache {
  struct Entry {
    std::string text;
    int pixelSize = 0;
    int wrapWidth = 0;
    int boxHeight = 0;
    int minSize = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
    int face = 0;  // the font face it was drawn with
    std::shared_ptr<Sprite> picture;
    Rect ink;     // the inked pixels of the picture (rows from the top)
    Vec2 extent;  // the inked width and the picture's height, in the label rectangle's units
    std::uint64_t lastFrame = 0;
  };
  std::unordered_map<const Text*, Entry> entries;
};

namespace {

// Where the game's screen lies in the target: scaled to the target's height and centred
// across it, so a wider target (a landscape window) shows more world on either side.
struct ScreenPlacement {
  float scale = 1;  // target pixels per screen pixel
  Vec2 offset;      // where the screen's origin lies in the target

  static ScreenPlacement Of(Vec2 screen, Vec2 target) {
    if (screen.x <= 0 || screen.y <= 0 || target.x <= 0 || target.y <= 0) return {};
    float scale = target.y / screen.y;
    return {scale, {(target.x - screen.x * scale) / 2, 0}};
  }
  Vec2 ToTarget(Vec2 screen) const { return screen * scale + offset; }
};

// Maps world points to target pixels through an orthographic camera.
struct WorldView {
  const Camera& camera;
  ScreenPlacement placement;

  Vec2 ToTarget(Vec3 world) const {
    return placement.ToTarget(camera.WorldToScreenPoint(world - Vec3(camera.drawOffset)));
  }
  float PixelsPerUnit() const {
    return camera.orthographicSize > 0 ? camera.screenSize().y * placement.scale / (2 * camera.orthographicSize) : 0;
  }
};

// One thing of the world to draw, in drawing order.
struct WorldItem {
  enum class Kind { Sprite, Water, WaterFront, Particles };
  int layer = 0;
  int order = 0;
  std::size_t sequence = 0;
  Kind kind = Kind::Sprite;
  const Component* component = nullptr;
};

int LayerOrAbove(const std::string& name) {
  int order = SortingLayers::OrderOf(name);
  return order >= 0 ? order : INT_MAX;
}

void DrawSprite(RenderTarget& target, const WorldView& view, const SpriteRenderer& renderer) {
  const std::shared_ptr<Sprite>& sprite = renderer.sprite;
  if (!sprite || sprite->width <= 0 || sprite->height <= 0 || renderer.color.a <= 0) return;
  // The sprite's corners in its object's space (the pivot at the origin); a flip mirrors about the pivot.
  Vec2 size = sprite->worldSize();
  size = {size.x * renderer.drawScale.x, size.y * renderer.drawScale.y};
  Vec2 low{-sprite->pivot.x * size.x, -sprite->pivot.y * size.y};
  Vec2 origin = low, axisX{size.x, 0}, axisY{0, size.y};
  if (renderer.flipX) origin.x = -low.x, axisX.x = -size.x;
  if (renderer.flipY) origin.y = -low.y, axisY.y = -size.y;
  const Transform& transform = renderer.transform();
  Vec2 o = view.ToTarget(transform.TransformPoint(Vec3(origin)));
  Vec2 x = view.ToTarget(transform.TransformPoint(Vec3(origin + axisX)));
  Vec2 y = view.ToTarget(transform.TransformPoint(Vec3(origin + axisY)));
  target.DrawImage(sprite, o, x - o, y - o, renderer.color);
}

void DrawWater(RenderTarget& target, const WorldView& view, const Water2D& water, const SceneRenderer& looks,
               bool front) {
  std::vector<Vec2> curve;
  for (Vec2 point : water.SurfacePoints()) curve.push_back(view.ToTarget(Vec3(point)));
  if (curve.size() < 2) return;
  float bottom = view.ToTarget(Vec3(Vec2{0, water.area().yMin()})).y;
  if (front) {
    target.FillBelowCurve(curve, 1e9f, bottom, looks.waterFrontColor);
    return;
  }
  target.FillBelowCurve(curve, 1e9f, bottom, looks.waterColor);
  float band = looks.waterSurfaceThickness * view.PixelsPerUnit();
  if (band > 0) target.FillBelowCurve(curve, band, bottom, looks.waterSurfaceColor);
}

void DrawParticles(RenderTarget& target, const WorldView& view, const ParticleSystem& system) {
  const float pixelsPerUnit = view.PixelsPerUnit();
  for (const ParticleSystem::Particle& particle : system.particles()) {
    if (particle.color.a <= 0) continue;
    float radius = system.WorldSize(particle) * 0.5f * pixelsPerUnit;
    target.FillDot(view.ToTarget(system.WorldPosition(particle)), radius, particle.color);
  }
}

// The smallest rectangle holding every pixel of the picture that is not clear (rows from the top):
// a wrapped picture may be as wide as its wrapping width whatever its words.
Rect InkedArea(const Sprite& picture) {
  if (picture.pixels.empty()) return {};
  int left = picture.width, right = -1, top = picture.height, bottom = -1;
  for (int row = 0; row < picture.height; ++row) {
    const std::uint8_t* line = picture.pixels.data() + static_cast<std::size_t>(row) * picture.width * 4;
    for (int column = 0; column < picture.width; ++column) {
      if (line[column * 4 + 3] == 0) continue;
      left = std::min(left, column), right = std::max(right, column);
      top = std::min(top, row), bottom = std::max(bottom, row);
    }
  }
  if (right < 0) return {};
  return {static_cast<float>(left), static_cast<float>(top), static_cast<float>(right - left + 1),
          static_cast<float>(bottom - top + 1)};
}

// A rectangle's corners in target pixels: origin (bottom-left) and the two edges from it.
struct Quad {
  Vec2 origin, axisX, axisY;
};

Quad QuadOf(const RectTransform& rect, const ScreenPlacement& placement) {
  auto corners = rect.GetWorldCorners();
  auto at = [&](int i) { return placement.ToTarget(corners[i].xy()); };
  Vec2 origin = at(0);
  return {origin, at(3) - origin, at(1) - origin};
}

// Fits a picture of that aspect (width / height) inside the quad, centred.
Quad KeepProportions(Quad quad, float aspect) {
  float width = quad.axisX.Length(), height = quad.axisY.Length();
  if (width <= 0 || height <= 0 || aspect <= 0) return quad;
  float quadAspect = width / height;
  if (quadAspect > aspect) {
    float keep = aspect / quadAspect;
    quad.origin += quad.axisX * ((1 - keep) / 2);
    quad.axisX *= keep;
  } else {
    float keep = quadAspect / aspect;
    quad.origin += quad.axisY * ((1 - keep) / 2);
    quad.axisY *= keep;
  }
  return quad;
}

void DrawUiImage(RenderTarget& target, const Image& image, const ScreenPlacement& placement, float pressedShade) {
  const RectTransform* rect = image.rectTransform();
  if (!rect) return;
  Color color = image.color();
  if (const Button* button = image.GetComponent<Button>()) {
    if (!button->interactable) {
      color.a *= 0.5f;
    } else if (button->isPressed()) {
      color.r *= pressedShade, color.g *= pressedShade, color.b *= pressedShade;
    }
  }
  if (color.a <= 0) return;
  Quad quad = QuadOf(*rect, placement);
  const std::shared_ptr<Sprite>& sprite = image.sprite();
  if (image.keepProportions && sprite && sprite->height > 0) {
    quad = KeepProportions(quad, static_cast<float>(sprite->width) / static_cast<float>(sprite->height));
  }
  target.DrawImage(sprite, quad.origin, quad.axisX, quad.axisY, color);
}

}  // namespace

SceneRenderer::SceneRenderer() : texts_(std::make_unique<TextCache>()) {}

SceneRenderer::~SceneRenderer() = default;

std::size_t SceneRenderer::textsCached() const { return texts_->entries.size(); }

Vec2 SceneRenderer::LabelExtent(const Text& label) const {
  auto found = texts_->entries.find(&label);
  if (found == texts_->entries.end() || found->second.lastFrame != frame_ || !found->second.picture) return {0, 0};
  return found->second.extent;
}

void SceneRenderer::Render(RenderTarget& target) {
  ++frame_;
  frameList_.Reset(target.size());
  Camera* camera = Camera::main();
  frameList_.Clear(camera ? camera->backgroundColor : Color::Black());
  if (camera) RenderWorld(frameList_, *camera);
  RenderCanvases(frameList_);
  // The lazy pictures this frame shows and nobody has painted yet are painted side by side
  // on the painter's workers while the frame is played, which waits only for the one in hand.
  if (SpritePainter* painter = Application::Current().Find<SpritePainter>()) {
    if (auto unpainted = frameList_.UnpaintedSprites(); !unpainted.empty()) painter->Add(unpainted, true);
  }
  hiddenCalls_ = frameList_.PlayInto(target);
  // Labels not drawn this frame let go of their pictures.
  std::erase_if(texts_->entries, [this](const auto& entry) { return entry.second.lastFrame != frame_; });
}

void SceneRenderer::RenderWorld(RenderTarget& target, const Camera& camera) {
  Vec2 screen = camera.screenSize();
  if (screen.x <= 0 || screen.y <= 0) return;
  WorldView view{camera, ScreenPlacement::Of(screen, target.size())};

  // Gather, then sort by layer, order and place in the hierarchy.
  std::vector<WorldItem> items;
  for (SpriteRenderer* renderer : GameObject::FindObjectsOfType<SpriteRenderer>()) {
    if (!renderer->enabled()) continue;
    items.push_back({renderer->sortingLayerOrder(), renderer->sortingOrder, items.size(), WorldItem::Kind::Sprite,
                     renderer});
  }
  const int waterLayer = LayerOrAbove(waterSortingLayer);
  for (Water2D* water : GameObject::FindObjectsOfType<Water2D>()) {
    if (water->enabled()) items.push_back({waterLayer, 0, items.size(), WorldItem::Kind::Water, water});
  }
  if (const int frontLayer = SortingLayers::OrderOf(waterFrontSortingLayer); frontLayer >= 0) {
    for (Water2D* water : GameObject::FindObjectsOfType<Water2D>()) {
      if (water->enabled()) items.push_back({frontLayer, 0, items.size(), WorldItem::Kind::WaterFront, water});
    }
  }
  const int particleLayer = LayerOrAbove(particleSortingLayer);
  for (ParticleSystem* system : GameObject::FindObjectsOfType<ParticleSystem>()) {
    if (system->enabled() && system->particleCount() > 0) {
      items.push_back({particleLayer, 0, items.size(), WorldItem::Kind::Particles, system});
    }
  }
  std::sort(items.begin(), items.end(), [](const WorldItem& a, const WorldItem& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    return a.sequence < b.sequence;
  });

  for (const WorldItem& item : items) {
    switch (item.kind) {
      case WorldItem::Kind::Sprite:
        DrawSprite(target, view, static_cast<const SpriteRenderer&>(*item.component));
        break;
      case WorldItem::Kind::Water:
        DrawWater(target, view, static_cast<const Water2D&>(*item.component), *this, false);
        break;
      case WorldItem::Kind::WaterFront:
        DrawWater(target, view, static_cast<const Water2D&>(*item.component), *this, true);
        break;
      case WorldItem::Kind::Particles:
        DrawParticles(target, view, static_cast<const ParticleSystem&>(*item.component));
        break;
    }
  }
}

void SceneRenderer::RenderCanvases(RenderTarget& target) {
  // Canvas world space is the game's screen; the target may be bigger (a landscape window).
  const Input& input = Application::Current().Get<Input>();
  const ScreenPlacement placement = ScreenPlacement::Of(
      {static_cast<float>(input.screenWidth()), static_cast<float>(input.screenHeight())}, target.size());
  drawnTexts_.clear();
  // The words are drawn with the face of the language the game shows them in.
  if (LocalizedTextStore* texts = Application::Current().Find<LocalizedTextStore>()) {
    text_.SetLanguage(texts->GetCurrentLanguage());
  }
  const int face = text_.faceIndex();

  for (Canvas* canvas : Canvas::RootCanvasesInDrawOrder()) {
    for (Graphic* graphic : canvas->GraphicsInDrawOrder()) {
      if (const auto* image = dynamic_cast<const Image*>(graphic)) {
        DrawUiImage(target, *image, placement, pressedShade);
        continue;
      }
      const auto* label = dynamic_cast<const Text*>(graphic);
      const RectTransform* rect = graphic->rectTransform();
      if (!label || !rect || label->text().empty() || label->color().a <= 0) continue;

      // Target pixels per unit of the label's own rectangle: the canvas's factor times any
      // scale of the label and its parents, so a scaled label is drawn crisp at its size.
      const float rasterScale =
          (rect->LayoutToWorld({0, 1, 0}) - rect->LayoutToWorld({0, 0, 0})).xy().Length() * placement.scale;
      const Rect local = rect->rect();
      if (!(rasterScale > 0)) continue;

      // The picture: kept while the string, size, wrapping, alignment and face stay.
      const int pixelSize = std::max(1, static_cast<int>(std::lround(label->fontSize() * rasterScale)));
      const int wrapWidth = std::max(0, static_cast<int>(std::lround(local.width * rasterScale)));
      const int boxHeight = std::max(0, static_cast<int>(std::lround(local.height * rasterScale)));
      const int minSize =
          label->bestFit() ? std::max(1, static_cast<int>(std::lround(label->bestFitMinSize() * rasterScale))) : 0;
      TextCache::Entry& entry = texts_->entries[label];
      if (!entry.picture || entry.text != label->text() || entry.pixelSize != pixelSize ||
          entry.wrapWidth != wrapWidth || entry.alignment != label->alignment() || entry.minSize != minSize ||
          (minSize > 0 && entry.boxHeight != boxHeight) || entry.face != face) {
        entry.text = label->text();
        entry.pixelSize = pixelSize;
        entry.wrapWidth = wrapWidth;
        entry.boxHeight = boxHeight;
        entry.minSize = minSize;
        entry.alignment = label->alignment();
        entry.face = face;
        entry.picture = text_.Render(entry.text, pixelSize, wrapWidth, entry.alignment);
        // Best fit: the largest size from the least one up whose picture fits the box (wrapped
        // lines included), found by halving; the least size when none fits.
        auto fits = [&](const std::shared_ptr<Sprite>& picture) {
          return !picture || (picture->width <= std::max(1, wrapWidth) && picture->height <= std::max(1, boxHeight));
        };
        if (minSize > 0 && minSize < pixelSize && !fits(entry.picture)) {
          int low = minSize, high = pixelSize - 1;
          std::shared_ptr<Sprite> best = text_.Render(entry.text, low, wrapWidth, entry.alignment);
          while (low < high) {
            const int size = (low + high + 1) / 2;
            auto picture = text_.Render(entry.text, size, wrapWidth, entry.alignment);
            if (fits(picture)) {
              low = size, best = std::move(picture);
            } else {
              high = size - 1;
            }
          }
          entry.picture = std::move(best);
        }
        entry.ink = entry.picture ? InkedArea(*entry.picture) : Rect{};
      }
      entry.lastFrame = frame_;
      if (!entry.picture) continue;

      // Place the picture in the rectangle by the alignment, in the rectangle's own units.
      const float width = entry.picture->width / rasterScale, height = entry.picture->height / rasterScale;
      entry.extent = {entry.ink.width / rasterScale, height};
      const int column = static_cast<int>(label->alignment()) % 3, row = static_cast<int>(label->alignment()) / 3;
      float x = column == 0 ? local.xMin() : column == 1 ? local.x + (local.width - width) / 2 : local.xMax() - width;
      float y = row == 0 ? local.yMax() - height : row == 1 ? local.y + (local.height - height) / 2 : local.yMin();
      auto toTarget = [&](float lx, float ly) { return placement.ToTarget(rect->LayoutToWorld({lx, ly, 0}).xy()); };
      Vec2 origin = toTarget(x, y);
      target.DrawImage(entry.picture, origin, toTarget(x + width, y) - origin, toTarget(x, y + height) - origin,
                       label->color());

      // What was drawn, for layout checks: the box and the inked pixels, in target pixels.
      const Rect& ink = entry.ink;
      const float pictureH = static_cast<float>(entry.picture->height);
      auto bounds = [](Vec2 a, Vec2 b) {
        return Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
      };
      DrawnText drawn;
      drawn.label = label;
      drawn.box = bounds(toTarget(local.xMin(), local.yMin()), toTarget(local.xMax(), local.yMax()));
      if (ink.width > 0 && ink.height > 0) {
        // Picture rows run top-down; the rectangle's y runs up.
        drawn.ink = bounds(toTarget(x + ink.xMin() / rasterScale, y + (pictureH - ink.yMax()) / rasterScale),
                           toTarget(x + ink.xMax() / rasterScale, y + (pictureH - ink.yMin()) / rasterScale));
      }
      drawnTexts_.push_back(drawn);
    }
  }
}

}  // namespace mt
