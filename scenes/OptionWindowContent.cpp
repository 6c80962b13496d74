/*
 * Builds the options window and its credits view as a tree of UI objects and wires them to two
 * components. The OptionWindowController receives the panels, the switch parts, the language
 * buttons and a list of label and key pairs; the SoundVolumeSlider receives the sliders and their
 * texts. Both panels append to that same list, and presses go back to the controller through click
 * listeners. The components must exist before the panels are filled, because the build steps write
 * into them and read the controller's colours. Positions are fixed distances from the box's top
 * edge, so changing one height means checking the rows below it.
 */
#include "scenes/OptionWindowContent.h"

#include <string>
#include <utility>

#include "core/Application.h"
#include "core/GameObject.h"
#include "gui/Button.h"
#include "gui/Image.h"
#include "gui/RectTransform.h"
#include "gui/Slider.h"
#include "gui/Text.h"
#include "localization/GameTexts.h"
#include "scenes/LeaderboardViewContent.h"
#include "scenes/PanelBuilder.h"
#include "scenes/UiBuilder.h"
#include "scenes/art/UiArt.h"
#include "sound/SoundVolumeSlider.h"
#include "ui/OptionWindowController.h"

namespace mergetide {
namespace {

using mt::Color;
using mt::GameObject;
using mt::RectTransform;
using mt::Vec2;

// The lowest buttons start at 1290 and are 130 high, so they end at 1420 and leave 40 units of the
// box below them. The content width leaves (880 - 760) / 2 = 60 at each side.
constexpr Vec2 kBoxSize{880, 1460};
constexpr float kContentWidth = 760;
constexpr float kBar = 26;        // height of a slider's bar
constexpr float kKnob = 84;       // a slider's knob, and the switch's
constexpr Vec2 kSwitch{150, 84};  // the vibration switch
constexpr Color kTrackColor{0.84f, 0.88f, 0.93f, 1};
constexpr Color kHeadingInk{0.2f, 0.48f, 0.75f, 1};
constexpr Color kRowBand{0.93f, 0.95f, 0.98f, 1};
const Vec2 kMiddle{0.5f, 0.5f};

// Each language named in its own words, whatever the current language.
struct LanguageEntry {
  const char* code;
  const char* name;
};
// BuildOptions loops over exactly eight entries. A ninth needs a new loop bound and a third row,
// which would start at 722 + 2 * 118 = 958 and end at 1062, over the ranking button at 984.
constexpr LanguageEntry kLanguages[] = {
    {"KR", "한국어"},   {"US", "English"}, {"JP", "日本語"},   {"CN", "中文"},
    {"FR", "Français"}, {"DE", "Deutsch"}, {"ES", "Español"}, {"RU", "Русский"},
};

// A library or font and its licence; a licence without an identifier has words of its own.
struct CreditEntry {
  const char* name;
  const char* licence;
  // Read only when licence is null. The default just fills the field for entries with an
  // identifier, so an entry with a null licence must name its own key.
  TextKey licenceWords = TextKey::StartTouchText;
};
constexpr CreditEntry kLibraries[] = {
    {"SDL2", "zlib"},
    {"SDL2_ttf", "zlib"},
    {"libpng", "libpng-2.0"},
    {"Box2D", "MIT"},
    {"OpenAL Soft", "LGPL 2.0+"},
    {"libcurl", "curl"},
    {"cpp-httplib", "MIT"},
    {"nlohmann/json", "MIT"},
    {"OpenSSL", "Apache 2.0"},
    {"SQLite", nullptr, TextKey::PublicDomainText},
    {"GoogleTest", "BSD 3-Clause"},
    {"FreeType", "FreeType (FTL)"},
};
constexpr CreditEntry kFonts[] = {{"Noto Sans CJK", "SIL OFL 1.1"}};

mt::Text* LeftLabel(RectTransform& rect, const std::string& text, int fontSize, Color color = PanelBuilder::ink) {
  mt::Text* label = UiBuilder::AddText(rect, text, fontSize, color);
  label->SetAlignment(mt::TextAnchor::MiddleLeft);
  return label;
}

// A caption the window rewrites at each language change.
mt::Text* Caption(OptionWindowController& controller, GameObject* box, const std::string& name, float top,
                  float height, TextKey key, int fontSize, Color color = PanelBuilder::ink) {
  mt::Text* label = LeftLabel(PanelBuilder::FromTop(box, name, top, {kContentWidth, height}), GameTexts::Get(key),
                              fontSize, color);
  // The text set above is the one for the language at build time. This pair of label and key is
  // what lets the controller look it up again later.
  controller.labels.push_back({label, key});
  return label;
}

// A 0 to 100 slider: a pale bar, a coloured fill with round ends, and a knob.
mt::Slider* VolumeSlider(GameObject* box, const std::string& name, float top) {
  RectTransform& track = PanelBuilder::FromTop(box, name, top, {kContentWidth, kKnob});
  UiBuilder::AddImage(track, Color::Clear());  // the whole height takes the pointer
  auto* slider = track.gameObject().AddComponent<mt::Slider>();
  GameObject* trackObject = &track.gameObject();

  // Anchors span the track's full width at mid-height, so the size adds nothing across and kBar is
  // the bar's whole height.
  RectTransform& back = UiBuilder::Rect(trackObject, name + " Background", {0, 0.5f}, {1, 0.5f}, kMiddle, {0, 0},
                                        {0, kBar});
  UiBuilder::AddImage(back, kTrackColor, false)->SetSprite(UiArt::Pill(static_cast<int>(kContentWidth), static_cast<int>(kBar)));

  // The fill runs between the centres of its two round ends.
  RectTransform& fillArea = UiBuilder::Rect(trackObject, name + " Fill Area", {0, 0.5f}, {1, 0.5f}, kMiddle, {0, 0},
                                            {-kBar, kBar});
  // Starts with no width at the left edge of the fill area, which is 760 - 26 = 734 wide and
  // begins 13 units in.
  RectTransform& fill = UiBuilder::Rect(&fillArea.gameObject(), name + " Fill", {0, 0}, {0, 1}, kMiddle, {0, 0}, {0, 0});
  UiBuilder::AddImage(fill, PanelBuilder::blue, false);
  // Each cap is a 26-unit circle centred on one end of the fill, so it reaches 13 units past it
  // and a full fill covers all 760 units of the bar. At zero width the two caps coincide as a
  // single dot. As children of the fill they follow its ends.
  for (float end : {0.0f, 1.0f}) {
    RectTransform& cap = UiBuilder::Rect(&fill.gameObject(), end == 0 ? "CapLeft" : "CapRight", {end, 0.5f},
                                         {end, 0.5f}, kMiddle, {0, 0}, {kBar, kBar});
    UiBuilder::AddImage(cap, PanelBuilder::blue, false)->SetSprite(UiArt::Pill(static_cast<int>(kBar), static_cast<int>(kBar)));
  }

  // Narrowed by the same 26 units as the fill area, so the knob's centre and the fill's end share
  // one range. The knob is 84 wide, so at either end it sticks out 42 - 13 = 29 units past the
  // bar.
  RectTransform& slide = UiBuilder::Rect(trackObject, name + " Handle Slide Area", {0, 0}, {1, 1}, kMiddle, {0, 0},
                                         {-kBar, 0});
  RectTransform& handle = UiBuilder::Rect(&slide.gameObject(), name + " Handle", {0, 0}, {0, 1}, kMiddle, {0, 0},
                                          {kKnob, 0});
  UiBuilder::AddImage(handle, Color::White(), false)->SetSprite(UiArt::Knob(static_cast<int>(kKnob)));

  slider->fillRect = &fill.gameObject();
  slider->handleRect = &handle.gameObject();
  slider->SetMaxValue(100);
  slider->SetWholeNumbers(true);
  return slider;
}

void BuildOptions(OptionWindowController& controller, SoundVolumeSlider& volumes, GameObject* box) {
  Caption(controller, box, "OptionTitle", 44, 110, TextKey::OptionsText, 68)->SetAlignment(mt::TextAnchor::MiddleCenter);

  // The volume texts start empty and go to the SoundVolumeSlider instead of controller.labels, so
  // rewriting that list does not touch them.
  volumes.bgmVolumeText = LeftLabel(PanelBuilder::FromTop(box, "BgmVolumeText", 172, {kContentWidth, 72}), "", 44);
  volumes.bgmSlider = VolumeSlider(box, "BgmSlider", 244);
  volumes.sfxVolumeText = LeftLabel(PanelBuilder::FromTop(box, "SfxVolumeText", 340, {kContentWidth, 72}), "", 44);
  volumes.sfxSlider = VolumeSlider(box, "SfxSlider", 412);

  // Vibration: the caption and a switch; the whole row takes the press.
  RectTransform& row = PanelBuilder::FromTop(box, "VibrationRow", 524, {kContentWidth, 100});
  // The clear image gives the row a surface for the pointer. The track and knob images pass false,
  // so they leave the press to the row.
  UiBuilder::AddImage(row, Color::Clear());
  row.gameObject().AddComponent<mt::Button>()->onClick.AddListener([&controller] { controller.ToggleVibration(); });
  // Stretched to the row's height and held at its left edge, 760 - 150 - 24 = 586 wide, which
  // keeps a long translation 24 units clear of the switch.
  RectTransform& caption = UiBuilder::Rect(&row.gameObject(), "VibrationText", {0, 0}, {0, 1}, {0, 0.5f}, {0, 0},
                                           {kContentWidth - kSwitch.x - 24, 0});
  controller.labels.push_back({LeftLabel(caption, GameTexts::Get(TextKey::VibrationText), 44), TextKey::VibrationText});
  RectTransform& track = UiBuilder::Rect(&row.gameObject(), "VibrationSwitch", {1, 0.5f}, {1, 0.5f}, {1, 0.5f},
                                         {0, 0}, kSwitch);
  // Built in the look of "on": the on colour here and the knob at the right end. The controller
  // gets both pointers so that it can show the other state.
  controller.vibrationTrack = UiBuilder::AddImage(track, controller.onColor, false);
  controller.vibrationTrack->SetSprite(UiArt::Pill(static_cast<int>(kSwitch.x), static_cast<int>(kSwitch.y)));
  RectTransform& knob = UiBuilder::Rect(&track.gameObject(), "VibrationKnob", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {0, 0},
                                        {kKnob, kKnob});
  UiBuilder::AddImage(knob, Color::White(), false)->SetSprite(UiArt::Knob(static_cast<int>(kKnob)));
  controller.vibrationKnob = &knob;

  // The languages, four to a row.
  Caption(controller, box, "LanguageText", 646, 72, TextKey::LanguageText, 44);
  constexpr Vec2 kLanguageButton{178, 104};
  for (int i = 0; i < 8; ++i) {
    const LanguageEntry& entry = kLanguages[i];
    // Columns are centred on the box: with a step of 178 + 16 = 194, i % 4 gives -291, -97, 97 and
    // 291, and the four buttons fill exactly 760 units. Rows start at 722 and 840.
    const float x = (static_cast<float>(i % 4) - 1.5f) * (kLanguageButton.x + 16);
    const float top = 722 + static_cast<float>(i / 4) * (kLanguageButton.y + 14);
    RectTransform& rect = UiBuilder::Rect(box, std::string("Language ") + entry.code, {0.5f, 1}, {0.5f, 1},
                                          {0.5f, 1}, {x, -top}, kLanguageButton);
    mt::Button* button = UiBuilder::AddButton(rect, controller.otherColor, entry.name, 36);
    // AddButton makes the label as a child of the button, and it is taken here as the last one.
    // Anything added to the button before this line would be picked instead.
    GameObject* labelObject = rect.gameObject().children().back().get();
    mt::RectTransform::Of(labelObject)->SetSizeDelta({-24, -16});
    controller.languageButtons.push_back(
        {entry.code, rect.gameObject().GetComponent<mt::Image>(), labelObject->GetComponent<mt::Text>()});
    // The listener keeps its own copy of the code and refers to the controller component itself,
    // so it does not depend on this function's locals.
    button->onClick.AddListener([&controller, code = std::string(entry.code)] { controller.ChangeLanguage(code); });
  }

  // Makes a full-width button and registers its label for language changes. It captures locals by
  // reference, so call it only inside this function; the click listeners below capture just the
  // controller.
  auto button = [&](const char* name, float top, float height, Color color, TextKey key, int fontSize) {
    mt::Text* label = nullptr;
    mt::Button* made = PanelBuilder::Button(box, name, top, {kContentWidth, height}, color, GameTexts::Get(key),
                                            fontSize, &label);
    controller.labels.push_back({label, key});
    return made;
  };
  button("ViewRankBtn", 984, 124, PanelBuilder::blue, TextKey::ViewRankText, 46)->onClick.AddListener([&controller] {
    controller.ViewRank();
  });
  button("CreditBtn", 1124, 124, PanelBuilder::blue, TextKey::CreditText, 46)->onClick.AddListener([&controller] {
    controller.ShowCredits();
  });
  button("OptionCloseBtn", 1290, 130, PanelBuilder::green, TextKey::CloseText, 50)
      ->onClick.AddListener([&controller] { controller.Close(); });
}

// One credits line: the name on the left, its licence on the right, every other line on a pale band.
void CreditRow(OptionWindowController& controller, GameObject* box, const CreditEntry& entry, float top, bool band) {
  RectTransform& row = PanelBuilder::FromTop(box, std::string("Credit ") + entry.name, top, {kContentWidth, 52});
  if (band) {
    UiBuilder::AddImage(row, kRowBand, false)->SetSprite(UiArt::Pill(static_cast<int>(kContentWidth), 52));
  }
  // The name covers 24 to 284 across and the licence 286 to 736, so the two columns stay 2 units
  // apart.
  RectTransform& name = UiBuilder::Rect(&row.gameObject(), "Name", {0, 0}, {0, 1}, {0, 0.5f}, {24, 0}, {260, 0});
  LeftLabel(name, entry.name, 32);
  RectTransform& licenceRect =
      UiBuilder::Rect(&row.gameObject(), "Licence", {1, 0}, {1, 1}, {1, 0.5f}, {-24, 0}, {450, 0});
  // The null test comes first because a std::string must not be built from a null pointer.
  const std::string words = entry.licence ? entry.licence : GameTexts::Get(entry.licenceWords);
  mt::Text* licence = UiBuilder::AddText(licenceRect, words, 32, PanelBuilder::ink);
  licence->SetAlignment(mt::TextAnchor::MiddleRight);
  // Only translated words need rewriting; licence identifiers read the same in every language.
  if (!entry.licence) controller.labels.push_back({licence, entry.licenceWords});
}

void BuildCredits(OptionWindowController& controller, GameObject* box) {
  Caption(controller, box, "CreditTitle", 44, 110, TextKey::CreditText, 68)->SetAlignment(mt::TextAnchor::MiddleCenter);
  PanelBuilder::Label(box, "CreditGameName", 164, {kContentWidth, 80}, "Mergetide " + mt::Application::version(), 54,
                      kHeadingInk);
  Caption(controller, box, "CreditsGameText", 244, 64, TextKey::CreditsGameText, 38)
      ->SetAlignment(mt::TextAnchor::MiddleCenter);

  Caption(controller, box, "CreditsLibrariesText", 326, 72, TextKey::CreditsLibrariesText, 42, kHeadingInk);
  // The running top lets the list grow: twelve libraries of 52 units end at 400 + 624 = 1024, the
  // fonts heading sits at 1036 and the font row runs from 1110 to 1162. That leaves 128 units
  // above the back button, enough for two more rows but not three.
  float top = 400;
  bool band = true;
  for (const CreditEntry& entry : kLibraries) {
    CreditRow(controller, box, entry, top, band);
    top += 52;
    band = !band;
  }
  Caption(controller, box, "CreditsFontsText", top + 12, 72, TextKey::CreditsFontsText, 42, kHeadingInk);
  top += 86;
  for (const CreditEntry& entry : kFonts) {
    CreditRow(controller, box, entry, top, true);
    top += 52;
  }

  mt::Text* back = nullptr;
  PanelBuilder::Button(box, "CreditBackBtn", 1290, {kContentWidth, 130}, PanelBuilder::blue,
                       GameTexts::Get(TextKey::BackText), 50, &back)
      ->onClick.AddListener([&controller] { controller.HideCredits(); });
  controller.labels.push_back({back, TextKey::BackText});
}

}  // namespace

OptionWindowController& OptionWindowContent::AddTo(mt::GameObject& safeArea) {
  RectTransform& holder = UiBuilder::Fill(&safeArea, "OptionWindowController");
  auto* controller = holder.gameObject().AddComponent<OptionWindowController>();
  // The window starts inactive while its holder stays active, so the controller sits on an active
  // object even when the window is closed.
  RectTransform& window = UiBuilder::Fill(&holder.gameObject(), "OptionWindow", false);
  auto* volumes = window.gameObject().AddComponent<SoundVolumeSlider>();
  controller->window = &window.gameObject();
  controller->volumeSliders = volumes;

  // Sibling order is drawing order, so the veil is made before the boxes to lie behind them.
  PanelBuilder::Veil(&window.gameObject(), "OptionVeil", 0.55f);
  controller->optionsPanel = &PanelBuilder::Box(&window.gameObject(), "OptionsPanel", kBoxSize);
  BuildOptions(*controller, *volumes, &controller->optionsPanel->gameObject());
  controller->creditsPanel = &PanelBuilder::Box(&window.gameObject(), "CreditsPanel", kBoxSize);
  BuildCredits(*controller, &controller->creditsPanel->gameObject());
  // Both boxes have the same size and place, so only one should be active at a time; the options
  // panel is the one left on.
  controller->creditsPanel->gameObject().SetActive(false);

  // Added after the holder so that the leaderboard lies over the options window.
  LeaderboardViewContent::AddTo(safeArea);
  return *controller;
}

}  // namespace mergetide
