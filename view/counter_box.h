#pragma once
// A single-line edit that shows a number the run writes into it after every
// agent update. It stays an ordinary edit for the user (focus, selection,
// typing); while it has no focus it paints itself from a cached frame and
// the bare text, which keeps the synchronous repaint cheap.

#include <QLineEdit>
#include <QPixmap>

namespace vestrel {

class CounterBox : public QLineEdit {
 public:
  explicit CounterBox(QWidget* parent);

  // Sets the text and repaints the box before returning.
  void Display(const QString& text);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  bool PaintsPlain() const;
  const QPixmap& Frame();

  QPixmap frame_;  // the empty, unfocused edit over its parent's background
};

}  // namespace vestrel
