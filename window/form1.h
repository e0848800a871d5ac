#pragma once
// The main window: the map and the chart, the counters, the log, the option
// controls, the Start and End buttons and the "help" menu. It holds the
// model's state for the program's whole life and is the display a run
// reports to.

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <array>
#include <memory>

#include "model/run_view.h"
#include "model/state.h"
#include "view/canvas_box.h"
#include "view/chart_view.h"
#include "view/counter_box.h"
#include "view/log_box.h"
#include "view/map_view.h"
#include "window/radio_group.h"
#include "window/settings.h"

namespace vestrel {

class TForm1 : public QMainWindow, public RunView {
 public:
  TForm1();

  // Event handlers.
  void FormCreate();
  void PaintB1();       // a new start: at creation and at the map box's first paint
  void BitBtn1Click();  // one complete run
  void BitBtn2Click();  // closes the window
  void help1Click();

  // The option controls as the model reads them.
  Settings CurrentSettings() const;
  ModelState& Model() { return *state_; }

  // RunView.
  void ClearCounters() override;
  void ShowInitialTally(int opinion, std::int32_t n) override;
  void ShowTally(int opinion, std::int32_t n) override;
  void ShowRound(std::int32_t round) override;
  void ShowIteration(std::int32_t iteration) override;
  void AppendLog(std::string_view line) override;
  void StrategyMap() override;
  void DrawMap() override;
  void DrawCell(int x, int y) override;
  void ProcessFrame() override;
  void DrawProcess(std::int32_t round) override;

  // The controls, in creation order.
  QLabel* Label3;
  QLabel* Label2;
  CanvasBox* MapBox;
  CanvasBox* ProcessBox;
  QFrame* Panel1;
  RadioGroup* RadioGroup2;
  QCheckBox* CheckBox4;
  QPushButton* BitBtn1;
  QPushButton* BitBtn2;
  CounterBox* Edit1;
  CounterBox* Edit2;
  LogBox* Memo1;
  RadioGroup* RadioGroup1;
  QLabel* StaticText1;
  QLabel* StaticText2;
  RadioGroup* RadioGroup3;
  QCheckBox* CheckBox1;
  RadioGroup* RadioGroup4;
  RadioGroup* RadioGroup5;
  QCheckBox* CheckBox2;
  CounterBox *Edit3, *Edit4, *Edit5, *Edit6, *Edit7;     // initial population of opinions 1..5
  CounterBox *Edit8, *Edit9, *Edit10, *Edit11, *Edit12;  // population at the last round end
  QCheckBox* CheckBox3;
  QCheckBox* CheckBox5;
  QAction* help1;

 protected:
  // Enter clicks the default button, End, unless a button or the log took it.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void CreateControls(QWidget* client);
  void SetTabOrder();
  // How far the rectangle that clears `box` reaches.
  QSize Reach(const CanvasBox* box) const;

  // Counter box of opinion k (1..5) in the top or bottom row; none for other k.
  CounterBox* InitialBox(int opinion) const;
  CounterBox* CurrentBox(int opinion) const;

  std::unique_ptr<ModelState> state_ = std::make_unique<ModelState>();
  std::unique_ptr<MapView> map_;
  std::unique_ptr<ChartView> chart_;
};

}  // namespace vestrel
