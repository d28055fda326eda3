/*
 * Logs a platform exception caught by the glue, as name then reason.
 */
#include "glue/platform_exceptions.h"

#include "platform/appkit_log.h"

void LogPlatformException(const appkit::Exception& exception) {
  appkit::Log("%@ %@", {exception.Name(), exception.Reason()});
}
