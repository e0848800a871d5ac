// The compiled part of the module vestrel. The Python side (vestrel/*.py)
// turns keyword arguments into setting texts for the runner's table and
// builds its objects from what the plan plays.

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "batch/staged_file.h"
#include "experiment/cluster_tables.h"
#include "experiment/lattice_file.h"
#include "experiment/platform.h"
#include "experiment/run_tables.h"
#include "experiment/settings_table.h"
#include "experiment/sweep_plan.h"
#include "experiment/version.h"
#include "model/input_error.h"
#include "model/large_table.h"
#include "model/observables.h"
#include "model/random.h"
#include "python/interruptible.h"
#include "python/lattice_array.h"
#include "python/pictures.h"
#include "python/plan.h"

namespace py = pybind11;
using namespace vestrel;

namespace {

// The cluster labels of a lattice array, int32 of its shape, in the vector
// ClusterLabels made (row by row, as numpy lays out the array).
py::array_t<std::int32_t> Clusters(const py::handle& array, bool torus) {
  // Copies the codes while the interpreter's lock is held; from here on only the copy is read, so
  // the labelling can run without the lock.
  const LatticeGrid lattice = LatticeFromArray(array, kMostOpinions, "lattice");
  auto labels = std::make_unique<std::vector<std::int32_t>>();
  {
    // Nothing in this block may touch a Python object. The lock is taken back at its end, also
    // when an exception leaves it.
    const py::gil_scoped_release unlocked;
    *labels = ClusterLabels(lattice, torus);
  }
  std::int32_t* data = labels->data();
  const py::capsule owner(labels.release(),
                          [](void* vector) { delete static_cast<std::vector<std::int32_t>*>(vector); });
  // With a base object given, numpy refers to `data` instead of copying it, and the capsule
  // deletes the vector once the last array using it is gone.
  return py::array_t<std::int32_t>({lattice.Height(), lattice.Width()}, data, owner);
}

// Each opinion's cluster sizes, 1 to the largest opinion on the lattice.
std::vector<std::vector<ClusterSizeCount>> SizesByOpinion(const LatticeGrid& lattice, bool torus) {
  // The caller must hold the interpreter's lock. The result is built of C++ values alone, so it
  // can be made without it.
  const py::gil_scoped_release unlocked;
  return ClusterSizesByOpinion(lattice, torus, 1);
}

// Takes the whole lattice's figures from Observe and, if asked, each opinion's from the runner's
// own column definitions, fed with a record that holds only what is set here. Names and values
// thus follow the summary table without a second definition.
py::dict Observables(const py::handle& array, bool torus, bool byOpinion) {
  const LatticeGrid lattice = LatticeFromArray(array, kMostOpinions, "lattice");
  LatticeObservables observed;
  {
    const py::gil_scoped_release unlocked;
    observed = Observe(lattice, torus);
  }
  py::dict result;
  result["clusters"] = observed.clusters;
  result["largest_cluster"] = observed.largestCluster;
  result["mean_cluster"] = observed.meanCluster;
  result["interface"] = observed.interface;
  if (!byOpinion) return result;
  // The summary's columns of --clusters-by-opinion, read from a record of the lattice's cluster sizes.
  RunRecord record;
  record.finalClusterSizes = SizesByOpinion(lattice, torus);
  // Entry 0 stands for no opinion, so a lattice whose largest code is 3 gives 4 entries and a
  // count of 3. The count must be set before the columns are made from the parameters.
  record.params.opinionCount = static_cast<int>(record.finalClusterSizes.size()) - 1;
  // Each cell yields a variant; the visitor casts whichever type it holds, so each column keeps
  // its own type in Python.
  for (const TableColumn& column : OpinionClusterColumns(Grid(record.params, {})))
    result[py::str(column.name)] =
        std::visit([](const auto& value) { return py::cast(value); }, column.cell({0, record}));
  return result;
}

// The long table of --cluster-sizes for one lattice: opinion, size and count, int64 arrays.
py::dict ClusterSizes(const py::handle& array, bool torus) {
  const LatticeGrid lattice = LatticeFromArray(array, kMostOpinions, "lattice");
  std::vector<std::int64_t> opinions, sizes, counts;
  const auto byOpinion = SizesByOpinion(lattice, torus);
  for (std::size_t k = 1; k < byOpinion.size(); ++k)
    for (const ClusterSizeCount& entry : byOpinion[k]) {
      opinions.push_back(static_cast<std::int64_t>(k));
      sizes.push_back(entry.size);
      counts.push_back(entry.count);
    }
  py::dict result;
  // No base object is given here, unlike in Clusters, so each array copies its vector, which ends
  // with this function.
  result["opinion"] = py::array_t<std::int64_t>(static_cast<py::ssize_t>(opinions.size()), opinions.data());
  result["size"] = py::array_t<std::int64_t>(static_cast<py::ssize_t>(sizes.size()), sizes.data());
  result["count"] = py::array_t<std::int64_t>(static_cast<py::ssize_t>(counts.size()), counts.data());
  return result;
}

// Read, as written below, on a thread that Ctrl-C stops: a FIFO waits for
// its other end.
py::array ReadLattice(const std::filesystem::path& path) {
  LatticeGrid lattice;
  // The work runs on another thread without the interpreter's lock, so it must stay clear of
  // Python objects. Capturing by reference holds because Play joins that thread before it returns
  // or throws. Each call makes a new Interruptible, as a stop flag once set is not cleared.
  Interruptible().Play([&] { lattice = ReadLatticeFile(path.string(), kMostOpinions); });
  return ArrayFromLattice(lattice);
}

// Staged as the runner's outputs are: the file is whole or as it was.
void WriteLattice(const std::filesystem::path& path, const py::handle& array) {
  // The array is checked and copied before any file is staged, so a bad code raises ValueError
  // with the file at `path` untouched.
  const LatticeGrid lattice = LatticeFromArray(array, kMostOpinions, "lattice");
  Interruptible().Play([&] {
    StagedFile file(path.string());
    file.Write(FormatLattice(lattice));
    file.Finish();
    file.Commit();
  });
}

// The keyword Python names a flag by: the setting's or option's name, '_'
// for '-'.
std::string KeywordsFor(std::string_view message) {
  std::vector<std::string> flags{"init"};
  for (const Setting& setting : SettingsTable()) flags.push_back(setting.name);
  for (const SweepOption& option : SweepOptions()) flags.emplace_back(option.name);
  // isalnum is undefined for negative values other than EOF, which a byte above 127, as in a UTF-8
  // path, can be where char is signed; hence the cast.
  const auto flagChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-'; };
  std::string text;
  // Each pass moves `at` on itself, past a whole known flag or by one character. In "no --init"
  // the flag is found at 3 and ends at 9, the word is the 4 characters from 5, and the text
  // becomes "no init".
  for (std::size_t at = 0; at < message.size();) {
    std::size_t end = at;
    // Two dashes count only at the start or after a space or an opening bracket, so a file name
    // such as a--init keeps them. compare clips at the message's end, so a last lone dash is no
    // match.
    if (message.compare(at, 2, "--") == 0 && (at == 0 || message[at - 1] == ' ' || message[at - 1] == '('))
      for (end = at + 2; end < message.size() && flagChar(message[end]);) ++end;
    // Where no flag starts, end equals at and the word is an empty view at `at`: beginning it at
    // at + 2 could pass the end of the message, where substr throws.
    if (const std::string_view word = message.substr(at + 2 > end ? at : at + 2, end > at ? end - at - 2 : 0);
        end > at && std::ranges::find(flags, word) != flags.end()) {
      std::string keyword(word);
      std::ranges::replace(keyword, '-', '_');
      text += keyword;
      at = end;
    } else {
      text += message[at++];
    }
  }
  return text;
}

}  // namespace

