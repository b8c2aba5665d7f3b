/*
 * Builds the window system around one backend and holds the process's installed instance.
 * Replacing or removing it destroys its windows first.
 */
#include "platform/Platform.h"

#include <stdexcept>
#include <utility>

#include "platform/Backend.h"

namespace tavorix::platform {

namespace detail {

constinit std::unique_ptr<Platform> installedPlatform;

void NoPlatformInstalled() {
  throw std::logic_error("no platform is installed");
}

}  // namespace detail

using detail::installedPlatform;

Platform::Platform(std::unique_ptr<Backend> backend)
    : backend_(std::move(backend)),
      messages_(*this, table_, backend_->Events()),
      windows_(*this, table_, backend_->Windows()),
      frame_(table_, backend_->Windows()),
      painting_(*this, table_, backend_->Windows()),
      drawing_(backend_->Drawing(), painting_),
      caret_(table_, backend_->Caret()),
      clipboard_(backend_->Clipboard(), drawing_),
      dialogs_(*this, backend_->Dialogs()),
      native_(*this, table_, messages_) {
  // Attached last, when each part the backend may reach through the platform has been constructed.
  backend_->Attach(*this);
}

// Defined here because destroying the unique_ptr needs the complete Backend type, which the header
// only declares.
Platform::~Platform() = default;

void InstallPlatform(std::unique_ptr<Platform> platform) {
  RemovePlatform();
  installedPlatform = std::move(platform);
}

void RemovePlatform() {
  // Window procedures run during this call can still reach the platform through ThePlatform, so
  // the reset comes after.
  if (installedPlatform) installedPlatform->Windows().DestroyAll();
  installedPlatform.reset();
}

}  // namespace tavorix::platform
