// One line at a time: parse, import (negations must stand over variables),
// convert every entry in turn, the appended ones included, and print each
// entry. A line is held in the converter's line form (converter/line.h),
// whose storage serves every line.
#include "converter/driver.h"

#include <boolstuff/BoolExprParser.h>

#include <istream>
#include <memory>
#include <ostream>
#include <string>

#include "converter/line.h"
#include "converter/messages.h"
#include "runtime/fd_streams.h"
#include "tree/import.h"
#include "runtime/text_sink.h"

using namespace gatescribe;

int runConverter(std::istream& in, std::ostream& out, std::ostream& err, bool flushEveryLine) {
  boolstuff::BoolExprParser parser;
  std::string line;
  bool rejected = false;
  TextSink text(out);
  LineEntries entries;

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
    try {
      importLine(expr.get(), entries);
    } catch (const NotOverVariable&) {
      text.append(kNotOverVariable);
      text.put('\n');
      if (text.flush()) return kStatusNotOverVariable;
      err << kWriteFailed << streamErrorText(out) << std::endl;
      return kStatusIoError;
    }
    for (std::size_t i = 0; i < entries.roots.size(); ++i) {
      // Entry 1 is F1, entry k after it N<k>.
      if (i == 0) {
        text.append("F1", 2);
      } else {
        text.put('N');
        text.number(i + 1);
      }
      text.append(" : ", 3);
      while (convertAndNot(entries, entries.roots[i])) {
      }
      printEntry(text, entries, entries.roots[i]);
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
