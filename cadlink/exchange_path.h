// cadlink/exchange_path.h — the exchange file's path as it is typed into the CAD's command line.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "support/message_sink.h"
#include "support/run_hooks.h"

namespace umbra {

inline constexpr const char* kCadLinkCaption = kApplicationTitle;

// The path's text when the CAD can take it whole: no control character (a line end or an
// Escape would end or cancel the command halfway) and only characters of the CAD's code
// page CP932 (others would arrive as something else). Otherwise nullopt, after telling the
// person why through messages.
std::optional<std::string> TypedExchangePath(const std::filesystem::path& path,
                                             MessageSink& messages);

}  // namespace umbra
