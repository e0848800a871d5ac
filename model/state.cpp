#include "model/state.h"

#include <algorithm>

#include "model/internal/influence_kernel.h"

namespace vestrel {

ModelState::ModelState() : Kernel(std::make_unique<InfluenceKernel>()) { SizeOpinionTables(0); }
ModelState::~ModelState() = default;
ModelState::ModelState(ModelState&&) noexcept = default;
ModelState& ModelState::operator=(ModelState&&) noexcept = default;

void ModelState::SizeOpinionTables(int count) {
  // Never fewer than 256 entries: a table the host fills by hand has room for
  // any count a run of few opinions may name.
  const std::size_t entries = static_cast<std::size_t>(std::max(count, 255)) + 1;
  for (std::vector<std::int32_t>& table : Population) table.assign(entries, 0);
  Tally.assign(entries, 0);
}

}  // namespace vestrel
