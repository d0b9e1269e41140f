// The one T-SQL grammar check of a test program: tests hand it the batches they sent, and after the last
// test it checks every distinct one and fails with each rejected batch and the test that sent it.
#pragma once
#include <string>
#include <vector>

namespace host_test {

//! Hands batches the running test sent to the program's grammar check.
void KeKontroleGramatiky(const std::vector<std::string>& davky);
//! The same in the name of `test`, for batches of a connection that outlived the test's start.
void KeKontroleGramatiky(const std::vector<std::string>& davky, const std::string& test);
//! The batches of an orbeno-host transcript file (JSON Lines), handed to the grammar check; the batches.
std::vector<std::string> KeKontroleGramatikyZPrepisu(const std::string& soubor);
//! Whether the grammar check holds this batch text, so a test can tell that its batches reach it.
bool JeVKontroleGramatiky(const std::string& davka);
//! "Suite.Test" of the running test; the suite or "(outside a test)" outside one.
std::string BeziciTest();

}  // namespace host_test
