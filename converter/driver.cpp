// One line at a time: parse, import (negations must stand over variables),
// convert every entry in turn, the appended ones included, and print each
// entry. A line is held in the line form (tree/node.h), whose storage serves
// every line.
#include "converter/driver.h"

#include <boolstuff/BoolExprParser.h>

#include <istream>
#include <memory>
#include <ostream>
#include <string>

#include "converter/convert.h"
#include "runtime/fd_streams.h"
#include "runtime/text_sink.h"
#include "tree/import.h"
#include "tree/infix.h"
#include "tree/node.h"

namespace gatescribe {

int runConverter(std::istream& in, std::ostream& out, std::ostream& err, bool flushEveryLine) {
  boolstuff::BoolExprParser parser;
  std::string line;
  bool rejected = false;
  runtime::TextSink text(out);
  filters::LineTrees entries;

  while (runtime::readLine(in, line)) {
    std::unique_ptr<filters::ParserTree> expr;
    try {
      expr.reset(parser.parse(line));
    } catch (const boolstuff::BoolExprParser::Error& e) {
      if (!text.flush()) break;
      filters::writeParseError(err, e);
      rejected = true;
      continue;
    }
    try {
      filters::CloneTree(expr.get(), entries, err);
    } catch (const filters::NotOverVariable&) {
      // This stop's message goes to standard output, after the entries before.
      text.append(kStops.messageOf(Stop::NotOverVariable));
      text.put('\n');
      if (text.flush()) return kStops.statusOf(Stop::NotOverVariable);
      return kStops.stopRun(err, Stop::WriteFailed, runtime::streamErrorText(out));
    }
    // The list grows while it is walked: the entries that converting an
    // entry appends are converted in their turn.
    for (std::size_t i = 0; i < entries.Functions.size(); ++i) {
      // Entry 1 is F1, entry k after it N<k>.
      if (i == 0) {
        text.append("F1", 2);
      } else {
        text.put('N');
        text.number(i + 1);
      }
      text.append(" : ", 3);
      while (convertAndNot(entries, entries.Functions[i])) {
      }
      filters::printTree(text, entries, entries.Functions[i], 'N');
      text.put('\n');
    }
    if (flushEveryLine) text.flush();
    if (!out) break;
  }
  if (!text.flush()) return kStops.stopRun(err, Stop::WriteFailed, runtime::streamErrorText(out));
  if (in.bad()) return kStops.stopRun(err, Stop::ReadFailed, runtime::streamErrorText(in));
  return rejected ? kStatusLinesRejected : kStatusOk;
}

}  // namespace gatescribe
