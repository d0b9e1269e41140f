// The composition root's part in the class registry: the action sets of every subsystem.
#pragma once

//! Registers every action set class of the plug-in with the class registry; idempotent. The module calls it
//! on load.
void ZapojPlugin();
