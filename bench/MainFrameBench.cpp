// The frame of "Main" beside the physics' own cost, side by side in one run: a pile of pieces
// settled in the play scene, and the same pile copied into a bare Box2D world (no engine, no
// water, no listeners) stepped by Box2D alone. Each at rest (the pile asleep), awake (every
// body woken before each frame or step) and mixed (one piece of the resting pile nudged awake
// each second of game time, so the pile wakes, settles and sleeps again, in turn).
//
// Piles: "Mixed levels" is the play benchmark's pile (60 pieces of levels 0 to 3); the
// "small" piles, for the cost per piece, hold 60 to 240 pieces of level 0 shrunk to a
// diameter of 0.5 (their animator off, so the size stays), as 240 pieces of any level
// the game has would stand above the walls.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "core/Application.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "input/Input.h"
#include "physics/PhysicsWorld.h"
#include "physics/PhysicsWorldImpl.h"
#include "physics/Rigidbody2D.h"
#include "play/Dongle.h"
#include "play/GameManager.h"
#include "render/Animator.h"
#include "scenes/MainScene.h"

namespace {

using mergetide::Dongle;
using mergetide::GameManager;

enum class Motion { Rest = 0, Awake = 1, Mixed = 2 };

constexpr float kSmallDiameter = 0.5f;
constexpr int kFramesPerNudge = 60;  // one second of frames
constexpr int kStepsPerNudge = 50;   // one second of physics steps
constexpr int kSampleEvery = 16;     // the awake bodies are counted every 16th frame or step

// "Main" with `pieces` pieces settled for 20 s: levels 0 to 3 in rows of six (the play
// benchmark's pile), or small ones in rows of fourteen. The end line is off, so that a tall
// pile ends no game; every piece is merging, so none merges away.
struct MainPile {
  std::unique_ptr<mt::Application> app;
  std::vector<Dongle*> pieces;

  MainPile(int count, bool mixedLevels) {
    mt::Log::SetEcho(false);
    mt::ApplicationConfig config;
    config.seed = 3;
    app = std::make_unique<mt::Application>(config);
    app->Get<mt::Input>().UseScriptedInput();
    app->scenes().Register("Main", [count](mt::Scene& scene) {
      mergetide::MainScene::Build(scene);
      for (const auto& root : scene.roots()) {
        if (auto* manager = root->GetComponent<GameManager>()) manager->poolSize = count + 4;
      }
    });
    app->scenes().LoadScene("Main");
    app->RunFrame();
    GameManager& manager = *mt::GameObject::FindObjectsOfType<GameManager>().front();
    manager.bottom->SetActive(true);
    if (mt::GameObject* container = mt::GameObject::Find("Container")) {
      if (mt::GameObject* line = container->FindChild("line")) line->SetActive(false);
    }
    const int levels[] = {0, 1, 2, 3};
    for (int i = 0; i < count; ++i) {
      Dongle* piece = manager.donglePool[static_cast<std::size_t>(i)];
      const int perRow = mixedLevels ? 6 : 14;
      const int row = i / perRow;
      const int column = i % perRow;
      piece->level = mixedLevels ? levels[(row + column) % 4] : 0;
      piece->gameObject().SetActive(true);
      if (!mixedLevels) {
        piece->animator->SetEnabled(false);
        piece->transform().localScale = {kSmallDiameter, kSmallDiameter, 1};
      }
      const float x = mixedLevels ? -3.5f + 1.4f * static_cast<float>(column) : -3.9f + 0.6f * static_cast<float>(column);
      const float y = mixedLevels ? -6.0f + 1.3f * static_cast<float>(row) : -6.7f + 0.6f * static_cast<float>(row);
      piece->transform().SetPosition({x, y, 0});
      piece->rigid->SetSimulated(true);
      piece->isMerge = true;
      pieces.push_back(piece);
    }
    app->RunSeconds(20);
  }

  // Pieces still inside the container (a pile that spilt over a wall measures something else).
  int Inside() const {
    int n = 0;
    for (Dongle* piece : pieces) {
      mt::Vec3 p = piece->transform().position();
      n += piece->gameObject().activeInHierarchy() && p.x > -4.2f && p.x < 4.2f && p.y > -7.0f ? 1 : 0;
    }
    return n;
  }
};

// A fresh b2World holding a copy of every body and fixture of `source`, with its gravity:
// the pile as Box2D alone would hold it.
std::unique_ptr<b2World> CopyWorld(const b2World& source) {
  auto copy = std::make_unique<b2World>(source.GetGravity());
  for (const b2Body* body = source.GetBodyList(); body; body = body->GetNext()) {
    b2BodyDef def;
    def.type = body->GetType();
    def.position = body->GetPosition();
    def.angle = body->GetAngle();
    def.linearVelocity = body->GetLinearVelocity();
    def.angularVelocity = body->GetAngularVelocity();
    def.linearDamping = body->GetLinearDamping();
    def.angularDamping = body->GetAngularDamping();
    def.allowSleep = body->IsSleepingAllowed();
    def.awake = body->IsAwake();
    def.fixedRotation = body->IsFixedRotation();
    def.bullet = body->IsBullet();
    def.enabled = body->IsEnabled();
    def.gravityScale = body->GetGravityScale();
    b2Body* made = copy->CreateBody(&def);
    for (const b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
      b2FixtureDef fixtureDef;
      fixtureDef.shape = fixture->GetShape();
      fixtureDef.friction = fixture->GetFriction();
      fixtureDef.restitution = fixture->GetRestitution();
      fixtureDef.restitutionThreshold = fixture->GetRestitutionThreshold();
      fixtureDef.density = fixture->GetDensity();
      fixtureDef.isSensor = fixture->IsSensor();
      fixtureDef.filter = fixture->GetFilterData();
      made->CreateFixture(&fixtureDef);
    }
    made->SetAwake(body->IsAwake());
  }
  return copy;
}

int AwakeDynamicBodies(const b2World& world) {
  int n = 0;
  for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
    n += b->GetType() == b2_dynamicBody && b->IsEnabled() && b->IsAwake() ? 1 : 0;
  }
  return n;
}

