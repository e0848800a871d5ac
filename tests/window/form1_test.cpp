// The main window: default controls and the Settings they give, a short run
// shown in the counters, log, map and chart, the help text, repaints and
// resizing that keep the run, and what Enter does.

#include "window/form1.h"

#include <QTest>

#include "model/presets.h"
#include "model/run_driver.h"
#include "tests/model/recording_view.h"
#include "view/fonts.h"
#include "view/help_text.h"
#include "view/opinion_colors.h"
#include "window/window_params.h"

namespace vestrel {

// Works a real TForm1 through its controls and reads back its Settings, counters, log and
// pictures. init() shows a new form for each test and waits until it is exposed, because the first
// paint makes the start-up lattice that several tests read. Tests that need a run call
// ChooseFiftyRoundRun() and then use the Start button, whose handler returns when the run is over,
// so results can be read at once. The expected results come from a RunDriver working on a separate
// ModelState with the same seed and parameters.
class Form1Test : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TForm1> form_;

  // A run of all 50 rounds: with ring 1 and no self influence two-to-two
  // ties keep agents changing, and from this seed no opinion wins them all.
  void ChooseFiftyRoundRun() {
    // Seeded after init() has shown the form, so the run does not depend on the random numbers
    // used at start-up. The same seed in a fresh ModelState then gives the same run.
    form_->Model().Rng = Random::Seeded(11);
    form_->RadioGroup1->SetItemIndex(0);
    form_->RadioGroup5->SetItemIndex(0);
    form_->CheckBox3->setChecked(true);
  }

  // Cells whose square shows opinion k in the map box's picture.
  int CellsShowing(int opinion) const {
    int count = 0;
    for (int x = 1; x <= kWindowSide; ++x)
      for (int y = 1; y <= kWindowSide; ++y)
        count += form_->MapBox->Picture().pixelColor((x - 1) * 8 + 4, (y - 1) * 8 + 4) == OpinionColors[opinion];
    return count;
  }

  QStringList CounterTexts() const {
    QStringList texts;
    // The order matters to callers: the first five boxes hold the counts at the start for opinions
    // 1 to 5, the last five the current counts, so mid(5) gives the second half.
    for (CounterBox* box : {form_->Edit3, form_->Edit4, form_->Edit5, form_->Edit6, form_->Edit7, form_->Edit8,
                            form_->Edit9, form_->Edit10, form_->Edit11, form_->Edit12})
      texts << box->text();
    return texts;
  }

 private slots:
  void initTestCase() { SubstituteFonts(); }

  void init() {
    form_ = std::make_unique<TForm1>();
    form_->show();
    // A window that is not exposed in time fails here, and Qt Test then skips the test body.
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
  }

  void LayoutAndDefaults() {
    QCOMPARE(form_->objectName(), QString("Form1"));
    QCOMPARE(form_->windowTitle(), QString("Vestrel"));
    QCOMPARE(form_->centralWidget()->size(), QSize(712, 655));
    QCOMPARE(form_->MapBox->geometry(), QRect(16, 88, 400, 400));
    QCOMPARE(form_->ProcessBox->geometry(), QRect(424, 136, 220, 350));
    // geometry() is relative to a control's parent, so the position is mapped to the central
    // widget to hold whatever the parent is.
    QCOMPARE(form_->CheckBox4->mapTo(form_->centralWidget(), QPoint()), QPoint(504, 560));
    QCOMPARE(form_->BitBtn2->isDefault(), true);
    QCOMPARE(form_->RadioGroup3->Items().at(1)->text(), QString("6:2:2 "));
    QCOMPARE(form_->Edit1->text(), QString());
    QCOMPARE(form_->Memo1->Lines(), QStringList());
  }

  // "Distance Par" hides its items in its small box: the keyboard still reaches them.
  void ArrowKeysChooseTheHiddenDistanceParItems() {
    RadioGroup* group = form_->RadioGroup5;
    // The arrow keys start from the selected item, 5 by default, so two steps up and two down give
    // 4, 3, 4, 5.
    group->Items().at(group->ItemIndex())->setFocus();
    for (const auto& [key, index] : {std::pair{Qt::Key_Up, 4}, {Qt::Key_Up, 3}, {Qt::Key_Down, 4}, {Qt::Key_Down, 5}}) {
      // The focus moves with the selection, so the target is looked up again for each key.
      QTest::keyClick(QApplication::focusWidget(), key);
      QCOMPARE(group->ItemIndex(), index);
      QCOMPARE(form_->CurrentSettings().DistancePar, index);
    }
  }

