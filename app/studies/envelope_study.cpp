// app/studies/envelope_study.cpp — the allowed-height envelope on the regulation check's page
// ("逆日影"): the heights the site may be built to under the page's regulation, on the grid
// chosen, with the page's progress and stop button; its contours and 3-D faces inserted at the
// origin, and its volume, highest place and closing check shown.
#include <string>

#include "app/check_run.h"
#include "app/command_scope.h"
#include "app/result_insertion.h"
#include "app/run_messages.h"
#include "app/study_list.h"
#include "dxf/number_format.h"
#include "regulation/envelope.h"
#include "regulation/envelope_study.h"
#include "shadow/input_field.h"
#include "support/two_threads.h"

namespace umbra {

namespace {

// The study goes in exploded at the origin, as the check's does.
constexpr InsertCommand kStudyInsertion{InsertFeature::StudyOwn, InsertForm::Exploded,
                                        "\x1b-INSERT *", "\r0,0 1 0\r"};

constexpr const char* kEnvelopeTitle = "逆日影";
constexpr const char* kNotInsertedNote = "逆日影は作図されていません：";

// The side of the grid's cells the combo names, in the order of its items (1 m, 0.5 m).
double ChosenGrid(const ControlTable& controls) {
  return controls[ControlId::EnvelopeGridSize].itemIndex == 1 ? kEnvelopeFineGrid
                                                              : kEnvelopeGrid;
}

// The study as a result file: the true north recorded, the drawing's line types, the contours,
// the lines and the 3-D faces.
DxfItems EnvelopeStudyFile(const EnvelopeResult& result, const CheckRun& run,
                           const std::vector<std::string>& exported) {
  DxfItems study;
  if (const std::optional<double> north = FiniteNumber(run.values.makita))
    study.push_back(NorthComment(*north));
  // The text height has been read as a number above 0 with the rest of the setup.
  const double textHeight = FiniteNumber(run.setup.equal.textHeight).value_or(0.0);
  const DxfItems file = DrawEnvelopeStudy(result, textHeight, exported);
  study.insert(study.end(), file.begin(), file.end());
  return study;
}

// The closing check in words: its verdict, lines and table, or why there is none.
std::string ClosingCheckText(const EnvelopeResult& result, const CheckSetup& setup) {
  if (!result.check) return "確認の判定：なし\n";
  if (result.check->failure) {
    const Failure& failure = *result.check->failure;
    return "確認の判定：できません．" +
           (failure.message.empty() ? failure.commandLine : failure.message) + "\n";
  }
  return "確認の" + CheckVerdictText(*result.check, setup);
}

// What the message box says: the grid, the volume, the highest place, then the closing check.
std::string EnvelopeText(const EnvelopeResult& result, const CheckSetup& setup) {
  std::string text = "逆日影（格子 " + FormatGeneral(result.grid.cell / 1000.0) + " m）\n";
  text += "体積 " + FormatFixed(result.volume, 1) + " m³\n";
  text += "最高 " + FormatFixed(result.maxHeight, 1) + " m（x " +
          FormatFixed(result.highest.x / 1000.0, 2) + " m, y " +
          FormatFixed(result.highest.y / 1000.0, 2) + " m）\n";
  return text + ClosingCheckText(result, setup);
}

// The page's status: the highest place and the closing check's verdict.
std::string EnvelopeStatus(const EnvelopeResult& result) {
  std::string status = "逆日影：最高 " + FormatFixed(result.maxHeight, 1) + " m";
  if (result.check && result.check->checked())
    status += result.check->pass() ? "（適合）" : "（不適合）";
  return status;
}

// The envelope made with the page's progress and stop button.
EnvelopeResult MakePageEnvelope(StudyContext& c, const CheckRun& run) {
  EnvelopeOptions options;
  options.grid = ChosenGrid(c.controls);
  options.threads = TwoThreadCount(0);
  CommandScope scope(c, ControlId::StopCheck);
  LabelRunHooks hooks(c, ControlId::CheckStatus);
  EnvelopeResult result = MakeEnvelope(c.pages.check.site, run.setup, run.conditions, options,
                                       hooks);
  if (!c.run.runFlag) result.stopped = true;
  return result;
}

// "逆日影": the envelope of the picked site; its study inserted, its summary shown.
void RunEnvelope(StudyContext& c) {
  c.controls.setCaption(ControlId::CheckStatus, "");
  const std::optional<CheckRun> run = ReadCheckRun(c);
  if (!run) return;
  if (!c.channel.ActivateCad()) {
    c.ui.message(kNoCadMessage, kApplicationTitle);
    return;
  }
  const EnvelopeResult result = MakePageEnvelope(c, *run);
  if (result.stopped) {
    c.controls.setCaption(ControlId::CheckStatus, "中止しました．");
    return;
  }
  if (result.failure) {
    if (result.failure->caption.empty())
      c.ui.message("逆日影を求められません．\n" + result.failure->commandLine, kEnvelopeTitle);
    ShowFailure(*result.failure, &c.ui);
    return;
  }
  const DxfItems study = EnvelopeStudyFile(result, *run, c.buildings.exportedText);
  const int inserted = SaveAndInsert(c.channel, c.files.exchange, study, kStudyInsertion, {}, c.ui);
  c.controls.setCaption(ControlId::CheckStatus, EnvelopeStatus(result));
  std::string text = EnvelopeText(result, run->setup);
  if (inserted == kWaitFailed && !c.channel.ActivateCad())
    text = std::string(kNotInsertedNote) + std::string(kNoCadMessage) + "\n\n" + text;
  c.ui.message(text, kEnvelopeTitle);
}

constexpr StudyButton kButtons[] = {{ControlId::RunEnvelope, RunEnvelope}};
// The page's stop button stops the envelope as it stops the check.
constexpr ControlId kStop[] = {ControlId::StopCheck};
constexpr SettingRow kSettings[] = {
    ChoiceRow(ControlId::EnvelopeGridSize, &SettingsValues::kiseiKoushi),
};

}  // namespace

const Study kEnvelopeStudy{
    .name = "allowed-height envelope",
    .page = kCheckPage,
    .buttons = kButtons,
    .stopButtons = kStop,
    .settings = kSettings,
};

}  // namespace umbra
