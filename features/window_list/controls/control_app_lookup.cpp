#include "features/window_list/controls/control_app_lookup.h"

#include "core/localization.h"
#include "core/model/model.h"
#include "features/window_list/controls/control_app_texts.h"

namespace window_list {

namespace {

std::string text(const core::TextKey& key) { return core::localizedString(key); }

void face(WindowListControlButtonState& b, const std::string& base, const core::TextKey& tip,
          const ApplicationControlsInput& in, bool enabled = true) {
  b.defaultTitle.clear();
  b.defaultImage = controlImageName(base, in.systemVersion, true);
  b.defaultEnabled = enabled;
  b.toolTip = text(tip);
}

void right(WindowListControlButtonState& b, const std::string& base, const std::string& rightText,
           const ApplicationControlsInput& in) {
  if (!in.rightClick) return;
  b.rightImage = controlImageName(base, in.systemVersion, true);
  b.rightEnabled = true;
  b.rightToolTip = rightText;
}

void volumeSlider(WindowListControlState& state, std::int32_t volume, const ApplicationControlsInput& in) {
  auto& s = state.slider;
  s.kind = WindowListSliderKind::volume;
  s.leftImage = controlImageName("VolumeDown", in.systemVersion, in.templateSliderImages);
  s.rightImage = controlImageName("VolumeUp", in.systemVersion, in.templateSliderImages);
  if (!in.templateSliderImages) {
    s.leftPressedImage = controlImageName("VolumeDown", in.systemVersion, false, true);
    s.rightPressedImage = controlImageName("VolumeUp", in.systemVersion, false, true);
  }
  if (volume < 0) {
    s.value = kControlSliderRestValue;
    s.enabled = false;
    return;
  }
  s.value = s.before = volume;
  s.enabled = true;
}

bool seekTimeHasImage(std::int32_t seconds) {
  return seconds == 5 || seconds == 10 || seconds == 15 || seconds == 30 || seconds == 60;
}

}  // namespace

ControlScriptRunner modelControlScriptRunner(core::Model& model) {
  return [&model](const std::string& source, int timeout, const std::string& identifier) {
    bool error = true;
    auto result = model.appleScript(source, timeout, &error, &identifier);
    if (error) return std::optional<std::string>();
    return result;
  };
}

void applyPlayerLookup(const PlayerLookup& a, bool music, const ApplicationControlsInput& in,
                       WindowListControlState& state) {
  auto& b = state.buttons;
  const bool playing = a.playerState == kPlayerPlaying;
  face(b[0], "PlayerPrevious", texts::kControlPrevious, in);
  face(b[1], playing ? "Pause" : "Play", playing ? texts::kControlPause : texts::kControlPlay, in);
  face(b[2], "PlayerNext", texts::kControlNext, in);
  const bool running = a.playerState == kPlayerPlaying || a.playerState == kPlayerPaused;
  if (running) {
    right(b[0], "SkipBack10s", "10" + text(texts::kControlStepBack), in);
    if (music) right(b[1], "PlayerStop", text(texts::kControlStop), in);
    right(b[2], "SkipAhead10s", "10" + text(texts::kControlStepAhead), in);
  } else if (music && a.playerState != kPlayerStopped) {
    right(b[1], "PlayerStop", text(texts::kControlStop), in);
  }
  volumeSlider(state, a.volume, in);
  if (music && (a.playerState == kPlayerStopped || in.iTunesTrackString.empty()))
    state.trackText = playerTrackText(a.name, a.artist);
}

void applyQuickTimeLookup(const QuickTimeLookup& a, const ApplicationControlsInput& in, WindowListControlState& state) {
  auto& b = state.buttons;
  const bool feature = in.quickTimePlayerFeature;
  const auto seek = [&](WindowListControlButtonState& button, int n, std::int32_t seconds, const char* base,
                        const core::TextKey& tip) {
    button.toolTip = std::to_string(seconds) + text(tip);
    if (seconds == 0 || !seekTimeHasImage(seconds)) {
      button.defaultTitle = std::to_string(n);
      button.defaultImage.clear();
      button.defaultEnabled = false;
      return;
    }
    button.defaultTitle.clear();
    button.defaultImage = controlImageName(base + std::to_string(seconds) + "s", in.systemVersion, true);
    button.defaultEnabled = true;
  };
  if (feature) {
    seek(b[0], 1, in.backwardSeekSeconds, "SkipBack", texts::kControlStepBack);
    seek(b[2], 3, in.forwardSeekSeconds, "SkipAhead", texts::kControlStepAhead);
    right(b[0], "PlayerPrevious", text(texts::kControlRewind), in);
    right(b[2], "PlayerNext", text(texts::kControlFastForward), in);
  } else {
    face(b[0], "PlayerPrevious", texts::kControlRewind, in);
    face(b[2], "PlayerNext", texts::kControlFastForward, in);
  }
  face(b[1], a.playing ? "Pause" : "Play", a.playing ? texts::kControlPause : texts::kControlPlay, in);
  right(b[1], a.looping ? "LoopOn" : "LoopOff", text(a.looping ? texts::kControlLoopOff : texts::kControlLoopOn), in);
  // The third answer is the volume times 1000, the slider shows percent.
  volumeSlider(state, a.volumeTimes1000 < 0 ? -1 : a.volumeTimes1000 / 10, in);
  state.quickTimePlayer = true;
  state.quickTimePlayerLooping = a.looping;
  state.quickTimePlayerExtension = feature;
}

void applyTabLookup(const TabLookup& a, const ApplicationControlsInput& in, WindowListControlState& state) {
  auto& b = state.buttons;
  const bool tabs = a.tabCount >= 2;
  face(b[0], "TabPrevious", texts::kControlShowPreviousTab, in, tabs);
  face(b[1], "Refresh", texts::kControlReloadPage, in);
  face(b[2], "TabNext", texts::kControlShowNextTab, in, tabs);
  right(b[0], "Back", text(texts::kControlBack), in);
  if (tabs) right(b[1], "Stop", text(texts::kControlCloseTab), in);
  right(b[2], "Forward", text(texts::kControlForward), in);
  if (a.chromeID >= 1) state.chromeID = a.chromeID;
}

void applyMediaPlayerState(const platform::MediaPlayerState& player, const std::string& name,
                           const ApplicationControlsInput& in, WindowListControlState& state) {
  if (player.video) {
    QuickTimeLookup v;
    v.playing = player.playback == platform::MediaPlayback::Playing;
    v.volumeTimes1000 = player.volume < 0 ? -1 : player.volume * 10;
    v.looping = player.loop && *player.loop != platform::MediaLoop::None;
    applyQuickTimeLookup(v, in, state);
    // Those are the video application's own record keys; this player keeps its controls apart.
    state.quickTimePlayer = state.quickTimePlayerLooping = state.quickTimePlayerExtension = false;
    MediaVideoControls controls;
    controls.seekFeature = in.quickTimePlayerFeature;
    controls.backwardSeekSeconds = in.backwardSeekSeconds;
    controls.forwardSeekSeconds = in.forwardSeekSeconds;
    if (player.loop) {
      controls.looping = v.looping;
    } else {
      // A player without a loop setting offers no loop toggle.
      WindowListControlButtonState& b = state.buttons[1];
      b.rightImage.clear();
      b.rightEnabled = false;
      b.rightToolTip.clear();
    }
    state.mediaVideo = controls;
    state.mediaPlayer = name;
    return;
  }
  PlayerLookup a;
  a.playerState = player.playback == platform::MediaPlayback::Playing  ? kPlayerPlaying
                  : player.playback == platform::MediaPlayback::Paused ? kPlayerPaused
                                                                       : kPlayerStopped;
  a.volume = player.volume;
  a.name = player.title;
  a.artist = player.artist;
  // Not the music application: the track text known for it says nothing about this player.
  ApplicationControlsInput own = in;
  own.iTunesTrackString.clear();
  applyPlayerLookup(a, true, own, state);
  state.mediaPlayer = name;
}

ApplicationControlsSettled lookupMediaPlayerControls(platform::MediaPlayers& players, const std::string& name,
                                                     const ApplicationControlsInput& in,
                                                     WindowListControlState& state) {
  const std::optional<platform::MediaPlayerState> player = players.state(name);
  if (!player) return {};
  applyMediaPlayerState(*player, name, in, state);
  return {true, true};
}

ApplicationControlsSettled lookupApplicationControls(const ApplicationControlsInput& in, WindowListControlState& state,
                                                     const ControlScriptRunner& run) {
  constexpr int kLookupTimeout = 1;
  switch (in.kind) {
    case WindowListControlKind::musicApp: {
      const auto a = readMusicLookup(run(musicLookupScript(in.systemVersion), kLookupTimeout, in.identifier));
      if (!a) return {};
      applyPlayerLookup(*a, true, in, state);
      return {true, true};
    }
    case WindowListControlKind::spotify: {
      const auto a = readSpotifyLookup(run(spotifyLookupScript(), kLookupTimeout, in.identifier));
      if (!a) return {};
      applyPlayerLookup(*a, false, in, state);
      return {true, true};
    }
    case WindowListControlKind::quickTimePlayer: {
      const auto a = readQuickTimeLookup(run(quickTimeLookupScript(in.number), kLookupTimeout, in.identifier));
      state.quickTimePlayerExtension = in.quickTimePlayerFeature;
      if (!a) return {};
      applyQuickTimeLookup(*a, in, state);
      return {true, true};
    }
    case WindowListControlKind::safari:
    case WindowListControlKind::chrome: {
      const bool chrome = in.kind == WindowListControlKind::chrome;
      const bool byTitle = chrome && in.chromeID <= 0;
      const std::string source = byTitle ? chromeLookupByTitleScript(in.title)
                                         : browserTabCountScript(chrome, chrome ? in.chromeID : in.number);
      const auto a = readTabLookup(run(source, kLookupTimeout, in.identifier), byTitle);
      if (!a) return {};
      applyTabLookup(*a, in, state);
      return {true, false};
    }
    default: return {};
  }
}

ApplicationControlsLookup makeApplicationControlsLookup(ControlScriptRunner run) {
  return [run = std::move(run)](const ApplicationControlsInput& in, WindowListControlState& state) {
    return lookupApplicationControls(in, state, run);
  };
}

}  // namespace window_list
