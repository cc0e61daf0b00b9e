// cadlink/insertion.cpp — the insertion commands of every feature, and typing them.
#include "cadlink/insertion.h"

#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "cadlink/exchange_path.h"
#include "dxf/number_format.h"

namespace umbra {

namespace {

using enum InsertFeature;
constexpr InsertForm A = InsertForm::Exploded;
constexpr InsertForm B = InsertForm::Placed;

// Every start opens with Escape, which drops a command still pending, and every afterPath opens
// with the \r that ends the path. Exploded rows end start with a star, so the CAD inserts the
// file's entities instead of a block. Placed rows have no star and answer scale and rotation in
// advance, which leaves only the insertion point for the person to give.
constexpr std::array kCommands{
    InsertCommand{TimeShadow, A, "\x1b-InSERT *", "\r0,0 1 0\r"},
    InsertCommand{PreviewDrawing, B, "\x1b-iNSERt ", "\rS 1 R 0 "},
    InsertCommand{WallShadowOnWall, A, "\x1b-INSeRT *", "\r{x},{y}\r1 {r}\r"},
    InsertCommand{WallShadowPlaced, B, "\x1b-iNSErT ", "\rS 1 R 0 "},
    InsertCommand{EqualTime, A, "\x1b-iNSERT *", "\r0,0 1 0\r"},
    InsertCommand{WallEqualOnWall, A, "\x1b-INSErT *", "\r{x},{y}\r1 {r}\r"},
    InsertCommand{WallEqualAtPoint, A, "\x1b-INSERt *", "\r{x},{y}\r1 0 "},
    InsertCommand{SpecificPointTexts, B, "\x1b-iNsErT ", "\rS 1 R 0 "},
    InsertCommand{BoundaryLines, A, "\x1b-INsert *", "\r0,0 1 0\r"},
    InsertCommand{SkyProjectionExploded, A, "\x1b-iNSERt *", "\r{x},{y}\r1 0\r"},
    InsertCommand{SkyProjectionPlaced, B, "\x1b-iNSERt ", "\rS 1 R 0 "},
    InsertCommand{SkyMap, B, "\x1b-INSert ", "\rS 1 R {r12}\r"},
    InsertCommand{SkyFactorTexts, A, "\x1b-InSeRT *", "\r{x},{y}\r1 0\r"},
    InsertCommand{PositionTable, B, "\x1b-INserT ", "\rS 1 R 0 "},
    InsertCommand{BatchResults, A, "\x1b_-INseRT *", "\r{x12},{y12}\r1.0 {r12}\r"},
};

// The pause around a placement, as the person's window is minimised or restored.
constexpr int kPlacementPause = 100;

// The search resumes behind the inserted value, so a value that contains key is not replaced
// again. key must not be empty: an empty one matches everywhere and the loop would not end.
void ReplaceAll(std::string& text, std::string_view key, const std::string& value) {
  for (std::size_t at = text.find(key); at != std::string::npos;
       at = text.find(key, at + value.size())) {
    text.replace(at, key.size(), value);
  }
}

}  // namespace

std::span<const InsertCommand> InsertCommands() { return kCommands; }

// The reference points into kCommands and stays valid for the whole run. StudyOwn has no row and
// would get the front one, TimeShadow's, so InsertResult turns it away before asking.
const InsertCommand& InsertCommandOf(InsertFeature feature) {
  for (const InsertCommand& row : kCommands) {
    if (row.feature == feature) return row;
  }
  return kCommands.front();  // every feature has a row; the table test checks it
}

// Only the answers are searched for placeholders, so braces in the path are typed as they are. The
// closing brace is part of each key, so {x} does not match inside {x12}. For BatchResults an x of
// 1.5 is typed with twelve decimals, as 1.500000000000.
std::string InsertCommandText(const InsertCommand& row, std::string_view typedPath,
                              const InsertPlacement& placement) {
  std::string after(row.afterPath);
  ReplaceAll(after, "{x12}", FormatFixed(placement.point.x, 12));
  ReplaceAll(after, "{y12}", FormatFixed(placement.point.y, 12));
  ReplaceAll(after, "{r12}", FormatFixed(placement.rotation, 12));
  ReplaceAll(after, "{x}", FormatGeneral(placement.point.x));
  ReplaceAll(after, "{y}", FormatGeneral(placement.point.y));
  ReplaceAll(after, "{r}", FormatGeneral(placement.rotation));
  return std::string(row.start) + std::string(typedPath) + after;
}

int InsertResult(CadChannel& channel, InsertFeature feature, const std::filesystem::path& exchange,
                 const InsertPlacement& placement, MessageSink& messages) {
  // A study's own row is passed itself: its feature names no row here.
  if (feature == InsertFeature::StudyOwn) return kWaitFailed;
  return InsertResult(channel, InsertCommandOf(feature), exchange, placement, messages);
}

// Everything that can refuse the insertion without the CAD comes first, so a bad path or number
// leaves the CAD's command line untouched.
int InsertResult(CadChannel& channel, const InsertCommand& row,
                 const std::filesystem::path& exchange, const InsertPlacement& placement,
                 MessageSink& messages) {
  const std::optional<std::string> path = TypedExchangePath(exchange, messages);
  if (!path) return kWaitFailed;
  // This holds for rows at 0,0 too: a caller must pass finite numbers even where the row ignores
  // them.
  for (long double v : {placement.point.x, placement.point.y, placement.rotation}) {
    if (!std::isfinite(v)) return kWaitFailed;  // "NAN" is no answer the CAD can take
  }
  if (!channel.ActivateCad()) return kWaitFailed;
  channel.TypeCommand(InsertCommandText(row, *path, placement));
  const int waited = channel.WaitForPrompt(kPollInterval, kInsertSeconds);
  // The star in the command has already left separate entities, so there is no block to explode or
  // purge.
  if (row.form == InsertForm::Exploded) return waited;
  // After a cancelled or failed placement LAST would be some object drawn earlier, and EXPLODE
  // would break up that one.
  if (waited == kWaitIdle)
    channel.TypeCommand(
        "\x1b"
        "EXPLODE SINGLE LAST ");
  // The block takes the file's base name; its definition goes whether or not it was placed.
  const std::u8string stem = exchange.stem().u8string();
  // PURGE removes only definitions no longer in use, so it has to follow EXPLODE. For sky.dxf the
  // name typed is sky; N declines confirming each name, and the final Escape leaves the command.
  channel.TypeCommand("\x1b-PURGE B " + std::string(stem.begin(), stem.end()) + "\r" + "N \x1b");
  channel.Pause(kPlacementPause);
  // The outcome is that of the placement; the cleanup after it does not change it.
  return waited;
}

int InsertResultAtLastPoint(CadChannel& channel, const std::filesystem::path& exchange,
                            MessageSink& messages) {
  const std::optional<std::string> checked = TypedExchangePath(exchange, messages);
  if (!checked) return kWaitFailed;
  const std::string& path = *checked;
  // A double quote would end the interpreter's string in the middle of the path.
  if (path.find('"') != std::string::npos) {
    messages.message("交換ファイルのパスは IJCAD のコマンド行に入力できません．\n" + path,
                     kCadLinkCaption);
    return kWaitFailed;
  }
  // A backslash starts an escape in the interpreter's strings, so C:\out\a.dxf has to be typed as
  // C:\\out\\a.dxf. The path is UTF-8 here, where the backslash byte is never part of a longer
  // character, so going byte by byte is enough.
  std::string doubled;
  for (char c : path) {
    doubled += c;
    if (c == '\\') doubled += '\\';
  }
  if (!channel.TypeCommand("(command \"-INSERT\" \"*" + doubled +
                           "\" (getvar \"LASTPOINT\") 1.0 0.0)\r")) {
    return kWaitFailed;
  }
  channel.Pause(kPlacementPause);
  return channel.WaitForPrompt(kPollInterval, kInsertSeconds);
}

}  // namespace umbra
