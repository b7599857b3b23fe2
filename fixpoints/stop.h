// Lets another thread or a signal handler end a long analysis early. The
// listing and the count poll the flag in their loops (the solver through
// its terminator, BuDDy at every garbage collection) and throw Stopped once
// it is set, which each catches to end with Outcome::Stopped, the listing
// keeping the states it handed out. The fixpoints command sets it on
// SIGINT and SIGTERM (gatekit/stop_signals.h); the Python module on Ctrl-C
// and when a listing is abandoned.
#pragma once

#include "runtime/stop.h"

namespace fixpoints {

using runtime::Outcome;
using runtime::StopFlag;
using runtime::Stopped;

// True while a thread waits for the BDD package that another holds (BuDDy
// is one per process, bdds/turn.h): a listing that holds it gives it
// up and goes on with the solver, and a sink that would block should hand
// its state on instead, so that the listing gets there.
bool packageWanted();

using runtime::pollStop;

}  // namespace fixpoints
