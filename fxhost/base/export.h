// What libfxhost.so shows the programs that link it. Everything else in the
// library stays hidden.
#ifndef FXHOST_BASE_EXPORT_H
#define FXHOST_BASE_EXPORT_H

#define FXHOST_API __attribute__((visibility("default")))

#endif  // FXHOST_BASE_EXPORT_H
