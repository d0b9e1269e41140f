// The host substitute for form tests: a session over a scripted database, with its transcript at hand.
#pragma once
#include <string>
#include <vector>

#include "HostSession.h"
#include "QtApp.h"
#include "ScriptedDatabase.h"
#include "plgOrbeno.h"

namespace formy {

struct Hostitel {
  host::ScriptedDatabase db;
  host::Transcript transcript;
  host::Answers answers;
  com::ComPtr<host::HostSession> session;

  Hostitel() {
    TestApp();
    session = host::HostSession::create({}, db, transcript, answers);
  }
  TOrbeno H() const { return TOrbeno(session.get()); }
  //! The first argument of every call of the operation, in order.
  std::vector<std::string> texty(const std::string& op) const {
    std::vector<std::string> out;
    for (const auto& e : transcript.ofOp(op)) out.push_back(e["args"][0].get<std::string>());
    return out;
  }
};

}  // namespace formy
