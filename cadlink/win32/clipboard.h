// cadlink/win32/clipboard.h — putting text on the Windows clipboard.
#pragma once

#include <windows.h>

#include <string_view>

namespace umbra::win32 {

// Replaces the clipboard's content by the text (UTF-8 here, CF_UNICODETEXT there). The
// clipboard takes data only while a window of this process holds it open: owner is that
// window. False when the clipboard could not be opened (another program holds it).
bool SetClipboardText(HWND owner, std::string_view text);

}  // namespace umbra::win32
