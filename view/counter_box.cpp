#include "view/counter_box.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace vestrel {

CounterBox::CounterBox(QWidget* parent) : QLineEdit(parent) {
  // Every paint covers the box, so the parent need not be painted beneath it.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void CounterBox::Display(const QString& text) {
  setText(text);
  repaint();
}

bool CounterBox::PaintsPlain() const { return !hasFocus() && !hasSelectedText(); }

const QPixmap& CounterBox::Frame() {
  if (frame_.size() != size()) {  // also empty after a change
    frame_ = QPixmap(size());
    frame_.fill(parentWidget()->palette().color(parentWidget()->backgroundRole()));
    QPainter painter(&frame_);
    QStyleOptionFrame option;
    initStyleOption(&option);
    option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
  }
  return frame_;
}

void CounterBox::paintEvent(QPaintEvent* event) {
  if (!PaintsPlain()) {
    QPainter(this).drawPixmap(0, 0, Frame());  // the corners the edit leaves unpainted
    QLineEdit::paintEvent(event);
    return;
  }
  QPainter painter(this);
  painter.drawPixmap(0, 0, Frame());
  // Where QLineEdit puts its text: contents rect less the text margins, two
  // pixels in, vertically centred.
  QStyleOptionFrame option;
  initStyleOption(&option);
  const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this) - textMargins();
  const QFontMetrics metrics = fontMetrics();
  const int top = contents.y() + (contents.height() - metrics.height() + 1) / 2;
  painter.setPen(palette().color(QPalette::Text));
  painter.drawText(contents.x() + 2, top + metrics.ascent(), text());
}

void CounterBox::changeEvent(QEvent* event) {
  frame_ = QPixmap();  // palette, font, style or state may have changed
  QLineEdit::changeEvent(event);
}

}  // namespace vestrel
