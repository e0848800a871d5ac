#pragma once
// The run log: a multi-line edit the user can scroll and type into, to which
// the run and the help menu append whole lines.

#include <QPlainTextEdit>
#include <string_view>

namespace vestrel {

class LogBox : public QPlainTextEdit {
 public:
  explicit LogBox(QWidget* parent);

  // Appends `line` (UTF-8) as the new last line and shows it at once, so a
  // run's progress is visible while the run holds the thread.
  void AppendLine(std::string_view line);
  QStringList Lines() const;
};

}  // namespace vestrel
