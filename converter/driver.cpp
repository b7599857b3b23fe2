// One line at a time: parse, import (negations must stand over variables),
// convert every entry in turn, the appended ones included, print each entry,
// then free everything built for the line.
#include "converter/driver.h"

#include <boolstuff/BoolExprParser.h>

#include <istream>
#include <memory>
#include <ostream>
#include <string>

#include "converter/convert.h"
#include "converter/messages.h"
#include "runtime/fd_streams.h"
#include "tree/import.h"
#include "tree/lists.h"
#include "tree/node.h"
#include "tree/text_sink.h"

using namespace gatescribe;

namespace {

// A line's entries. The lists keep their storage from line to line.
struct Entries {
  FunctionList Functions;
  NameList Names;
};

// Frees every tree of the line, in index order, however the line ends.
struct LineDone {
  Entries& entries;
  ~LineDone() { freeEntries(entries.Functions, entries.Names); }
};

}  // namespace

int runConverter(std::istream& in, std::ostream& out, std::ostream& err, bool flushEveryLine) {
  boolstuff::BoolExprParser parser;
  std::string line;
  bool rejected = false;
  TextSink text(out);
  Entries entries;

  while (readLine(in, line)) {
    std::unique_ptr<ParserTree> expr;
    try {
      expr.reset(parser.parse(line));
    } catch (const boolstuff::BoolExprParser::Error& e) {
      if (!text.flush()) break;
      err << "Column " << e.index + 1 << ": error #" << static_cast<int>(e.code) << std::endl;
      rejected = true;
      continue;
    }
    LineDone lineDone{entries};
    bNode* Fi;
    try {
      Fi = CloneTree(expr.get());
    } catch (const NotOverVariable&) {
      text.append(kNotOverVariable);
      text.put('\n');
      if (text.flush()) return kStatusNotOverVariable;
      err << kWriteFailed << streamErrorText(out) << std::endl;
      return kStatusIoError;
    }
    appendEntry(entries.Functions, entries.Names, Fi, "F1");
    for (std::size_t i = 0; i < entries.Functions.size(); ++i) {
      text.append(entries.Names[i]);
      text.append(" : ", 3);
      bool ORtest;
      do {
        ORtest = convertAndNot(entries.Functions[i], entries.Functions, entries.Names);
      } while (ORtest);
      printTree(text, entries.Functions[i]);
      text.put('\n');
    }
    if (flushEveryLine) text.flush();
    if (!out) break;
  }
  if (!text.flush()) {
    err << kWriteFailed << streamErrorText(out) << std::endl;
    return kStatusIoError;
  }
  if (in.bad()) {
    err << kReadFailed << streamErrorText(in) << std::endl;
    return kStatusIoError;
  }
  return rejected ? kStatusLinesRejected : kStatusOk;
}
