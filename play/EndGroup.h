#pragma once

#include <string>

#include "core/Component.h"
#include "localization/TextKey.h"

namespace mt {
class RectTransform;
class Text;
}

namespace mergetide {

class GameManager;

/// The end panel: adapts its layout to tablets when first shown, submits the score
/// when the player is signed in, and offers a sign-in retry and a restart.
class EndGroup : public mt::Component {
 public:
  mt::RectTransform* ResultTextImg = nullptr;  ///< result title (editor)
  mt::RectTransform* ScoreWindow = nullptr;    ///< score lines' window (editor)
  mt::RectTransform* LoginBtn = nullptr;       ///< sign-in / leaderboard button (editor)
  mt::RectTransform* LoginText = nullptr;      ///< its label (editor)
  mt::RectTransform* TryAginBtn = nullptr;     ///< retry button (editor)
  mt::RectTransform* TryAginText = nullptr;    ///< its label (editor)
  mt::GameObject* ErrorText = nullptr;         ///< shown when not signed in (editor)
  GameManager* manager = nullptr;              ///< the controller (editor)
  /// Canvas units per unit of the tablet layout's sizes and positions (editor): the scene's
  /// units are finer than the ones those numbers were made in.
  float tabletUnit = 1;
  mt::Text* rankText = nullptr;                ///< the world-rank line, filled once the score is in (editor)

  /// Signs in if needed; when signed in submits the score and, with showBoard, opens the board.
  void LoginCheck(bool showBoard);

  void Start() override;
  /// Sends the characters off the screen while the panel shows.
  void OnEnable() override;

 private:
  void SetLoginLabel(TextKey key);
  void ShowRank(const std::string& rank);
};

}  // namespace mergetide
