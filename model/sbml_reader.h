// The reader of SBML-qual models, through libSBML. readModel calls it for
// ModelFormat::Sbml; it fills the same BooleanModel as the text readers, with
// every function built by the folding constructors, or reports the first
// element it cannot honour as a Boolean network with that element's line.
//
// Each qualitative species is a node named by its qual:id. A transition sets
// its one output to 1 when any function term of result level 1 holds and to
// its default term's 0 otherwise; a default term of 1 takes the complement of
// the terms of result level 0. A species that no transition sets, or whose
// transition has neither function terms nor a default term, is a free input; a
// constant species is the constant of its initial level. Nodes are numbered:
// the transitions' outputs in file order, the constant species in list order,
// the free inputs in order of first use in the functions, and last the free
// inputs that no function reads, in list order.
#pragma once

#include <iosfwd>

#include "model/model.h"
#include "reading/read_failure.h"

namespace model {

// Reads a whole SBML document from `in`. On failure returns false with
// `failure` set (a line, no column); `model` then holds a partial read and must
// not be used. The caller owns both.
[[nodiscard]] bool readSbmlModel(std::istream& in, BooleanModel& model, reading::ReadFailure& failure);

}  // namespace model
