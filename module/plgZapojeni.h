// The composition root: connects the subsystems' steps to the run of a host call.
#pragma once

//! Fills KrokySpust() with the steps of every subsystem; idempotent. The module calls it on load.
void ZapojPlugin();
