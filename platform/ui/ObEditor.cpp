/*
 * Keeps one process-wide editor driver in a function-local static, made on first use; installing
 * another moves the old one out to the caller.
 */
#include "ObEditor.h"

namespace obui {

namespace {
EditorDriver& driver() {
  static EditorDriver d;
  return d;
}
}  // namespace

std::optional<EditorAnswer> answerEditor(const EditorRequest& request) {
  if (driver()) return driver()(request);
  return std::nullopt;
}

EditorDriver setEditorDriver(EditorDriver d) {
  EditorDriver previous = std::move(driver());
  driver() = std::move(d);
  return previous;
}

}  // namespace obui