PYBIND11_MODULE(_vestrel, module) {
  SetLargeTableAdvice(platform::AdviseHugePages);
  // What the runner refuses with a message, Python refuses with the same.
  py::register_exception_translator([](std::exception_ptr error) {
    // Rethrowing is how the exception's type is learnt. Only InputError is caught: whatever else
    // leaves this function is passed by pybind11 to the translators registered before it.
    try {
      if (error) std::rethrow_exception(error);
    } catch (const InputError& e) {
      PyErr_SetString(PyExc_ValueError, KeywordsFor(e.what()).c_str());
    }
  });
  // Python callers may name these arguments, so renaming one breaks calls by keyword. No binding
  // here releases the interpreter's lock: the methods start with it held, as Interruptible::Play
  // requires of its caller.
  py::class_<PythonPlan>(module, "Plan")
      .def(py::init<const std::vector<NamedText>&, const std::vector<NamedText>&, const py::object&>(),
           py::arg("settings"), py::arg("options"), py::arg("init") = py::none())
      .def_static("replaying", &PythonPlan::Replaying, py::arg("row"), py::arg("options"), py::arg("init") = py::none())
      .def_property_readonly("total_runs", &PythonPlan::TotalRuns)
      .def_property_readonly("settings", &PythonPlan::FirstPointSettings)
      .def_property_readonly("seed", &PythonPlan::Seed)
      .def_property_readonly("stops_on_cycle", &PythonPlan::StopsOnCycle)
      .def_property_readonly("measure_from", &PythonPlan::MeasureFrom)
      .def_property_readonly("runs", &PythonPlan::Runs)
      .def("play_run", &PythonPlan::PlayRun, py::arg("run"))
      .def("tables", &PythonPlan::Tables, py::arg("first"), py::arg("last"), py::arg("rounds_table"),
           py::arg("populations_table") = false, py::arg("finals") = false, py::arg("progress") = py::none(),
           py::arg("poll") = py::none())
      .def("summary_header", &PythonPlan::SummaryHeader)
      .def("rounds_header", &PythonPlan::RoundsHeader)
      .def("populations_header", &PythonPlan::PopulationsHeader)
      .def("merge", &PythonPlan::Merge, py::arg("out"), py::arg("shards"));
  module.def("setting_names", [] {
    std::vector<std::string> names;
    for (const Setting& setting : SettingsTable()) names.emplace_back(setting.name);
    return names;
  });
  module.def("settings_column_names", &AllSettingsColumnNames);
  module.def("option_names", [] {
    std::vector<std::string> names;
    for (const SweepOption& option : SweepOptions()) names.emplace_back(option.name);
    return names;
  });
  // The options of option_names whose valueForm is empty, in the same order. valueForm is read
  // through its pointer, so an option without a value needs an empty text there, not null.
  module.def("switch_names", [] {
    std::vector<std::string> names;
    for (const SweepOption& option : SweepOptions())
      if (*option.valueForm == '\0') names.emplace_back(option.name);
    return names;
  });
  module.attr("__version__") = VersionText();
  // For benchmarks that print what they ran on.
  module.def(
      "draw_path", [] { return std::string(NameOf(CurrentDrawPath())); },
      "The instruction set the generator's blocks of draws take: serial, sse2, avx2 or avx512.");
  module.def(
      "map_image",
      [](const py::handle& lattice, std::optional<int> cell) {
        return MapImage(LatticeFromArray(lattice, kMostOpinions, "lattice"), cell);
      },
      py::arg("lattice"), py::kw_only(), py::arg("cell") = py::none(),
      "The map of a lattice of opinion codes 1 to 65535, shape (height, width), as the window draws it, or with "
      "squares "
      "of `cell` pixels (the runner's --cell): RGB, uint8 of shape (height, width, 3).");
  module.def(
      "clusters", &Clusters, py::arg("lattice"), py::arg("torus") = true,
      "The cluster label of every cell of a lattice of opinion codes 1 to 65535, shape (height, width): int32 of "
      "that shape. A cluster is the cells of one opinion joined through nearest neighbours (4 to a cell, "
      "across the edges on a torus). Labels run from 1, in the order of each cluster's first cell in row-major "
      "order.");
  module.def("cluster_sizes", &ClusterSizes, py::arg("lattice"), py::arg("torus") = true,
             "The size distribution of each opinion's clusters (as clusters() finds them) in a lattice of opinion "
             "codes 1 to 65535, as the runner's --cluster-sizes table: a dict of int64 arrays opinion, size and count "
             "(how many of the opinion's clusters hold that many agents), each opinion's sizes smallest first.");
  // by_opinion stands after kw_only, so it can be given by name only, and a third positional
  // argument is an error.
  module.def("observables", &Observables, py::arg("lattice"), py::arg("torus") = true, py::kw_only(),
             py::arg("by_opinion") = false,
             "A lattice's clusters (as clusters() finds them) and interface, as a dict: clusters (how many), "
             "largest_cluster (its agents), mean_cluster (agents / clusters) and interface (the share of unlike "
             "pairs among the nearest-neighbour pairs, each cell with its right and its lower neighbour: "
             "2 * width * height pairs on a torus, across the edges; bounded, width * (height - 1) + height * "
             "(width - 1), and interface 0 when that is 0). With by_opinion, also each opinion's as the runner's "
             "--clusters-by-opinion columns, for opinions 1 to the largest on the lattice: clusters1.., "
             "largest_cluster1.. and mean_cluster1.. (0, 0 and NaN for an opinion no cell holds).");
  // The path may be a str, bytes or an os.PathLike object, through the filesystem caster included
  // above.
  module.def("read_lattice", &ReadLattice, py::arg("path"),
             "A lattice file, as the runner's --init reads it: opinion codes of shape (height, width) (uint8, or "
             "uint16 where a code passes 255), row y being line y + 1. A file that cannot be read or is not a lattice "
             "raises ValueError with the runner's "
             "message (file, line and column).");
  module.def("write_lattice", &WriteLattice, py::arg("path"), py::arg("lattice"),
             "Writes a lattice of opinion codes 1 to 65535, shape (height, width), as the lattice file the runner's "
             "--final writes. The file is replaced whole or left as it was.");
  module.def("chart_image", &ChartImage, py::arg("populations"), py::kw_only(), py::arg("chart") = "window",
             "The chart of a population series, shape (rounds + 1, opinions), row 0 the start: chart=\"window\" "
             "as the window draws it after the last round (RGB, uint8 of shape (350, 220, 3)), chart=\"all\" the "
             "whole run's shares with numbered axes and a legend, as the runner's --chart all (shape (400, 640, 3)).");
  // Built once, at import; later reads of the attribute share this one object.
  module.attr("OPINION_COLORS") = OpinionColorTable();
}