  void DefaultSettings() {
    // Radio group fields hold item indexes, not the values on the labels: Rounds 3 is the item
    // "500", and ParamsOf() turns it into the limit.
    const Settings s = form_->CurrentSettings();
    QCOMPARE(s.Rounds, 3);       // "500"
    QCOMPARE(s.Opinions, 0);     // "6:4"
    QCOMPARE(s.DistancePar, 5);  // " 4"
    QCOMPARE(s.Edge, false);
    QCOMPARE(s.WideScope, true);
    QCOMPARE(s.RemoveSelf, false);
    QCOMPARE(s.SummationM, true);
    QCOMPARE(s.RandomSeq, true);
  }

  // Each row picks a value other than the default checked in DefaultSettings(), such as item 2
  // where Rounds starts at 3. A control that did not reach its field would therefore fail.
  void ControlsFeedSettings_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("choice");  // item index, or 0/1 for a check box
    QTest::addColumn<QString>("field");
    QTest::newRow("Rounds 150") << "RadioGroup1" << 2 << "Rounds";
    QTest::newRow("Opinions 4:4:1:1") << "RadioGroup3" << 5 << "Opinions";
    QTest::newRow("Distance Par 2") << "RadioGroup5" << 3 << "DistancePar";
    QTest::newRow("Edge") << "CheckBox1" << 1 << "Edge";
    QTest::newRow("Wide Scope off") << "CheckBox2" << 0 << "WideScope";
    QTest::newRow("Remove Self") << "CheckBox3" << 1 << "RemoveSelf";
    QTest::newRow("Summation M. off") << "CheckBox4" << 0 << "SummationM";
    QTest::newRow("Random Seq. off") << "CheckBox5" << 0 << "RandomSeq";
  }
  void ControlsFeedSettings() {
    QFETCH(QString, control);
    QFETCH(int, choice);
    QFETCH(QString, field);
    // findChild() returns null when the name belongs to a check box, which selects the other
    // branch.
    if (auto* group = form_->findChild<RadioGroup*>(control))
      group->Items().at(choice)->click();
    else
      form_->findChild<QCheckBox*>(control)->setChecked(choice == 1);
    const Settings s = form_->CurrentSettings();
    // Flags become 0 or 1 here, so one comparison serves items and check boxes alike. The field
    // names in the data rows must match these keys, as at() throws for an unknown one.
    const std::map<QString, int> read{{"Rounds", s.Rounds},           {"Opinions", s.Opinions},
                                      {"DistancePar", s.DistancePar}, {"Edge", s.Edge},
                                      {"WideScope", s.WideScope},     {"RemoveSelf", s.RemoveSelf},
                                      {"SummationM", s.SummationM},   {"RandomSeq", s.RandomSeq}};
    QCOMPARE(read.at(field), choice);
  }

  // Each item and check box as the run's parameters, worked out by hand.
  void SettingsBecomeTheRunsParameters() {
    const std::pair<int, int> limits[] = {{0, 50}, {1, 100}, {2, 150}, {3, 500}};
    for (const auto& [item, limit] : limits) {
      Settings s;
      s.Rounds = item;
      QCOMPARE(ParamsOf(s).roundLimit, limit);
    }
    // Item 0 is the nearest-only law and item n from 1 on is a power law with exponent n - 1, so
    // the default item 5 gives Power(4).
    const std::pair<int, DistanceLaw> laws[] = {{0, DistanceLaw::Nearest()}, {1, DistanceLaw::Power(0)},
                                                {2, DistanceLaw::Power(1)},  {3, DistanceLaw::Power(2)},
                                                {4, DistanceLaw::Power(3)},  {5, DistanceLaw::Power(4)}};
    for (const auto& [item, law] : laws) {
      Settings s;
      s.DistancePar = item;
      QVERIFY(ParamsOf(s).distance == law);
    }
    const char* presets[] = {"6:4", "6:2:2", "4:3:3", "5:2.5:2.5", "4.5:4.5:1", "4:4:1:1"};
    for (int item = 0; item < 6; ++item) {
      Settings s;
      s.Opinions = item;
      // PresetOf() finds the preset from the finished parameters, so this checks the opinion
      // shares through the model's own table of names and not only the index.
      QCOMPARE(PresetOf(ParamsOf(s))->name, std::string_view(presets[item]));
    }
    Settings s;
    QCOMPARE(ParamsOf(s), ModelParams{});  // the defaults are the model's own
    // All five flags are turned over from their defaults together. RemoveSelf reverses its sense
    // on the way: true becomes selfActs false.
    s.Edge = s.RemoveSelf = true;
    s.WideScope = s.SummationM = s.RandomSeq = false;
    const ModelParams p = ParamsOf(s);
    QCOMPARE(p.rings, 12);
    QVERIFY(p.bounded && !p.selfActs && !p.accumulative && p.order == UpdateOrder::Synchronous);
    QCOMPARE(p.width * p.height, kWindowSide * kWindowSide);
  }

  void StartUpShowsTheFirstPaintsLattice() {
    QCOMPARE(form_->Edit3->text(), QString::number(CellsShowing(1)));
    QCOMPARE(form_->Edit4->text(), QString::number(CellsShowing(2)));
    // The default preset "6:4" has two opinions, so their two colours must account for the whole
    // window. The current counts stay blank until a run.
    QCOMPARE(CellsShowing(1) + CellsShowing(2), kWindowSide * kWindowSide);
    QCOMPARE(CounterTexts().mid(5), QStringList(5, QString()));
  }

  void ShortRunFillsCountersLogMapAndChart() {
    ChooseFiftyRoundRun();
    const Settings settings = form_->CurrentSettings();
    RecordingView expected;
    ModelState reference;
    reference.Rng = Random::Seeded(11);
    // The driver gets the form's own settings, read after the choices above, so both runs have the
    // same parameters.
    RunDriver(reference, ParamsOf(settings), expected).Run();

    form_->BitBtn1Click();

    QStringList lines;
    for (const std::string& line : expected.log) lines << QString::fromStdString(line);
    // The first line "0 : " and the closing line leave 50 between them for the 50 rounds: 1 + 50 +
    // 1 = 52.
    QCOMPARE(lines.size(), 52);
    QCOMPARE(form_->Memo1->Lines(), lines);
    QCOMPARE(lines.first(), QString("0 : "));
    QCOMPARE(lines.last(), QString("Normal End of Job"));
    QCOMPARE(form_->Edit1->text(), QString("50"));
    QCOMPARE(form_->Edit2->text(), QString("2500"));
    // Opinions 3 to 5 are not part of the preset, and their boxes stay empty and do not show "0".
    QCOMPARE(CounterTexts(),
             (QStringList{QString::number(expected.initialTally[1]), QString::number(expected.initialTally[2]), "", "",
                          "", QString::number(expected.tally[1]), QString::number(expected.tally[2]), "", "", ""}));
    QCOMPARE(CellsShowing(1), reference.Population[1][1]);
    QCOMPARE(CellsShowing(2), reference.Population[1][2]);
    // Columns 1..50 of the chart hold the bands, the lowest ending on the axis.
    for (int column = 1; column <= 50; ++column) {
      // Column 1 is sampled at x = 12 and column 50 at 49 * 4 + 12 = 208, the middle of each
      // column's band. Row 329 lies just above the axis at 330.
      const QColor bottom = form_->ProcessBox->Picture().pixelColor((column - 1) * 4 + 12, 329);
      QVERIFY(bottom == OpinionColors[1] || bottom == OpinionColors[2]);
    }
  }

  // After start-up only Start makes a new start: hiding and showing the
  // window, resizing it and repainting it leave the run's map, chart,
  // lattice and counters as they were.
  void RepaintsAfterARunKeepTheRun() {
    ChooseFiftyRoundRun();
    form_->BitBtn1Click();
    // Taken before the window is disturbed. A second start would fill the lattice anew, which the
    // comparisons below would show.
    const QImage map = form_->MapBox->Picture();
    const QImage chart = form_->ProcessBox->Picture();
    const auto lattice = form_->Model().Lattice;
    const QStringList counters = CounterTexts();
    form_->hide();
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    // One size is smaller than the 712 x 655 layout and one larger, so the boxes are first cut off
    // and then shown whole again.
    for (const QSize size : {QSize(300, 200), QSize(900, 800)}) {
      form_->resize(size);
      form_->repaint();
      QCoreApplication::processEvents();
    }
    QCOMPARE(form_->MapBox->Picture(), map);
    QCOMPARE(form_->ProcessBox->Picture(), chart);
    QVERIFY(form_->Model().Lattice == lattice);
    QCOMPARE(CounterTexts(), counters);
    // Still the 52 lines of one run: nothing was added by a second start.
    QCOMPARE(form_->Memo1->Lines().size(), 52);
  }

  // A resizable frame, smaller or larger than the layout, the controls
  // staying where they are.
  void TheWindowResizesAroundFixedControls() {
    const QRect map = form_->MapBox->geometry(), start = form_->BitBtn1->geometry();
    for (const QSize size : {QSize(400, 300), QSize(1000, 760)}) {
      form_->resize(size);
      QCoreApplication::processEvents();
      // The exact size must be accepted, so the controls may not impose a minimum size on the
      // window.
      QCOMPARE(form_->size(), size);
      QCOMPARE(form_->MapBox->geometry(), map);
      QCOMPARE(form_->BitBtn1->geometry(), start);
    }
  }

  void TwoHelpClicksLeave48Lines() {
    const QStringList counters = CounterTexts();
    const QImage map = form_->MapBox->Picture();
    form_->help1->trigger();
    form_->help1->trigger();
    const QStringList lines = form_->Memo1->Lines();
    QCOMPARE(lines.size(), 48);
    for (int i = 0; i < 48; ++i) QCOMPARE(lines[i], QString::fromUtf8(kHelpLines[i % 24]));
    // The loop compares the log with the table it came from; this literal fixes one line's text on
    // its own, full-width characters included.
    QCOMPARE(lines[6], QString::fromUtf8("　Distance Par を４に設定．"));
    QCOMPARE(CounterTexts(), counters);
    QCOMPARE(form_->MapBox->Picture(), map);
  }

  void EnterClicksEndUnlessStartOrTheLogHasFocus_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("closes");
    QTest::newRow("check box Edge") << "CheckBox1" << true;
    QTest::newRow("edit Edit3") << "Edit3" << true;
    QTest::newRow("radio group Opinions") << "RadioGroup3" << true;
    QTest::newRow("End") << "BitBtn2" << true;
    QTest::newRow("log") << "Memo1" << false;
    QTest::newRow("Start") << "BitBtn1" << false;
  }
  void EnterClicksEndUnlessStartOrTheLogHasFocus() {
    QFETCH(QString, control);
    QFETCH(bool, closes);
    ChooseFiftyRoundRun();
    QWidget* target = form_->findChild<QWidget*>(control);
    // A group box does not take the key itself, so its first item stands for it. The cast holds
    // only while the group boxes named in the data rows are RadioGroups.
    if (auto* group = qobject_cast<QGroupBox*>(target)) target = static_cast<RadioGroup*>(group)->Items().first();
    form_->activateWindow();
    target->setFocus();
    // End is the default button, so Return reaches it from controls that do not use the key
    // themselves. The log takes it as a new line and Start runs the model.
    QTest::keyClick(target, Qt::Key_Return);
    QCOMPARE(form_->isVisible(), !closes);
    if (control == "BitBtn1") QCOMPARE(form_->Memo1->Lines().size(), 52);  // a whole run
    // The log was empty, so the single newline typed is its whole text.
    if (control == "Memo1") QCOMPARE(form_->Memo1->toPlainText(), QString("\n"));
  }

  void TabVisitsTheControlsInOrder() {
    // A radio group is one stop, at its selected item.
    QStringList stops;
    // The focus chain is a ring that also holds widgets Tab does not stop at, so the walk filters
    // by focus policy and ends on coming back to Start. The test at the bottom lets Start itself
    // be recorded first.
    QWidget* w = form_->BitBtn1;
    do {
      if (w->focusPolicy() & Qt::TabFocus)
        stops << (qobject_cast<QRadioButton*>(w) ? w->parentWidget()->objectName() : w->objectName());
      w = w->nextInFocusChain();
    } while (w != form_->BitBtn1);
    QCOMPARE(stops, (QStringList{"BitBtn1",     "BitBtn2",     "RadioGroup2", "CheckBox4",   "Edit1",
                                 "Edit2",       "Memo1",       "RadioGroup1", "RadioGroup3", "CheckBox1",
                                 "RadioGroup4", "RadioGroup5", "CheckBox2",   "Edit3",       "Edit4",
                                 "Edit5",       "Edit6",       "Edit7",       "Edit8",       "Edit9",
                                 "Edit10",      "Edit11",      "Edit12",      "CheckBox3",   "CheckBox5"}));
  }
};

}  // namespace vestrel

// Supplies main() with the application object that widgets need. The include below it brings in
// moc's output, required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(vestrel::Form1Test)
#include "form1_test.moc"
