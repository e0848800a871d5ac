/*
 * Appends UTF-8 lines to an unwrapped edit and returns its whole text split into lines, including
 * what the user typed.
 */
#include "view/log_box.h"

namespace vestrel {

LogBox::LogBox(QWidget* parent) : QPlainTextEdit(parent) {
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void LogBox::AppendLine(std::string_view line) {
  appendPlainText(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
  viewport()->repaint();
}

QStringList LogBox::Lines() const {
  // Splitting an empty text would yield one empty line.
  if (document()->isEmpty()) return {};
  return toPlainText().split(u'\n');
}

}  // namespace vestrel
