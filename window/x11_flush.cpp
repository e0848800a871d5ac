/*
 * Switches Qt's shared-memory flushing off through the process environment, unless already set.
 */
#include "window/x11_flush.h"

#include <QByteArray>
#include <QtGlobal>

namespace vestrel {

void PreferSocketFlushes() {
  if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
}

}  // namespace vestrel
