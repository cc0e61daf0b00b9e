// support/message_sink.h — where a computation's messages to the person go: the window's
// message box, a line on the command line, or a test's record.
#pragma once

#include <string_view>

namespace umbra {

// The application's title: the caption of the message boxes the computations show.
inline constexpr const char* kApplicationTitle = "Penumbrix";

// A message box with an OK button: the text and its caption.
class MessageSink {
 public:
  virtual ~MessageSink() = default;
  virtual void message(std::string_view text, std::string_view caption) = 0;
};

}  // namespace umbra
