/*
 * Hands the call to Qt, provided an application object exists.
 */
#include "ObEvents.h"

#include <QCoreApplication>

namespace obui {

void processPendingEvents() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

}  // namespace obui
