// cadlink/win32/clipboard.cpp — text onto the clipboard, in a block the clipboard then owns.
#include "cadlink/win32/clipboard.h"

#include <cstring>
#include <string>

#include "cadlink/win32/wide_text.h"

namespace umbra::win32 {

bool SetClipboardText(HWND owner, std::string_view text) {
  if (!OpenClipboard(owner)) return false;
  EmptyClipboard();
  const std::wstring wide = Wide(text);
  // CF_UNICODETEXT has to end in a null, hence one unit more than the text.
  const std::size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
  if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
    if (void* to = GlobalLock(block)) {
      std::memcpy(to, wide.c_str(), bytes);
      GlobalUnlock(block);
      // Once SetClipboardData succeeds the system owns the block and it must not be freed here;
      // after a refusal it is still ours to free.
      if (!SetClipboardData(CF_UNICODETEXT, block)) GlobalFree(block);
    } else {
      GlobalFree(block);
    }
  }
  CloseClipboard();
  return true;
}

}  // namespace umbra::win32
