/*
 * Turns the window's option indices into the parameters of a run; at() throws std::out_of_range
 * for a Rounds or Opinions index outside its table.
 */
#include "model/window_params.h"

namespace vestrel {

ModelParams ParamsOf(const Settings& settings) {
  ModelParams params;
  params.width = params.height = kWindowSide;
  params.rings = params.reach = settings.WideScope ? 24 : 12;
  params.nearestOnly = settings.DistancePar == 0;
  // Items 0 and 1 both give exponent 0 and differ only in nearestOnly; item 5 gives 4.
  params.exponent = DistanceExponent(settings.DistancePar);
  params.bounded = settings.Edge;
  params.selfActs = !settings.RemoveSelf;
  params.accumulative = settings.SummationM;
  params.synchronous = !settings.RandomSeq;
  params.roundLimit = kRoundLimits.at(settings.Rounds);
  UsePreset(params, settings.Opinions);
  return params;
}

void UsePreset(ModelParams& params, int index) {
  const OpinionPreset& preset = kOpinionPresets.at(index);
  params.opinionCount = preset.opinionCount;
  // Clearing first keeps a switch from four opinions to two from leaving old shares behind.
  params.shares = {};
  for (int k = 0; k < preset.opinionCount; ++k) params.shares[k] = preset.shares[k];
}

}  // namespace vestrel
