#pragma once

#include <memory>

namespace mt {
struct Sprite;
}

namespace mergetide {

/// The looks of the UI, painted once per size and shared: white panels and buttons (to
/// be tinted by their images' colours) with a soft shadow, and the leaderboard badges.
/// Panels and buttons leave a margin of `shadowMargin` pixels around the shape for the
/// shadow, inside the given size.
class UiArt {
 public:
  /// Pixels left around a panel or button for its shadow.
  static constexpr int shadowMargin = 10;

  /// A white rounded panel of `width` x `height` pixels with a soft shadow; sizes are
  /// clamped to 16..2048.
  static std::shared_ptr<mt::Sprite> Panel(int width, int height, int cornerRadius);
  /// A white rounded button of `width` x `height` pixels: a raised face over a darker
  /// lip, a gloss on top and a soft shadow; sizes are clamped to 16..2048.
  static std::shared_ptr<mt::Sprite> Button(int width, int height);
  /// A flat white rounded bar of `width` x `height` pixels with fully round ends and a soft
  /// inner shade along its top (slider tracks and fills, switch tracks); sizes clamped to 8..2048.
  static std::shared_ptr<mt::Sprite> Pill(int width, int height);
  /// A white round knob `diameter` pixels across with a soft shadow, inside that size
  /// (slider handles, switch knobs); clamped to 16..512.
  static std::shared_ptr<mt::Sprite> Knob(int diameter);
  /// The pause sign: two white rounded bars on a clear ground, `size` pixels square; clamped to 16..512.
  static std::shared_ptr<mt::Sprite> PauseIcon(int size);
  /// The online badge: a green globe.
  static std::shared_ptr<mt::Sprite> BadgeOnline();
  /// The offline badge: a red globe struck through.
  static std::shared_ptr<mt::Sprite> BadgeOffline();

  /// Paints a fresh panel (not cached; sizes clamped to 16..2048, a negative corner radius taken as 0).
  static std::shared_ptr<mt::Sprite> MakePanel(int width, int height, int cornerRadius);
  /// Paints a fresh button (not cached; sizes clamped to 16..2048).
  static std::shared_ptr<mt::Sprite> MakeButton(int width, int height);
  /// Paints a fresh badge, online or offline (not cached).
  static std::shared_ptr<mt::Sprite> MakeBadge(bool online);
};

}  // namespace mergetide
