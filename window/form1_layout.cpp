// The window's controls: positions and sizes in pixels at 96 dots per inch,
// captions, items, initial states, fonts, colours and the Tab order.

#include <QApplication>
#include <QMenuBar>
#include <QWidget>

#include "view/fonts.h"
#include "view/opinion_colors.h"
#include "window/form1.h"
#include "window/glyphs.h"

namespace vestrel {
namespace {

constexpr int kClientWidth = 712;
constexpr int kClientHeight = 655;

template <typename Control>
Control* Place(Control* control, const char* name, int left, int top, int width, int height) {
  control->setObjectName(name);
  control->setGeometry(left, top, width, height);
  return control;
}

// Font colour and, when given, a background of its own: the control's face,
// or an edit's field (Base). A check box's or radio button's mark keeps its
// white field.
void Colour(QWidget* control, QColor text, QColor background = QColor(), QPalette::ColorRole face = QPalette::Window) {
  QPalette palette = control->palette();
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) palette.setColor(role, text);
  if (background.isValid()) {
    palette.setColor(face, background);
    control->setAutoFillBackground(true);
  }
  control->setPalette(palette);
}

// Button face, the window's own background.
QColor ButtonFace() { return QApplication::palette().color(QPalette::Window); }

// "Arial Black" in its one weight, the heaviest a stand-in font offers.
QFont HeavyFont(int pixels) {
  QFont font = PixelFont(kArialBlack, pixels);
  font.setWeight(QFont::Black);
  return font;
}

QLabel* Caption(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setAlignment(Qt::AlignCenter);
  return label;
}

QCheckBox* CheckBox(const QString& caption, bool checked, int pixels, QWidget* parent) {
  auto* box = new QCheckBox(caption, parent);
  box->setChecked(checked);
  box->setFont(PixelFont(kGothicP, pixels, true, true));
  Colour(box, kNavy, ButtonFace());
  return box;
}

// The captions of a control's items.
template <typename Items, typename Caption>
QStringList Captions(const Items& items, Caption caption) {
  QStringList captions;
  for (const auto& item : items) captions << caption(item);
  return captions;
}

RadioGroup* Radios(const QString& caption, const QStringList& items, int selected, const char* family,
                   QWidget* parent) {
  auto* group = new RadioGroup(caption, items, 2, parent);
  group->SetItemIndex(selected);
  group->setFont(PixelFont(family, 13, true));
  Colour(group, kNavy, ButtonFace());
  return group;
}

QPushButton* BitBtn(const QString& caption, const QImage& glyph, QWidget* parent) {
  auto* button = new QPushButton(GlyphIcon(glyph), caption, parent);
  button->setIconSize(QSize(18, 18));
  button->setFont(PixelFont(kGothic, 13, true));
  button->setAutoDefault(true);  // Enter on the focused button clicks it
  return button;
}

CounterBox* Counter(const char* name, int left, int top, int width, int height, int pixels, QWidget* parent) {
  auto* box = Place(new CounterBox(parent), name, left, top, width, height);
  box->setFont(PixelFont(kGothicP, pixels));
  return box;
}

}  // namespace

