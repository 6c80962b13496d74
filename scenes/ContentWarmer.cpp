#include "scenes/ContentWarmer.h"

#include <functional>
#include <future>
#include <vector>

#include "scenes/art/CharacterArt.h"
#include "scenes/art/ContainerArt.h"
#include "scenes/art/CoverArt.h"
#include "scenes/art/FeedbackArt.h"
#include "scenes/art/PieceArt.h"
#include "scenes/art/TitleArt.h"
#include "scenes/art/UiArt.h"
#include "sound/SoundLibrary.h"

namespace mergetide {

void ContentWarmer::MakeAll() {
  // Every maker fills a cache of its own (thread-safe on first use), so they can run at once.
  const std::vector<std::function<void()>> makers = {
      [] { ContainerArt::Background(); },
      [] { PieceArt::All(); },
      [] {
        ContainerArt::Floor();
        ContainerArt::Wall();
        ContainerArt::EndLine();
      },
      [] {
        CharacterArt::Girl();
        CharacterArt::Child();
        UiArt::BadgeOnline();
        UiArt::BadgeOffline();
      },
      [] {
        PieceArt::FaceOf(0);
        FeedbackArt::DangerRing(0);
        FeedbackArt::GuideLine();
        FeedbackArt::LandingGhost();
        FeedbackArt::Hand();
        FeedbackArt::Spark();
      },
      [] {
        TitleArt::LogoPlate();
        TitleArt::GearIcon();
        TitleArt::NoAdsIcon();
        CoverArt::TopHalf();
        CoverArt::BottomHalf();
      },
      [] { SoundLibrary::Effects(); },
      [] { SoundLibrary::Music(); },
  };
  std::vector<std::future<void>> running;
  running.reserve(makers.size());
  for (const auto& make : makers) running.push_back(std::async(std::launch::async, make));
  for (auto& done : running) done.get();
}

}  // namespace mergetide
