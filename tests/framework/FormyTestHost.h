// The host substitute for form tests: a connection to a scripted database whose batches go to the grammar
// check.
#pragma once
#include <string>
#include <vector>

#include "HostTestPomocne.h"
#include "QtApp.h"
#include "ScriptedDatabase.h"
#include "plgOrbeno.h"

namespace formy {

struct Hostitel : host_test::TSpojeniNa<host::ScriptedDatabase> {
  Hostitel() { TestApp(); }
  TOrbeno H() const { return spojeni.H(); }
  //! The first argument of every call of the operation, in order.
  std::vector<std::string> texty(const std::string& op) const {
    std::vector<std::string> out;
    for (const auto& e : transcript.ofOp(op)) out.push_back(e["args"][0].get<std::string>());
    return out;
  }
};

}  // namespace formy
