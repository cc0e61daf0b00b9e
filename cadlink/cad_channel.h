// cadlink/cad_channel.h — what the tool asks of the host CAD, whatever stands behind it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace umbra {

// The CAD's command line when it waits for a command.
inline constexpr std::string_view kIdlePrompt = "コマンド: ";
inline constexpr std::string_view kNoCadMessage = "有効な IJCAD が見つかりません．";

// Outcomes of WaitForPrompt.
inline constexpr int kWaitIdle = 1;
inline constexpr int kWaitCancelled = 0;
inline constexpr int kWaitFailed = -1;

// The polling the commands use: 100 ms between readings, a minute for the person's picks
// and selections, ten minutes for the CAD to insert a result.
inline constexpr int kPollInterval = 100;
inline constexpr int kPickSeconds = 60;
inline constexpr int kInsertSeconds = 600;

// The host CAD as the tool's commands reach it: strings typed into its command line, the
// idle prompt waited for, its command line, history and variables read back, and the size of
// its selection. The picks, selections, exports and insertions of cadlink (picking.h,
// insertion.h, cad_values.h) are written once over these operations, in the command strings
// the CAD understands. WindowCadChannel realises it over a window system (the CAD's own
// windows on Windows, the simulated CAD in tests); a host that is no tree of windows (a
// drawing embedded in a view, a CAD driven through another interface) realises it directly.
// Every operation runs on the caller's thread and may let the caller's window process its
// events while it types or waits.
class CadChannel {
 public:
  virtual ~CadChannel() = default;

  // Finds the CAD afresh and brings it to the front; false when there is none.
  virtual bool ActivateCad() = 0;
  // The CAD found earlier is still there (no new search).
  virtual bool CadKnown() = 0;

  // Types text into the CAD's command line as the keyboard would, character by character
  // (UTF-8; "\r" Enter, "\x1b" Escape). False, nothing typed, when the CAD takes no input.
  virtual bool TypeCommand(std::string_view text) = 0;
  // Waits for the idle prompt, reading every intervalMs for at most seconds: kWaitIdle,
  // kWaitCancelled (the person pressed Escape) or kWaitFailed (time-out, the CAD gone or
  // not ready).
  virtual int WaitForPrompt(int intervalMs, int seconds) = 0;

  // The command line as the CAD shows it now (kIdlePrompt when it waits for a command).
  virtual std::string ReadCommandLine() = 0;
  // The CAD's history as one text, the last reply included.
  virtual std::string ReadHistoryLine() = 0;
  // The history split at line feeds (pieces keep their carriage returns); the number of
  // pieces.
  virtual int ReadCommandHistory(std::vector<std::string>& lines) = 0;
  // A system variable's value as the CAD writes it; empty when the CAD is unknown or does
  // not say.
  virtual std::string GetCadVariable(std::string_view name) = 0;
  // The number of objects in the CAD's previous selection set (the one its last selection
  // made); 0 when there is none or the CAD does not say.
  virtual int SelectionCount() = 0;

  // A pause that keeps the caller's window alive.
  virtual void Pause(int milliseconds) = 0;
};

}  // namespace umbra
