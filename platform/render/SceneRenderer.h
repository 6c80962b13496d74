#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Color.h"
#include "core/Rect.h"
#include "core/Vec2.h"
#include "render/DrawList.h"
#include "render/TextRasterizer.h"

namespace mt {

class Camera;
class RenderTarget;
class Text;

/// A label as the last frame drew it, in target pixels (origin bottom-left).
struct DrawnText {
  /// The label.
  const Text* label = nullptr;
  /// Its rectangle.
  Rect box;
  /// The pixels its glyphs cover (empty when nothing showed).
  Rect ink;
};

/// Draws the loaded scenes into a render target: the world through Camera::main() (sprites
/// by sorting layer, then order; the water and the particles on their own layers), then
/// every root canvas on top in screen pixels. The game's screen is scaled to the target's
/// height and centred across it: a wider target shows more of the world on either side. Only
/// active objects and enabled components are drawn. Words are drawn with the font face of the
/// current language (LocalizedTextStore's). Text pictures are kept per label and made again
/// only when its string, size, wrapping width, alignment or face changes. A frame's calls are
/// gathered first and then played into the target, leaving out those that opaque pictures
/// drawn later hide whole (the scene under the closed transition cover).
class SceneRenderer {
 public:
  SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;
  ~SceneRenderer();

  /// The body of water (translucent, drawn over what is in it).
  Color waterColor{0.33f, 0.63f, 0.95f, 0.45f};
  /// The lighter band along the rippling surface.
  Color waterSurfaceColor{0.82f, 0.94f, 1.0f, 0.7f};
  /// Depth of the surface band, in world units.
  float waterSurfaceThickness = 0.12f;
  /// The sorting layer water is drawn on (an unknown layer: above every sprite).
  std::string waterSortingLayer = "Water";
  /// The veil of water laid over what is drawn below the surface on the layers between the
  /// water and this one, so that it looks seen through the water (only when the layer exists).
  std::string waterFrontSortingLayer = "WaterFront";
  /// The colour of that veil.
  Color waterFrontColor{0.4f, 0.72f, 1.0f, 0.18f};
  /// The sorting layer particles are drawn on (an unknown layer: above every sprite).
  std::string particleSortingLayer = "Effect";
  /// Multiplies a pressed button's colour.
  float pressedShade = 0.78f;

  /// Clears the target to the camera's background colour (black without a camera) and
  /// draws the world and the canvases. The target is not presented.
  void Render(RenderTarget& target);

  /// The text maker (for its font and its render count).
  TextRasterizer& text() { return text_; }
  /// How many labels have a kept picture.
  std::size_t textsCached() const;
  /// How many drawing calls the last Render left out as hidden under later opaque ones.
  std::size_t hiddenCalls() const { return hiddenCalls_; }
  /// The calls of the last Render, hidden ones included.
  const DrawList& lastFrame() const { return frameList_; }
  /// The labels the last Render drew, in draw order.
  const std::vector<DrawnText>& drawnTexts() const { return drawnTexts_; }
  /// The size of the words `label` showed in the last Render, in its rectangle's units: the
  /// width of their ink and the height of their lines (zero when it showed none). Compare it
  /// with the rectangle to see whether they fit.
  Vec2 LabelExtent(const Text& label) const;

 private:
  struct TextCache;

  void RenderWorld(RenderTarget& target, const Camera& camera);
  void RenderCanvases(RenderTarget& target);

  TextRasterizer text_;
  std::unique_ptr<TextCache> texts_;
  std::vector<DrawnText> drawnTexts_;
  DrawList frameList_;
  std::size_t hiddenCalls_ = 0;
  std::uint64_t frame_ = 0;
};

}  // namespace mt
