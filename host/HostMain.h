// The orbeno-host program as a function, so that tests can run it in-process too.
#pragma once

namespace host {
//! Exit status: 0 the run succeeded, 1 the plug-in reported a failure, 2 usage error.
int hostMain(int argc, char** argv);
}  // namespace host
