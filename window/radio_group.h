#pragma once
// A captioned group of radio buttons read by the index of the selected item.
// The items fill the columns top to bottom, spread evenly under the caption;
// a group too small for its items still holds them, unseen.

#include <QButtonGroup>
#include <QGroupBox>
#include <QList>
#include <QRadioButton>
#include <QStringList>

namespace vestrel {

class RadioGroup : public QGroupBox {
 public:
  RadioGroup(const QString& caption, const QStringList& items, int columns, QWidget* parent);

  int ItemIndex() const { return buttons_.checkedId(); }
  void SetItemIndex(int index);
  // The item buttons in order; only the selected one takes focus by Tab.
  const QList<QRadioButton*>& Items() const { return items_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ArrangeItems();
  void FocusSelected();

  int columns_;
  QButtonGroup buttons_;
  QList<QRadioButton*> items_;
};

}  // namespace vestrel
