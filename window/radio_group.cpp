#include "window/radio_group.h"

#include <qdrawutil.h>

#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>
#include <algorithm>

namespace vestrel {
namespace {

// The platform style tints the inside of a group's frame; this one draws the
// frame as an etched line and leaves the inside in the group's background.
class EtchedFrameStyle : public QProxyStyle {
 public:
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    if (element == PE_FrameGroupBox)
      qDrawShadeRect(painter, option->rect, option->palette, true);
    else
      QProxyStyle::drawPrimitive(element, option, painter, widget);
  }
};

}  // namespace

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, int columns, QWidget* parent)
    : QGroupBox(caption, parent), columns_(columns) {
  auto* style = new EtchedFrameStyle;
  style->setParent(this);
  setStyle(style);
  for (const QString& item : items) {
    auto* button = new QRadioButton(item, this);
    buttons_.addButton(button, static_cast<int>(items_.size()));
    items_.append(button);
  }
  connect(&buttons_, &QButtonGroup::idToggled, this, [this] { FocusSelected(); });
  FocusSelected();
}

void RadioGroup::SetItemIndex(int index) { buttons_.button(index)->setChecked(true); }

void RadioGroup::FocusSelected() {
  // The group is one stop in the Tab order, at its selected item; the arrow
  // keys move between the items.
  for (QRadioButton* button : items_) button->setFocusPolicy(button->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

void RadioGroup::resizeEvent(QResizeEvent* event) {
  QGroupBox::resizeEvent(event);
  ArrangeItems();
}

void RadioGroup::ArrangeItems() {
  const int perColumn = (static_cast<int>(items_.size()) + columns_ - 1) / columns_;
  const int captionHeight = fontMetrics().height();
  const int spare = height() - captionHeight - 5;
  const int itemHeight = std::max(spare / perColumn, 0);
  const int top = captionHeight + 1 + std::max(spare % perColumn, 0) / 2;
  const int itemWidth = std::max((width() - 10) / columns_, 0);
  for (int i = 0; i < items_.size(); ++i)
    items_[i]->setGeometry(8 + (i / perColumn) * itemWidth, top + (i % perColumn) * itemHeight, itemWidth, itemHeight);
}

}  // namespace vestrel
