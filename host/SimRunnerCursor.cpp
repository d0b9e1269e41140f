// Cursors of the batch runner: OPEN reads the rows of the cursor's query, FETCH moves over them into
// variables and sets @@FETCH_STATUS, CLOSE and DEALLOCATE end them.
#include "SimRunner.h"

namespace host {

namespace {

SqlError noCursor(const std::string& name) {
  return SqlError(16916, 16, "A cursor with the name '" + name + "' does not exist.");
}

}  // namespace

// A LOCAL cursor of this scope hides a GLOBAL one of the same name; GLOBAL names only the connection's.
static std::shared_ptr<SimCursorState> findCursor(
    std::map<std::string, std::shared_ptr<SimCursorState>>& local,
    std::map<std::string, std::shared_ptr<SimCursorState>>& global, const std::string& name,
    bool onlyGlobal) {
  const std::string key = foldCase(name);
  if (!onlyGlobal)
    if (auto it = local.find(key); it != local.end()) return it->second;
  if (auto it = global.find(key); it != global.end()) return it->second;
  throw noCursor(name);
}

void SimRunner::openCursor(const std::string& name, bool global) {
  auto cursor = findCursor(cursors_, e_.globalCursors_, name, global);
  if (cursor->open) throw SqlError(16905, 16, "The cursor is already open.");
  std::vector<std::string> names;
  cursor->rows = runQuery(*cursor->query, names);
  cursor->position = -1;
  cursor->open = true;
  rowcount_ = 0;
}

void SimRunner::fetchCursor(const std::string& name, bool global, const std::string& direction,
                            SimExprPtr offset, const std::vector<std::string>& into) {
  auto cursor = findCursor(cursors_, e_.globalCursors_, name, global);
  if (!cursor->open) throw SqlError(16917, 16, "Cursor is not open.");
  if (direction != "next" && !cursor->scroll)
    throw SqlError(16911, 16,
                   "fetch: The fetch type " + direction + " cannot be used with forward only cursors.");
  const long size = static_cast<long>(cursor->rows.size());
  long at = cursor->position;
  if (direction == "next")
    at = at < size ? at + 1 : size;
  else if (direction == "prior")
    at = at >= 0 ? at - 1 : -1;
  else if (direction == "first")
    at = 0;
  else if (direction == "last")
    at = size - 1;
  else {
    const long n = static_cast<long>(evaluateSim(*offset, *this).v.toInt64());
    if (direction == "absolute")
      at = n > 0 ? n - 1 : n < 0 ? size + n : -1;
    else
      at = at + n;
  }
  if (at < -1) at = -1;
  if (at > size) at = size;
  cursor->position = at;
  if (at < 0 || at >= size) {
    e_.fetchStatus_ = -1;
    rowcount_ = 0;
    return;
  }
  const std::vector<SimValue>& row = cursor->rows[static_cast<std::size_t>(at)];
  if (!into.empty() && into.size() != row.size())
    throw SqlError(
        16924, 16,
        "Cursorfetch: The number of variables declared in the INTO list must match that of selected "
        "columns.");
  if (into.empty()) {
    ResultSet set;
    std::vector<std::string> names;
    for (const auto& item : cursor->query->items)
      names.push_back(item.alias.empty() ? item.expr->text : item.alias);
    set.columns = names;
    std::vector<com::Variant> out;
    for (const auto& v : row) out.push_back(clientValue(v));
    set.rows.push_back(std::move(out));
    results.push_back(std::move(set));
  }
  for (std::size_t i = 0; i < into.size(); ++i) assign(into[i], row[i]);
  e_.fetchStatus_ = 0;
  rowcount_ = 1;
}

void SimRunner::closeCursor(const std::string& name, bool global, bool deallocate) {
  auto cursor = findCursor(cursors_, e_.globalCursors_, name, global);
  if (!deallocate) {
    if (!cursor->open) throw SqlError(16917, 16, "Cursor is not open.");
    cursor->open = false;
    cursor->rows.clear();
    return;
  }
  const std::string key = foldCase(name);
  if (!global && cursors_.count(key))
    cursors_.erase(key);
  else
    e_.globalCursors_.erase(key);
}

}  // namespace host
