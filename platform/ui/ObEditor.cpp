#include "ObEditor.h"

#include <cstdio>

namespace obui {

namespace {
EditorDriver& driver() {
  static EditorDriver d;
  return d;
}
}  // namespace

EditorAnswer answerEditor(const EditorRequest& request) {
  if (driver()) return driver()(request);
  std::string out = "editor " + request.table + (request.newRecord ? " (new record)" : "") +
                    (request.readOnly ? " (read only)" : "") + "\n";
  for (const EditorField& f : request.fields)
    out += "  " + f.name + ": " + (f.text ? *f.text : "NULL") + "\n";
  out += "  (no answer: closed with cancel)\n";
  std::fputs(out.c_str(), stderr);
  return EditorAnswer{};
}

EditorDriver setEditorDriver(EditorDriver d) {
  EditorDriver previous = std::move(driver());
  driver() = std::move(d);
  return previous;
}

}  // namespace obui
