/*
 * Shows short messages one at a time as a text on a rounded pill above the game's picture.
 * Messages wait in a queue; AfterUpdate retires the current one when its time is up and starts the
 * next, and the overlay callback draws whatever is current. The text and pill pictures are made at
 * the first draw of a toast and dropped when it ends. Timing uses unscaled time, so it does not
 * follow the game's time scale.
 */
#include "services/DrawnToastHost.h"

#include <algorithm>
#include <cmath>

#include "core/Log.h"
#include "core/Time.h"
#include "render/PixelPainter.h"
#include "render/RenderSystem.h"
#include "render/RenderTarget.h"
#include "render/Sprite.h"

namespace mt {
namespace {

// Proportions of a phone's toast, as fractions of the screen's height (text) and width.
constexpr float kTextHeight = 0.021f;   // of the screen's height
constexpr float kWrapWidth = 0.78f;     // of the screen's width
constexpr float kBottomGap = 0.085f;    // from the bottom of the screen to the pill's foot
constexpr float kPadX = 1.2f;           // padding, in text heights
constexpr float kPadY = 0.6f;
const Color kPillColor{0.2f, 0.2f, 0.2f, 0.88f};
const Color kTextColor{0.96f, 0.96f, 0.96f, 1};

std::shared_ptr<Sprite> PaintPill(int width, int height) {
  auto sprite = Sprite::Create("toast pill", width, height);
  PixelPainter painter(*sprite);
  // A radius of half the height rounds the ends fully. The pill is painted white so that the tint
  // given at drawing sets its colour.
  painter.FillRoundedRect({0, 0}, {static_cast<float>(width), static_cast<float>(height)},
                          static_cast<float>(height) / 2, PixelPainter::Brush::Solid(Color::White()));
  return sprite;
}

}  // namespace

DrawnToastHost::DrawnToastHost(RenderSystem& render) : render_(render) {
  overlay_ = render_.AddOverlay([this](RenderTarget& target) { DrawToasts(target); });
}

// The overlay's callback holds `this`, so it must be removed before the object goes.
DrawnToastHost::~DrawnToastHost() { render_.RemoveOverlay(overlay_); }

void DrawnToastHost::ShowToastMessage(std::string message, ToastLength length) {
  queue_.push_back({std::move(message), length});
}

// showing_ is set only after a record was pushed, so back() is valid whenever it is true.
const ToastRecord* DrawnToastHost::current() const { return showing_ ? &shown_.back() : nullptr; }

float DrawnToastHost::opacity() const {
  const ToastRecord* toast = current();
  if (!toast) return 0;
  const double now = Time::unscaledTime();
  const double in = (now - toast->shownAt) / fadeSeconds;
  const double out = (toast->hiddenAt - now) / fadeSeconds;
  // The nearer end of the toast decides: a quarter of fadeSeconds after shownAt, `in` is 0.25, and
  // that is the opacity unless the end is closer still. Past hiddenAt `out` is negative and clamps
  // to 0.
  return static_cast<float>(std::clamp(std::min(in, out), 0.0, 1.0));
}

void DrawnToastHost::AfterUpdate() {
  const double now = Time::unscaledTime();
  if (showing_ && now >= shown_.back().hiddenAt) {
    showing_ = false;
    // Dropping the pictures makes DrawToasts paint new ones for the next message, which may start
    // in this same call.
    text_.reset();
    pill_.reset();
  }
  if (showing_ || queue_.empty()) return;
  Pending next = std::move(queue_.front());
  queue_.pop_front();
  ToastRecord record;
  record.message = std::move(next.message);
  record.length = next.length;
  record.shownAt = now;
  // Counted from the moment the toast leaves the queue, so time spent waiting does not shorten it.
  record.hiddenAt = now + DurationOf(record.length);
  Log::Info("Toast: " + record.message);
  shown_.push_back(std::move(record));
  showing_ = true;
}

void DrawnToastHost::DrawToasts(RenderTarget& target) {
  const ToastRecord* toast = current();
  const float alpha = opacity();
  if (!toast || alpha <= 0) return;
  const Vec2 size = target.size();
  // A screen 1920 high gives 40.32, rounded to 40; the padding then adds 96 to the text's width
  // and 48 to its height. Very small screens still get a height of 8.
  const int textHeight = std::max(8, static_cast<int>(std::lround(size.y * kTextHeight)));

  // The pictures are made once per toast (again only if the screen's size changes).
  if (!text_ || pictureHeight_ != textHeight) {
    pictureHeight_ = textHeight;
    const int wrap = static_cast<int>(size.x * kWrapWidth);
    text_ = render_.renderer().text().Render(toast->message, textHeight, wrap, TextAnchor::MiddleCenter);
    // A text that cannot be drawn leaves text_ null, so it is tried again at the next draw while
    // the toast runs out its time.
    if (!text_) return;
    const int width = text_->width + static_cast<int>(2 * kPadX * textHeight);
    const int height = text_->height + static_cast<int>(2 * kPadY * textHeight);
    pill_ = PaintPill(width, height);
  }
  if (!text_ || !pill_) return;

  // The pill stands centred above the bottom edge, the text in its middle.
  const Vec2 pillOrigin{std::round((size.x - static_cast<float>(pill_->width)) / 2), std::round(size.y * kBottomGap)};
  Color pill = kPillColor;
  // The fade scales the colour's own alpha: at half opacity the pill is drawn with 0.44.
  pill.a *= alpha;
  target.DrawImage(pill_, pillOrigin, {static_cast<float>(pill_->width), 0}, {0, static_cast<float>(pill_->height)},
                   pill);
  const Vec2 textOrigin = pillOrigin + Vec2{std::round((static_cast<float>(pill_->width - text_->width)) / 2),
                                            std::round((static_cast<float>(pill_->height - text_->height)) / 2)};
  Color ink = kTextColor;
  ink.a *= alpha;
  target.DrawImage(text_, textOrigin, {static_cast<float>(text_->width), 0}, {0, static_cast<float>(text_->height)},
                   ink);
}

}  // namespace mt
