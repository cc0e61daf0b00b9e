// support/first_run.h — what the window's controls hold on a first run: the text height,
// the time window and the layers the results are drawn on. The settings start from these
// and the inputs of every computation default to them, so that a run made from defaults
// draws what a first run of the window draws. In the bottom layer because the computations'
// inputs and the window's settings both read them.
#pragma once

namespace umbra::first_run {

inline constexpr const char* kTextHeight = "300.0";  // "文字高さ", drawing units
inline constexpr const char* kStart = "8.0";         // "時刻", hours
inline constexpr const char* kEnd = "16.0";          // "～", hours
inline constexpr const char* kInterval = "1.0";      // "間隔", hours
inline constexpr const char* kPlane = "4.0";         // "測定面の高さ", metres

// The result layers, [Layer] Jikoku to Ttateiti.
inline constexpr const char* kJikokuLayer = "KAGE_JIKOKU";      // time shadows
inline constexpr const char* kToujiLayer = "KAGE_TOUJI";        // equal-time shadows
inline constexpr const char* kHekimenLayer = "KAGE_HEKIMEN";    // wall shadows
inline constexpr const char* kHwakuLayer = "KAGE_HWAKU";        // wall frame
inline constexpr const char* kHtoujiLayer = "KAGE_HTOJI";       // kept, drawn on by nothing
inline constexpr const char* kNiniLayer = "KAGE_NINI";          // specific points
inline constexpr const char* kTenkuLayer = "KAGE_TENKU";        // sky map
inline constexpr const char* kTmemoriLayer = "KAGE_TMEMORI";    // sky map scale
inline constexpr const char* kThatchLayer = "KAGE_THATCH";      // sky map hatch
inline constexpr const char* kTsansyaLayer = "KAGE_TSANSYA";    // triangle table
inline constexpr const char* kTtateitiLayer = "KAGE_TTATEITI";  // building position table

}  // namespace umbra::first_run
