/*
 * Finds the application's toast host, or supplies a headless one.
 */
#include "services/ToastHost.h"

#include <memory>

#include "core/Application.h"
#include "services/HeadlessToastHost.h"

namespace mt {

ToastHost& ToastHost::Current() {
  Application& app = Application::Current();
  if (auto* installed = app.Find<ToastHost>()) return *installed;
  // The application keeps this host, so later calls find it above.
  return app.Install<ToastHost>(std::make_unique<HeadlessToastHost>());
}

}  // namespace mt
