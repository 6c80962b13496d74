#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "core/Application.h"
#include "core/Subsystem.h"

namespace mt {
namespace {

// A service of its own type for each number, so that many types share the kept answers.
template <int N>
class Numbered : public Subsystem {};

// Asks at its teardown whether it, and the service installed before it, can still be found.
class Witness : public Subsystem {
 public:
  explicit Witness(std::vector<std::pair<bool, bool>>& seen) : seen_(&seen) {}
  ~Witness() override {
    Application& app = Application::Current();
    seen_->emplace_back(app.Find<Witness>() != nullptr, app.Find<Numbered<0>>() != nullptr);
  }

 private:
  std::vector<std::pair<bool, bool>>* seen_;
};

template <int... N>
std::vector<Subsystem*> FindAll(const Application& app, std::integer_sequence<int, N...>) {
  return {app.Find<Numbered<N>>()...};
}

// Service lookups keep their answers from call to call: each install, replacement and the
// teardown must show in them at once, and types that share a kept answer's place must never
// be taken for one another.
TEST(ApplicationServices, LookupsFollowInstallsReplacementsAndTheTeardown) {
  constexpr auto kinds = std::make_integer_sequence<int, 40>{};
  std::vector<std::pair<bool, bool>> seen;
  {
    Application app;
    EXPECT_EQ(app.Find<Numbered<0>>(), nullptr);
    EXPECT_EQ(app.Find<Numbered<0>>(), nullptr) << "a kept miss";
    Numbered<0>& first = app.Get<Numbered<0>>();
    EXPECT_EQ(app.Find<Numbered<0>>(), &first) << "found once installed after a miss";
    EXPECT_EQ(&app.Get<Numbered<0>>(), &first) << "Get makes it only once";

    auto& replacement = app.Install(std::make_unique<Numbered<0>>());
    EXPECT_NE(&replacement, &first);
    EXPECT_EQ(app.Find<Numbered<0>>(), &replacement) << "a replacement is found instead";

    // Forty types: every one is asked before and after it is installed, and all the others with it.
    std::vector<Subsystem*> installed = FindAll(app, kinds);
    [&]<int... N>(std::integer_sequence<int, N...>) {
      auto install = [&]<int K>(std::integral_constant<int, K>) {
        if (K != 0) {
          EXPECT_EQ(app.Find<Numbered<K>>(), nullptr) << K;
          installed[K] = &app.Get<Numbered<K>>();
        }
        EXPECT_EQ(FindAll(app, kinds), installed) << "after " << K;
      };
      (install(std::integral_constant<int, N>{}), ...);
    }(kinds);

    app.Install(std::make_unique<Witness>(seen));
  }
  // At its teardown a service is no longer found; the ones made before it still are.
  EXPECT_EQ(seen, (std::vector<std::pair<bool, bool>>{{false, true}}));
}

}  // namespace
}  // namespace mt
