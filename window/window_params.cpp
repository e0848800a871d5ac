/*
 * Translates the window's option settings into the parameters of one run.
 */
#include "window/window_params.h"

#include "model/presets.h"

namespace vestrel {

ModelParams ParamsOf(const Settings& settings) {
  ModelParams params;
  params.width = params.height = kWindowSide;
  params.rings = settings.WideScope ? 24 : 12;
  const int item = settings.DistancePar;
  // Item 0 has no exponent, so later items shift down by one: the default 5 gives Power(4).
  params.distance = item == 0 ? DistanceLaw::Nearest() : DistanceLaw::Power(item - 1);
  params.bounded = settings.Edge;
  params.selfActs = !settings.RemoveSelf;
  params.accumulative = settings.SummationM;
  params.order = settings.RandomSeq ? UpdateOrder::Asynchronous : UpdateOrder::Synchronous;
  // at() throws on an index outside 0 to 3, including the -1 of a group with nothing selected.
  params.roundLimit = kRoundLimits.at(settings.Rounds);
  UsePreset(params, *FindPreset(kOpinionsItems.at(settings.Opinions).preset));
  return params;
}

}  // namespace vestrel
