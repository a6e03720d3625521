#pragma once

// The name each scene registers under and gives its layer. A scene opens the next one by this
// name, through SceneRegistry, without including that scene's header.
namespace bb::scenenames {

inline constexpr const char* kSplash = "SC_Splash";
inline constexpr const char* kMa = "SC_Ma";
inline constexpr const char* kTitle = "SC_Title";
inline constexpr const char* kHome = "SC_Home";
inline constexpr const char* kMenu = "SC_Menu";
inline constexpr const char* kStory = "SC_Story";
inline constexpr const char* kMain = "SC_Main";
inline constexpr const char* kBear = "SC_Bear";
inline constexpr const char* kGachaGirl = "SC_GachaGirl";
inline constexpr const char* kGacha = "SC_Gacha";
inline constexpr const char* kPresent = "SC_Present";
inline constexpr const char* kStore = "SC_Store";

}  // namespace bb::scenenames
