// Pending window messages, processed during long work so that interrupt buttons and repaints get through.
#pragma once

#ifndef OBUI_API
#define OBUI_API __attribute__((visibility("default")))
#endif

namespace obui {

//! Processes the window messages waiting in the application's queue; nothing without an application.
OBUI_API void processPendingEvents();

}  // namespace obui