// One frame of "Main" (logic, physics, water, particles; no drawing) with the pile.
void MainFrame(benchmark::State& state, bool mixedLevels) {
  const int count = static_cast<int>(state.range(0));
  const auto motion = static_cast<Motion>(state.range(1));
  MainPile pile(count, mixedLevels);
  mt::PhysicsWorld& world = pile.app->Get<mt::PhysicsWorld>();
  std::size_t nudged = 0;
  int frame = 0;
  double awake = 0;
  int samples = 0;
  for (auto _ : state) {
    if (motion == Motion::Awake) {
      for (Dongle* piece : pile.pieces) piece->rigid->WakeUp();
    } else if (motion == Motion::Mixed && frame % kFramesPerNudge == 0) {
      pile.pieces[nudged++ % pile.pieces.size()]->rigid->WakeUp();
    }
    pile.app->RunFrame();
    if (frame++ % kSampleEvery == 0) {
      awake += world.awakeBodyCount();
      ++samples;
    }
  }
  state.counters["pieces"] = count;
  state.counters["inside"] = pile.Inside();
  state.counters["awake"] = samples > 0 ? awake / samples : 0;
}

// One step of a bare Box2D world holding a copy of the same settled pile, walls and areas.
void BareStep(benchmark::State& state, bool mixedLevels) {
  const int count = static_cast<int>(state.range(0));
  const auto motion = static_cast<Motion>(state.range(1));
  MainPile pile(count, mixedLevels);
  mt::PhysicsWorld& engineWorld = pile.app->Get<mt::PhysicsWorld>();
  std::unique_ptr<b2World> world = CopyWorld(engineWorld.impl().world);
  const int velocityIterations = engineWorld.velocityIterations();
  const int positionIterations = engineWorld.positionIterations();
  std::vector<b2Body*> dynamic;
  for (b2Body* b = world->GetBodyList(); b; b = b->GetNext()) {
    if (b->GetType() == b2_dynamicBody && b->IsEnabled()) dynamic.push_back(b);
  }
  // A few steps first: the copy finds its contacts and warms its solver.
  for (int i = 0; i < 10; ++i) {
    if (motion == Motion::Awake) {
      for (b2Body* b : dynamic) b->SetAwake(true);
    }
    world->Step(0.02f, velocityIterations, positionIterations);
  }
  std::size_t nudged = 0;
  int step = 0;
  double awake = 0;
  int samples = 0;
  for (auto _ : state) {
    if (motion == Motion::Awake) {
      for (b2Body* b : dynamic) b->SetAwake(true);
    } else if (motion == Motion::Mixed && step % kStepsPerNudge == 0 && !dynamic.empty()) {
      dynamic[nudged++ % dynamic.size()]->SetAwake(true);
    }
    world->Step(0.02f, velocityIterations, positionIterations);
    if (step++ % kSampleEvery == 0) {
      awake += AwakeDynamicBodies(*world);
      ++samples;
    }
  }
  state.counters["pieces"] = count;
  state.counters["awake"] = samples > 0 ? awake / samples : 0;
}

void BM_MainFrameMixedLevels(benchmark::State& state) { MainFrame(state, true); }
void BM_BareBox2DStepMixedLevels(benchmark::State& state) { BareStep(state, true); }
void BM_MainFrameSmallPieces(benchmark::State& state) { MainFrame(state, false); }
void BM_BareBox2DStepSmallPieces(benchmark::State& state) { BareStep(state, false); }

// Arguments: pieces, motion (0 rest, 1 awake, 2 mixed).
void MixedLevelsArgs(benchmark::internal::Benchmark* b) {
  b->ArgNames({"pieces", "motion"});
  for (int motion = 0; motion < 3; ++motion) b->Args({60, motion});
  b->Unit(benchmark::kMicrosecond);
}

void SmallPiecesArgs(benchmark::internal::Benchmark* b) {
  b->ArgNames({"pieces", "motion"});
  for (int motion = 0; motion < 3; ++motion) {
    for (int pieces : {60, 120, 240}) b->Args({pieces, motion});
  }
  b->Unit(benchmark::kMicrosecond);
}

}  // namespace

BENCHMARK(BM_BareBox2DStepMixedLevels)->Apply(MixedLevelsArgs);
BENCHMARK(BM_MainFrameMixedLevels)->Apply(MixedLevelsArgs);
BENCHMARK(BM_BareBox2DStepSmallPieces)->Apply(SmallPiecesArgs);
BENCHMARK(BM_MainFrameSmallPieces)->Apply(SmallPiecesArgs);
