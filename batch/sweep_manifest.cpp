/*
 * Hashes everything that decides a sweep's files into one fingerprint line, writes it above a
 * summary in words, and matches two notes by that line alone. Neither the summary nor the version
 * in the heading affects a match. The order and text of the hashed parts are therefore part of the
 * format: changing either makes notes already on disk stop matching.
 */
#include "batch/sweep_manifest.h"

#include <cstdio>

#include "experiment/lattice_file.h"
#include "experiment/settings_table.h"
#include "experiment/version.h"

namespace vestrel {
namespace {

constexpr const char* kFingerprintKey = "sweep ";

// FNV-1a: a fingerprint, not a seed, so any well-mixed hash does.
class Fingerprint {
 public:
  void Add(const std::string& text) {
    for (const char c : text) hash_ = (hash_ ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
    // Without it, 1 run with base seed 23 would hash like 12 runs with base seed 3.
    hash_ = (hash_ ^ 0xFF) * 0x100000001B3ull;  // a separator no text holds
  }
  std::string Text() const {
    // 16 hex digits and the terminating null.
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash_));
    return digits;
  }

 private:
  std::uint64_t hash_ = 0xCBF29CE484222325ull;
};

std::string FingerprintLine(const std::string& manifest) {
  // The newline pins the key to a line's start; the heading's own "sweep " comes after a space and
  // is passed over.
  const std::size_t at = manifest.find(std::string("\n") + kFingerprintKey);
  return at == std::string::npos ? "" : manifest.substr(at + 1, manifest.find('\n', at + 1) - at - 1);
}

}  // namespace

std::string SweepManifest(const SweepPlan& plan, std::uint64_t base, const std::string& outputs) {
  Fingerprint fingerprint;
  for (std::int64_t point = 0; point < static_cast<std::int64_t>(plan.grid.Size()); ++point)
    fingerprint.Add(PointText(plan.grid.At(point)));
  // A missing start still adds its separator, as an empty part.
  const std::string start = plan.start ? FormatLattice(*plan.start) : "";
  for (const std::string& part : {std::to_string(plan.runs), std::to_string(base), std::to_string(plan.paired),
                                  std::to_string(plan.stopOnCycle), start, outputs})
    fingerprint.Add(part);
  std::string text = "# The sweep whose files this folder holds, written by vestrel-batch " +
                     std::string(VersionText()) + ".\n" + kFingerprintKey + fingerprint.Text() + "\n";
  text += "base seed " + std::to_string(base) + "\n";
  text += "grid points " + std::to_string(plan.grid.Size()) + ", runs each " + std::to_string(plan.runs) + "\n";
  text += "first point " + PointText(plan.grid.At(0)) + "\n";
  if (plan.paired) text += "paired\n";
  if (plan.stopOnCycle) text += "stop on cycle\n";
  if (plan.start) text += "start lattice given\n";
  return text + "outputs " + outputs + "\n";
}

bool SameSweep(const std::string& manifest, const std::string& other) {
  const std::string line = FingerprintLine(manifest);
  // A note without a fingerprint line matches nothing, not even another such note.
  return !line.empty() && line == FingerprintLine(other);
}

}  // namespace vestrel
