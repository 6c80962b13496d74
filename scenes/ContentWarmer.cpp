#include "scenes/ContentWarmer.h"

#include "core/Application.h"
#include "render/Sprite.h"
#include "render/SpritePainter.h"
#include "scenes/art/CharacterArt.h"
#include "scenes/art/ContainerArt.h"
#include "scenes/art/CoverArt.h"
#include "scenes/art/FeedbackArt.h"
#include "scenes/art/PieceArt.h"
#include "scenes/art/TitleArt.h"
#include "scenes/art/UiArt.h"

namespace mergetide {

std::vector<std::shared_ptr<mt::Sprite>> ContentWarmer::FixedLooks() {
  // What the first frame of either scene shows, the backdrop (the largest) first; then the
  // rest of the play field; then what only play shows later (faces, hints, danger rings).
  std::vector<std::shared_ptr<mt::Sprite>> looks = {
      ContainerArt::Background(), CoverArt::TopHalf(),  CoverArt::BottomHalf(), TitleArt::LogoPlate(),
      CharacterArt::Girl(),       CharacterArt::Child(), TitleArt::GearIcon(),   TitleArt::NoAdsIcon(),
      ContainerArt::Floor(),      ContainerArt::Wall(),  ContainerArt::EndLine(), UiArt::BadgeOnline(),
      UiArt::BadgeOffline(),
  };
  const auto& pieces = PieceArt::All();
  looks.insert(looks.end(), pieces.begin(), pieces.end());
  for (auto later : {FeedbackArt::GuideLine(), FeedbackArt::LandingGhost(), FeedbackArt::Hand(), FeedbackArt::Spark()}) {
    looks.push_back(later);
  }
  for (int level : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 999}) looks.push_back(PieceArt::FaceOf(level));
  for (int filled = 0; filled <= FeedbackArt::ringFrames; ++filled) looks.push_back(FeedbackArt::DangerRing(filled));
  return looks;
}

void ContentWarmer::PaintAhead() {
  if (!mt::Application::HasCurrent()) return;
  if (auto* painter = mt::Application::Current().Find<mt::SpritePainter>()) painter->AddAfterFirstFrame(FixedLooks());
}

}  // namespace mergetide
