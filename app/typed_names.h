// app/typed_names.h — names typed in boxes that take any key (layer names, point names) on
// their way into result files.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "support/failure.h"
#include "shadow/input_field.h"

namespace umbra {

// True when the text goes through the result files' code page (CP932) unchanged and holds
// no control character (a line end would split the file's group).
bool WritableName(std::string_view text);

// The refusal naming the box, when the text is not writable.
std::optional<Failure> RefuseUnwritableName(const InputField& box, std::string_view text);

inline constexpr InputField kTimeLayerBox{"画層 (時刻)", "time layer"};

}  // namespace umbra
