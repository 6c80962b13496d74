#include "localization/GameTexts.h"

#include "core/Application.h"
#include "services/LocalizedTextStore.h"

namespace mergetide {
namespace {
mt::LocalizedTextStore& Store() { return mt::Application::Current().Get<mt::LocalizedTextStore>(); }
}  // namespace

std::string GameTexts::Get(TextKey key) { return Store().GetText(TextKeyName(key)); }

// The game's languages carry the facility's own numbers, so the two convert as they stand.
Language GameTexts::Current() { return static_cast<Language>(Store().GetCurrentLanguage()); }

void GameTexts::SetCurrent(Language language) {
  Store().SetCurrentLanguage(static_cast<mt::SystemLanguage>(language));
}

}  // namespace mergetide
