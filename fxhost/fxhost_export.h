// What libfxhost.so shows the programs that link it. Everything else in the
// library stays hidden.
#ifndef FXHOST_FXHOST_EXPORT_H
#define FXHOST_FXHOST_EXPORT_H

#define FXHOST_API __attribute__((visibility("default")))

#endif  // FXHOST_FXHOST_EXPORT_H