void TForm1::CreateControls(QWidget* client) {
  const QPalette system = palette();
  const Settings defaults;
  setFont(PixelFont(kGothicP, 12));

  Label3 = Place(Caption("Iteration", client), "Label3", 464, 102, 66, 16);
  Label2 = Place(Caption("Round", client), "Label2", 480, 80, 47, 16);
  for (QLabel* label : {Label2, Label3}) {
    // 15 pixels, not 16: the stand-in's bold is wider, and at 16 "Round"
    // overflows its 47-pixel box.
    label->setFont(PixelFont(kGothicP, 15, true));
    Colour(label, Qt::white, kNavy);
  }

  MapBox = Place(new CanvasBox(QSize(MapWidth, MapHeight), client), "MapBox", 16, 88, MapWidth, MapHeight);
  ProcessBox =
      Place(new CanvasBox(QSize(ChartWidth, ChartHeight), client), "ProcessBox", 424, 136, ChartWidth, ChartHeight);

  Panel1 = Place(new QFrame(client), "Panel1", 288, 504, 401, 129);
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel1->setLineWidth(2);  // raised outer and raised inner bevel
  // Qt has no scroll-bar colour; button face darkened a fifth is its usual grey.
  Colour(Panel1, system.color(QPalette::WindowText), system.color(QPalette::Window).darker(120));

  RadioGroup2 = Place(Radios("Pmutation", {"0.1", "0.2", "0.5"}, 1, kGothic, Panel1), "RadioGroup2", 272, 96, 9, 9);
  // 11 pixels, not 12: at 12 the stand-in cuts the period of "Summation M.".
  CheckBox4 = Place(CheckBox("Summation M.", defaults.SummationM, 11, Panel1), "CheckBox4", 216, 56, 97, 17);

  BitBtn1 = Place(BitBtn("Start", CheckMarkBitmap(), client), "BitBtn1", 608, 520, 75, 25);
  BitBtn2 = Place(BitBtn("End", DoorBitmap(), client), "BitBtn2", 608, 552, 75, 24);
  BitBtn2->setDefault(true);

  Edit1 = Counter("Edit1", 536, 80, 40, 21, 13, client);
  Edit2 = Counter("Edit2", 536, 102, 40, 21, 13, client);

  Memo1 = Place(new LogBox(client), "Memo1", 24, 504, 249, 145);
  Memo1->setTabChangesFocus(true);  // Tab leaves the log; Enter starts a new line

  RadioGroup1 = Place(Radios("Rounds", Captions(kRoundLimits, [](int limit) { return QString::number(limit); }),
                             defaults.Rounds, kGothic, client),
                      "RadioGroup1", 296, 512, 97, 50);

  StaticText1 = Place(new QLabel("Vestrel Simulation 2018", client), "StaticText1", 61, 2, 323, 31);
  StaticText2 = Place(new QLabel("Demo 01", client), "StaticText2", 400, 8, 67, 22);
  StaticText1->setFont(HeavyFont(19));
  StaticText2->setFont(HeavyFont(13));
  Colour(StaticText1, kNavy, system.color(QPalette::ToolTipBase));
  Colour(StaticText2, system.color(QPalette::WindowText), system.color(QPalette::HighlightedText));

  RadioGroup3 =
      Place(Radios("Opinions", Captions(kOpinionsItems, [](const OpinionsItem& item) { return QString(item.caption); }),
                   defaults.Opinions, kGothicP, client),
            "RadioGroup3", 296, 567, 202, 65);
  CheckBox1 = Place(CheckBox("Edge", defaults.Edge, 13, client), "CheckBox1", 504, 512, 97, 17);
  RadioGroup4 =
      Place(Radios("Initial Dist", {"0.4", "0.3", "0.2", "0.1"}, 1, kGothicP, client), "RadioGroup4", 400, 512, 97, 49);
  RadioGroup5 =
      Place(Radios("Distance Par", Captions(kDistanceParCaptions, [](const char* caption) { return QString(caption); }),
                   defaults.DistancePar, kGothicP, client),
            "RadioGroup5", 648, 600, 17, 23);
  CheckBox2 = Place(CheckBox("Wide Scope", defaults.WideScope, 13, client), "CheckBox2", 504, 528, 97, 17);

  // Column k of both rows shows opinion k in its colour; the light colours
  // of opinions 1 and 4 stand on navy.
  const auto counter = [&](const char* name, int column, int top) {
    CounterBox* box = Counter(name, 24 + 72 * (column - 1), top, 60, 20, 12, client);
    Colour(box, OpinionColors[column], column == 1 || column == 4 ? kNavy : system.color(QPalette::Base),
           QPalette::Base);
    return box;
  };
  Edit3 = counter("Edit3", 1, 32), Edit4 = counter("Edit4", 2, 32), Edit5 = counter("Edit5", 3, 32);
  Edit6 = counter("Edit6", 4, 32), Edit7 = counter("Edit7", 5, 32);
  Edit8 = counter("Edit8", 1, 56), Edit9 = counter("Edit9", 2, 56), Edit10 = counter("Edit10", 3, 56);
  Edit11 = counter("Edit11", 4, 56), Edit12 = counter("Edit12", 5, 56);

  CheckBox3 = Place(CheckBox("Remove Self", defaults.RemoveSelf, 12, client), "CheckBox3", 504, 544, 97, 17);
  CheckBox5 = Place(CheckBox("Random Seq.", defaults.RandomSeq, 12, client), "CheckBox5", 504, 576, 97, 17);

  help1 = menuBar()->addAction("help");
  help1->setObjectName("help1");
  menuBar()->setObjectName("MainMenu1");

  resize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
}

void TForm1::SetTabOrder() {
  QList<QWidget*> order{BitBtn1, BitBtn2};
  const auto addGroup = [&order](RadioGroup* group) {
    for (QRadioButton* item : group->Items()) order.append(item);
  };
  addGroup(RadioGroup2);
  order << CheckBox4 << Edit1 << Edit2 << Memo1;
  addGroup(RadioGroup1);
  addGroup(RadioGroup3);
  order << CheckBox1;
  addGroup(RadioGroup4);
  addGroup(RadioGroup5);
  order << CheckBox2 << Edit3 << Edit4 << Edit5 << Edit6 << Edit7 << Edit8 << Edit9 << Edit10 << Edit11 << Edit12
        << CheckBox3 << CheckBox5;
  for (int i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

}  // namespace vestrel
