#include "window/form1.h"

#include <QKeyEvent>
#include <QMenuBar>

#include "model/initial.h"
#include "model/round_threads.h"
#include "model/run_driver.h"
#include "view/help_text.h"
#include "window/window_params.h"

namespace vestrel {

TForm1::TForm1() {
  setObjectName("Form1");
  setWindowTitle("Vestrel");
  auto* client = new QWidget(this);
  setCentralWidget(client);
  CreateControls(client);
  SetTabOrder();
  map_ = std::make_unique<MapView>(MapBox->Draw(), state_->Lattice);
  chart_ = std::make_unique<ChartView>(ProcessBox->Draw(), kWindowSide * kWindowSide);
  MapBox->OnFirstPaint([this] { PaintB1(); });
  connect(BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &TForm1::BitBtn2Click);
  connect(help1, &QAction::triggered, this, &TForm1::help1Click);
  FormCreate();
}

void TForm1::FormCreate() { PaintB1(); }

// A new start: a new random lattice, the map drawn whole and an empty chart.
// It runs at creation and at the map's first paint, so the window opens on
// the second lattice; later repaints show the map and the chart as they are,
// so a run's result stays on screen beside its counters and log.
void TForm1::PaintB1() {
  DefaultValues(*state_, ParamsOf(CurrentSettings()), *this);
  StrategyMap();
  DrawMap();
  ProcessFrame();
}

void TForm1::BitBtn1Click() {
  const ModelParams params = ParamsOf(CurrentSettings());
  PlayOptions options;
  options.threads = DefaultRoundThreads(std::int64_t{params.width} * params.height, HardwareThreads());
  RunDriver(*state_, params, *this, options).Run();
}

void TForm1::BitBtn2Click() { close(); }

void TForm1::help1Click() {
  for (const char* line : kHelpLines) AppendLog(line);
}

Settings TForm1::CurrentSettings() const {
  Settings settings;
  settings.Rounds = RadioGroup1->ItemIndex();
  settings.Opinions = RadioGroup3->ItemIndex();
  settings.DistancePar = RadioGroup5->ItemIndex();
  settings.Edge = CheckBox1->isChecked();
  settings.WideScope = CheckBox2->isChecked();
  settings.RemoveSelf = CheckBox3->isChecked();
  settings.SummationM = CheckBox4->isChecked();
  settings.RandomSeq = CheckBox5->isChecked();
  return settings;
}

void TForm1::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
    BitBtn2->click();
  else
    QMainWindow::keyPressEvent(event);
}

CounterBox* TForm1::InitialBox(int opinion) const {
  const std::array row{Edit3, Edit4, Edit5, Edit6, Edit7};
  return opinion >= 1 && opinion <= 5 ? row[opinion - 1] : nullptr;
}

CounterBox* TForm1::CurrentBox(int opinion) const {
  const std::array row{Edit8, Edit9, Edit10, Edit11, Edit12};
  return opinion >= 1 && opinion <= 5 ? row[opinion - 1] : nullptr;
}

void TForm1::ClearCounters() {
  for (int k = 1; k <= 5; ++k) InitialBox(k)->Display("");
  for (int k = 1; k <= 5; ++k) CurrentBox(k)->Display("");
}

void TForm1::ShowInitialTally(int opinion, std::int32_t n) {
  if (CounterBox* box = InitialBox(opinion)) box->Display(QString::number(n).left(10));
}

void TForm1::ShowTally(int opinion, std::int32_t n) {
  if (CounterBox* box = CurrentBox(opinion)) box->Display(QString::number(n).left(10));
}

void TForm1::ShowRound(std::int32_t round) { Edit1->Display(QString::number(round)); }
void TForm1::ShowIteration(std::int32_t iteration) { Edit2->Display(QString::number(iteration)); }
void TForm1::AppendLog(std::string_view line) { Memo1->AppendLine(line); }

// The map and the chart clear by a rectangle out to the window's outer size,
// or to the box's own size when the window has been made smaller, so that the
// whole picture is cleared, the part the window hides included.
QSize TForm1::Reach(const CanvasBox* box) const { return frameGeometry().size().expandedTo(box->size()); }

void TForm1::StrategyMap() { map_->StrategyMap(Reach(MapBox)); }
void TForm1::DrawMap() { map_->DrawMap(); }
void TForm1::DrawCell(int x, int y) { map_->DrawCell(x, y); }
void TForm1::ProcessFrame() { chart_->ProcessFrame(Reach(ProcessBox)); }
void TForm1::DrawProcess(std::int32_t round) {
  const std::size_t opinions = state_->OpinionCount + 1u;
  chart_->DrawProcess(round, std::span(state_->Population[1]).first(opinions),
                      std::span(state_->Population[2]).first(opinions));
}

}  // namespace vestrel
