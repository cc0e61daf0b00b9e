// app/run_messages.h — the message box texts that several pages show before a run starts.
#pragma once

namespace umbra {

inline constexpr const char* kNoBuildingsMessage = "建物データがありません．";
inline constexpr const char* kNoPointsMessage = "測定点データがありません．";

}  // namespace umbra
