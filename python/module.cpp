// The compiled part of the module vestrel. The Python side (vestrel/*.py)
// turns keyword arguments into the runner's flags and builds its objects.

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "batch/batch_error.h"
#include "batch/batch_run.h"
#include "batch/reports.h"
#include "python/lattice_array.h"
#include "python/pictures.h"
#include "python/sweep_runs.h"

namespace py = pybind11;
using namespace vestrel;

PYBIND11_MODULE(_vestrel, module) {
  // What the runner refuses with a message, Python refuses with the same.
  py::register_exception_translator([](std::exception_ptr error) {
    try {
      if (error) std::rethrow_exception(error);
    } catch (const BatchError& e) {
      PyErr_SetString(PyExc_ValueError, e.what());
    }
  });
  py::class_<SweepRuns>(module, "SweepRuns")
      .def(py::init<const std::vector<std::string>&, const py::object&>(), py::arg("flags"),
           py::arg("init") = py::none())
      .def_property_readonly("total_runs", &SweepRuns::TotalRuns)
      .def_property_readonly("seed", &SweepRuns::Seed)
      .def("play_first", &SweepRuns::PlayFirst)
      .def("rows", &SweepRuns::Rows, py::arg("first"), py::arg("last"), py::arg("rounds_table"));
  module.def("summary_header", &SummaryHeader);
  module.def("rounds_header", &RoundsHeader);
  module.def(
      "map_image",
      [](const py::handle& lattice) { return MapImage(LatticeFromArray(lattice, kReportedOpinions, "lattice")); },
      py::arg("lattice"),
      "The map of a lattice of opinion codes 1 to 4, shape (height, width), as the window draws it: RGB, uint8 of "
      "shape (height, width, 3).");
  module.def("chart_image", &ChartImage, py::arg("populations"),
             "The evolution chart of a population series, shape (rounds + 1, opinions), row 0 the start, as the "
             "window draws it after the last round: RGB, uint8 of shape (350, 220, 3).");
}
