#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/GameObject.h"

namespace mt::testing {

/// Records every lifecycle callback it receives, as "<label>.<Callback>", into a shared journal.
class Probe : public Component {
 public:
  Probe(std::vector<std::string>& journal, std::string label) : journal_(&journal), label_(std::move(label)) {}

  /// Called inside Update, after recording, when set.
  std::function<void()> onUpdate;
  /// Called inside Awake, after recording, when set.
  std::function<void()> onAwake;
  /// Set by the scene builder; Awake records whether it was already set.
  int configured = 0;

  void Awake() override {
    Record("Awake");
    if (onAwake) onAwake();
  }
  void OnEnable() override { Record("OnEnable"); }
  void Start() override { Record("Start"); }
  void Update() override {
    Record("Update");
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override { Record("LateUpdate"); }
  /// Says it has nothing to do in Update (true) or has again (false).
  void RestInUpdate(bool resting) { SetResting(kIdleUpdate, resting); }
  void OnDisable() override { Record("OnDisable"); }
  void OnDestroy() override { Record("OnDestroy"); }

 private:
  void Record(const char* callback) { journal_->push_back(label_ + "." + callback); }
  std::vector<std::string>* journal_;
  std::string label_;
};

/// The entries of a journal that end with a suffix, in order.
inline std::vector<std::string> Only(const std::vector<std::string>& journal, const std::string& suffix) {
  std::vector<std::string> picked;
  for (const auto& entry : journal) {
    if (entry.size() >= suffix.size() && entry.compare(entry.size() - suffix.size(), suffix.size(), suffix) == 0)
      picked.push_back(entry);
  }
  return picked;
}

}  // namespace mt::testing
