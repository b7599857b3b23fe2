// The expression converter's rewriting step: an OR of two literals below a
// root (through ANDs) becomes the complemented literal of a new AND entry by
// De Morgan's law, and an OR with an operator child has that child moved out
// into an entry of its own first. The converter's driver calls it on every
// entry of a line until it returns false.
#pragma once

#include <cstddef>

namespace filters {
struct LineTrees;
}

namespace gatescribe {

// One call on node `Fi` of `line`; new entries are appended to `line`, and
// the literal left in a moved node's place reads its entry. True when an
// operator child of an OR was moved out, so that another call on the same
// root has work left.
bool convertAndNot(filters::LineTrees& line, std::size_t Fi);

}  // namespace gatescribe
