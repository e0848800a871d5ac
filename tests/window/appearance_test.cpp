// What the window looks like, by its pixels: the fonts each control finds,
// its font colour and background, the button pictures, and captions and
// items whole inside their boxes.

#include <QApplication>
#include <QTest>
#include <algorithm>
#include <map>

#include "view/fonts.h"
#include "view/opinion_colors.h"
#include "window/form1.h"

namespace vestrel {
namespace {

QImage Drawn(QWidget* control) { return control->grab().toImage().convertToFormat(QImage::Format_RGB32); }

QColor Dominant(const QImage& image) {
  std::map<QRgb, int> counts;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y)];
  return QColor(
      std::max_element(counts.begin(), counts.end(), [](auto a, auto b) { return a.second < b.second; })->first);
}

int Distance(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// Whether some pixel is `colour`, or within `tolerance` of it (small text is
// smoothed, so a thin stroke may nowhere cover a whole pixel).
bool Shows(const QImage& image, QColor colour, int tolerance = 0) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (Distance(image.pixel(x, y), colour.rgb()) <= tolerance) return true;
  return false;
}

// The pixels of `control`'s text in its top `rows` rows, drawn `extra`
// pixels wider and moved back left by `shift`: text smoothed into the
// background counts from a third of the way to the text's colour.
QList<QPoint> TextPixels(QWidget* control, int rows, int extra = 0, int shift = 0) {
  const QSize size = control->size();
  control->resize(size.width() + extra, size.height());
  const QImage drawn = Drawn(control);
  control->resize(size);
  const QRgb ink = control->palette().color(control->foregroundRole()).rgb();
  const int contrast = Distance(ink, Dominant(drawn).rgb());
  QList<QPoint> pixels;
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < drawn.width(); ++x)
      if (3 * Distance(drawn.pixel(x, y), ink) < contrast) pixels << QPoint(x - shift, y);
  return pixels;
}

QColor System(QPalette::ColorRole role) { return QApplication::palette().color(role); }

}  // namespace

class AppearanceTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TForm1> form_;

  QList<QWidget*> Controls(const QStringList& names) const {
    QList<QWidget*> controls;
    for (const QString& name : names) {
      controls << form_->findChild<QWidget*>(name);
      if (!controls.last()) qFatal("no control %s", qPrintable(name));
    }
    return controls;
  }

 private slots:
  void initTestCase() { SubstituteFonts(); }

  void init() {
    form_ = std::make_unique<TForm1>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    // Text in every box that shows text, so its colour can be seen.
    for (CounterBox* box : form_->findChildren<CounterBox*>()) box->Display("1250");
    form_->AppendLog("0 : 1250");
  }

  void FontsAreTheStandInsAtTheirSizes_data() {
    QTest::addColumn<QStringList>("controls");
    QTest::addColumn<QString>("family");  // the free font standing in
    QTest::addColumn<int>("pixels");
    QTest::addColumn<int>("weight");
    QTest::addColumn<bool>("underline");
    const QStringList counters{"Edit3", "Edit4", "Edit5",  "Edit6",  "Edit7",
                               "Edit8", "Edit9", "Edit10", "Edit11", "Edit12"};
    QTest::newRow("labels") << QStringList{"Label2", "Label3"} << "IPAPGothic" << 15 << int(QFont::Bold) << false;
    QTest::newRow("fixed-pitch radio groups")
        << QStringList{"RadioGroup1", "RadioGroup2"} << "IPAGothic" << 13 << int(QFont::Bold) << false;
    QTest::newRow("proportional radio groups")
        << QStringList{"RadioGroup3", "RadioGroup4", "RadioGroup5"} << "IPAPGothic" << 13 << int(QFont::Bold) << false;
    QTest::newRow("large check boxes") << QStringList{"CheckBox1", "CheckBox2"} << "IPAPGothic" << 13
                                       << int(QFont::Bold) << true;
    QTest::newRow("small check boxes") << QStringList{"CheckBox3", "CheckBox5"} << "IPAPGothic" << 12
                                       << int(QFont::Bold) << true;
    QTest::newRow("Summation M.") << QStringList{"CheckBox4"} << "IPAPGothic" << 11 << int(QFont::Bold) << true;
    QTest::newRow("buttons") << QStringList{"BitBtn1", "BitBtn2"} << "IPAGothic" << 13 << int(QFont::Bold) << false;
    QTest::newRow("round and iteration") << QStringList{"Edit1", "Edit2"} << "IPAPGothic" << 13 << int(QFont::Normal)
                                         << false;
    QTest::newRow("counters") << counters << "IPAPGothic" << 12 << int(QFont::Normal) << false;
    QTest::newRow("title") << QStringList{"StaticText1"} << "Noto Sans" << 19 << int(QFont::Black) << false;
    QTest::newRow("subtitle") << QStringList{"StaticText2"} << "Noto Sans" << 13 << int(QFont::Black) << false;
    QTest::newRow("window font") << QStringList{"Memo1", "Panel1"} << "IPAPGothic" << 12 << int(QFont::Normal) << false;
  }
  void FontsAreTheStandInsAtTheirSizes() {
    QFETCH(QStringList, controls);
    QFETCH(QString, family);
    QFETCH(int, pixels);
    QFETCH(int, weight);
    QFETCH(bool, underline);
    for (QWidget* control : Controls(controls)) {
      const QFont font = control->font();
      QCOMPARE(QFontInfo(font).family(), family);
      QCOMPARE(font.pixelSize(), pixels);
      QCOMPARE(font.weight(), QFont::Weight(weight));
      QCOMPARE(font.underline(), underline);
    }
  }

  void FontColoursAndBackgrounds_data() {
    QTest::addColumn<QStringList>("controls");
    QTest::addColumn<QColor>("text");  // invalid: the control shows no text
    QTest::addColumn<QColor>("background");
    const QColor buttonFace = System(QPalette::Window);  // the window's background
    QTest::newRow("labels") << QStringList{"Label2", "Label3"} << QColor(Qt::white) << kNavy;
    QTest::newRow("radio groups") << QStringList{"RadioGroup1", "RadioGroup3", "RadioGroup4"} << kNavy << buttonFace;
    QTest::newRow("check boxes") << QStringList{"CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4", "CheckBox5"}
                                 << kNavy << buttonFace;
    // "Pmutation", 9 x 9, is all frame.
    QTest::newRow("Distance Par") << QStringList{"RadioGroup5"} << QColor() << buttonFace;
    QTest::newRow("round and iteration") << QStringList{"Edit1", "Edit2"} << System(QPalette::WindowText)
                                         << System(QPalette::Base);
    QTest::newRow("title") << QStringList{"StaticText1"} << kNavy << System(QPalette::ToolTipBase);
    QTest::newRow("subtitle") << QStringList{"StaticText2"} << System(QPalette::WindowText)
                              << System(QPalette::HighlightedText);
    QTest::newRow("log") << QStringList{"Memo1"} << System(QPalette::WindowText) << System(QPalette::Base);
    // Qt names no scroll-bar colour; the panel takes button face darkened a fifth.
    QTest::newRow("option panel") << QStringList{"Panel1"} << QColor()
                                  << QColor(System(QPalette::Window).darker(120).rgb());
    // Column k of the counters in opinion k's colour; the light ones on navy.
    for (int k = 1; k <= 5; ++k)
      QTest::addRow("counter column %d", k) << QStringList{QString("Edit%1").arg(k + 2), QString("Edit%1").arg(k + 7)}
                                            << OpinionColors[k] << (k == 1 || k == 4 ? kNavy : System(QPalette::Base));
  }
  void FontColoursAndBackgrounds() {
    QFETCH(QStringList, controls);
    QFETCH(QColor, text);
    QFETCH(QColor, background);
    for (QWidget* control : Controls(controls)) {
      const QImage drawn = Drawn(control);
      QCOMPARE(Dominant(drawn), background);
      // Text pixels near its colour: within a tenth of the way to the background.
      if (text.isValid())
        QVERIFY2(Shows(drawn, text, Distance(text.rgb(), background.rgb()) / 10), qPrintable(control->objectName()));
    }
  }

  void ButtonPictures_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QColor>("picture");  // a colour the picture shows
    QTest::newRow("Start: a green check mark") << "BitBtn1" << QColor(0, 128, 0);
    QTest::newRow("End: a brown door leaf") << "BitBtn2" << QColor(128, 64, 0);
  }
  void ButtonPictures() {
    QFETCH(QString, button);
    QFETCH(QColor, picture);
    const QImage drawn = Drawn(form_->findChild<QWidget*>(button));
    QVERIFY(Shows(drawn, picture));
    QVERIFY(!Shows(drawn, QColor(127, 127, 0)));  // the transparent background's key
  }

  // Every caption and item shows whole: given room to spare, it shows the
  // same text pixels. The two groups whose boxes are too small to show
  // anything stay as they are.
  void CaptionsAndItemsFitTheirBoxes() {
    const QList<QWidget*> hidden{form_->RadioGroup2, form_->RadioGroup5};
    // A focus frame is no caption, and Windows' style dots it in the text's colour.
    if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
    int checked = 0;
    for (QWidget* control : form_->findChildren<QWidget*>()) {
      if (!control->isVisible() || hidden.contains(control) || hidden.contains(control->parentWidget())) continue;
      const bool group = qobject_cast<QGroupBox*>(control);
      const auto* label = qobject_cast<QLabel*>(control);
      if (!group && !label && !qobject_cast<QAbstractButton*>(control)) continue;
      // Room on the right, or on both sides of centred text (buttons, the
      // labels); a group's caption only, above its items.
      const int room = 40;
      const bool centred = qobject_cast<QPushButton*>(control) || (label && label->alignment() & Qt::AlignHCenter);
      const int shift = centred ? room / 2 : 0;
      const int rows = group ? control->fontMetrics().height() : control->height();
      const QList<QPoint> shown = TextPixels(control, rows);
      QVERIFY2(!shown.isEmpty(), qPrintable(control->objectName()));
      QVERIFY2(TextPixels(control, rows, room, shift) == shown, qPrintable(control->objectName()));
      if (!group)  // nor cut at the top or the bottom
        QVERIFY2(std::none_of(shown.begin(), shown.end(),
                              [&](QPoint p) { return p.y() == 0 || p.y() == control->height() - 1; }),
                 qPrintable(control->objectName()));
      ++checked;
    }
    QCOMPARE(checked, 2 + 5 + 2 + 2 + 3 + 4 + 6 + 4);  // labels, check boxes, buttons, static texts, groups, items
  }
};

}  // namespace vestrel

QTEST_MAIN(vestrel::AppearanceTest)
#include "appearance_test.moc"
