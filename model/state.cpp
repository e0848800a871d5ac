/*
 * Defines ModelState's special members where InfluenceKernel is complete, as its unique_ptr needs
 * to create and delete one.
 */
#include "model/state.h"

#include "model/internal/influence_kernel.h"

namespace vestrel {

ModelState::ModelState() : Kernel(std::make_unique<InfluenceKernel>()) {}
ModelState::~ModelState() = default;
ModelState::ModelState(ModelState&&) noexcept = default;
ModelState& ModelState::operator=(ModelState&&) noexcept = default;

}  // namespace vestrel
