// The compiled part of the module vestrel. The Python side (vestrel/*.py)
// turns keyword arguments into setting texts for the runner's table and
// builds its objects from what the plan plays.

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "batch/reports.h"
#include "batch/settings_table.h"
#include "batch/sweep_plan.h"
#include "model/input_error.h"
#include "python/lattice_array.h"
#include "python/pictures.h"
#include "python/plan.h"

namespace py = pybind11;
using namespace vestrel;

PYBIND11_MODULE(_vestrel, module) {
  // What the runner refuses with a message, Python refuses with the same.
  py::register_exception_translator([](std::exception_ptr error) {
    try {
      if (error) std::rethrow_exception(error);
    } catch (const InputError& e) {
      PyErr_SetString(PyExc_ValueError, e.what());
    }
  });
  py::class_<PythonPlan>(module, "Plan")
      .def(py::init<const std::vector<NamedText>&, const std::vector<NamedText>&, const py::object&>(),
           py::arg("settings"), py::arg("options"), py::arg("init") = py::none())
      .def_property_readonly("total_runs", &PythonPlan::TotalRuns)
      .def_property_readonly("seed", &PythonPlan::Seed)
      .def_property_readonly("runs", &PythonPlan::Runs)
      .def("play_run", &PythonPlan::PlayRun, py::arg("run"))
      .def("tables", &PythonPlan::Tables, py::arg("first"), py::arg("last"), py::arg("rounds_table"));
  module.def("setting_names", [] {
    std::vector<std::string> names;
    for (const Setting& setting : SettingsTable()) names.emplace_back(setting.name);
    return names;
  });
  module.def("option_names", [] {
    std::vector<std::string> names;
    for (const SweepOption& option : SweepOptions()) names.emplace_back(option.name);
    return names;
  });
  module.def("summary_header", &SummaryHeader);
  module.def("rounds_header", &RoundsHeader);
  module.def(
      "map_image",
      [](const py::handle& lattice, std::optional<int> cell) {
        return MapImage(LatticeFromArray(lattice, kMaxOpinions, "lattice"), cell);
      },
      py::arg("lattice"), py::kw_only(), py::arg("cell") = py::none(),
      "The map of a lattice of opinion codes 1 to 4, shape (height, width), as the window draws it, or with squares "
      "of `cell` pixels (the runner's --cell): RGB, uint8 of shape (height, width, 3).");
  module.def("chart_image", &ChartImage, py::arg("populations"), py::kw_only(), py::arg("chart") = "window",
             "The chart of a population series, shape (rounds + 1, opinions), row 0 the start: chart=\"window\" "
             "as the window draws it after the last round (RGB, uint8 of shape (350, 220, 3)), chart=\"all\" the "
             "whole run's shares with numbered axes and a legend, as the runner's --chart all (shape (400, 640, 3)).");
  module.attr("OPINION_COLORS") = OpinionColorTable();
}
